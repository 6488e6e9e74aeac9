// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: product name, version, release date and the maker's contact lines.
// Shown without blocking the main window; a right-click on the header copies the version line.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormAbout;
}
class QKeyEvent;
class QMouseEvent;

class TFormAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* Parent = nullptr);
    ~TFormAbout() override;

    // "Vornak <version> (<YYYY-MM-DD>)", the line the header's right-click copies.
    static QString VersionLine();

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormKeyPress(const QKeyEvent* Event);
    void Panel_HeaderMouseUp(const QMouseEvent* Event);
    void Label_EmailClick();
    void Label_WebsiteClick();

    std::unique_ptr<Ui::TFormAbout> FUi;
};
