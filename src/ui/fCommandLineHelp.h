// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line help of the Help menu: the text --help prints, in a fixed-pitch font at the
// width it was wrapped for, scrollable and read-only, with a button that copies it. Resizable, and
// never larger than the screen it opens on.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class TFormCommandLineHelp : public QDialog
{
    Q_OBJECT

public:
    TFormCommandLineHelp(const QString& Title, QWidget* Parent);

    QPlainTextEdit* HelpText() const { return FText; }

private:
    // The whole width of the help and as many of its lines as the screen has room for.
    QSize DesignedSize() const;
    void CopyClick();

    QPlainTextEdit* FText;
};
