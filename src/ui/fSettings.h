// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog: the preferences without a place in the main window (whether
// the main window's placement is remembered, the delay before a copied password is
// cleared from the clipboard). Shown modally; only Save changes them.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFormSettings;
}

class TFormSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSettings(QWidget* Parent = nullptr);
    ~TFormSettings() override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void BB_SaveClick();

    std::unique_ptr<Ui::TFormSettings> FUi;
};
