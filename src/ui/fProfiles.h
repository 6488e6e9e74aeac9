// SPDX-License-Identifier: GPL-3.0-or-later
// The "Manage profiles" dialog: the saved profiles listed, renamed and deleted. Every change goes
// to Profiles.ini at once.
#pragma once

#include "base/uResourceStrings.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFormProfiles;
}

extern TResourceString sProfileExists;

class TFormProfiles : public QDialog
{
    Q_OBJECT
public:
    explicit TFormProfiles(QWidget* Parent = nullptr);
    ~TFormProfiles() override;

    // Called after every change that reached the file.
    std::function<void()> OnProfilesChanged;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    // Lists the profiles of the file, keeping the selection on Selected when it is still there.
    void ListProfiles(const QString& Selected);
    QString SelectedProfile() const;
    void UpdateButtons();
    void BB_RenameClick();
    void BB_DeleteClick();

    std::unique_ptr<Ui::TFormProfiles> FUi;
};
