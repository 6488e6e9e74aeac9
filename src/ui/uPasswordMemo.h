// SPDX-License-Identifier: GPL-3.0-or-later
// The password list's text area: text copied, cut or dragged out of it carries exactly the
// characters of the list, lines joined by CR LF as in a saved file, and is marked as a secret for
// clipboard managers, as the batch clipboard copy is. Tab moves the focus on, as in every other
// control, instead of typing a tab into a password.
#pragma once

#include <QPlainTextEdit>

class TPasswordMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TPasswordMemo(QWidget* Parent = nullptr);

protected:
    // Copy, cut, the context menu and drags all take their data from here.
    QMimeData* createMimeDataFromSelection() const override;
};
