// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fProfiles.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "storage/uProfiles.h"
#include "ui/uAccessibleNames.h"
#include "ui/uMessages.h"
#include "ui/uPrompts.h"
#include "ui/uWindowTranslator.h"

#include "ui_fProfiles.h"

// Shows the names found in the profiles file and lets the user rename or delete the selected one.
// No profile data is kept between operations: the file is read anew at each show and after each
// change, and the current list item is what the handlers act on. Rename and delete both take that
// name, ask the user, update the file, refill the list and then call OnProfilesChanged. An
// exception on the way skips the remaining steps and ends in RunGuarded.
TResourceString sProfileExists("fprofiles.sprofileexists", "A profile named \"%s\" exists already.");
namespace {
TResourceString sRenameProfileTitle("fprofiles.srenameprofiletitle", "Rename profile");
TResourceString sRenameProfileLabel("fprofiles.srenameprofilelabel", "New name of the profile \"%s\":");
TResourceString sDeleteProfileTitle("fprofiles.sdeleteprofiletitle", "Delete profile");
TResourceString sDeleteProfileQuestion("fprofiles.sdeleteprofilequestion", "Delete the profile \"%s\"?");
} // namespace

TFormProfiles::TFormProfiles(QWidget* Parent) : QDialog(Parent), FUi(std::make_unique<Ui::TFormProfiles>())
{
    FUi->setupUi(this);
    TranslateWindow(this);
    NameControlsForScreenReaders(this);
    connect(FUi->BB_Rename, &QPushButton::clicked, this, [this] { RunGuarded([this] { BB_RenameClick(); }, this); });
    connect(FUi->BB_Delete, &QPushButton::clicked, this, [this] { RunGuarded([this] { BB_DeleteClick(); }, this); });
    connect(FUi->BB_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->ListBox_Profiles, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
}

TFormProfiles::~TFormProfiles() = default;

void TFormProfiles::showEvent(QShowEvent* Event)
{
    RunGuarded([this] { FormShow(); }, this);
    QDialog::showEvent(Event);
}

void TFormProfiles::FormShow()
{
    // Emptied before the file is read, so that if reading throws, no names from an earlier show
    // remain and both buttons are disabled.
    FUi->ListBox_Profiles->clear();
    UpdateButtons();
    ListProfiles(QString());
    FUi->ListBox_Profiles->setFocus();
}

void TFormProfiles::ListProfiles(const QString& Selected)
{
    TProfiles Profiles;
    Profiles.LoadFromFile(ProfilesFileName());
    const QStringList Names = Profiles.Names();
    FUi->ListBox_Profiles->clear();
    FUi->ListBox_Profiles->addItems(Names);
    const qsizetype Row = Names.indexOf(Selected);
    // A name not found gives -1, which becomes row 0 if there are names; with an empty list it
    // stays -1, meaning no current item.
    FUi->ListBox_Profiles->setCurrentRow(int(Row < 0 && !Names.isEmpty() ? 0 : Row));
    UpdateButtons();
}

QString TFormProfiles::SelectedProfile() const
{
    const QListWidgetItem* Item = FUi->ListBox_Profiles->currentItem();
    return Item ? Item->text() : QString();
}

void TFormProfiles::UpdateButtons()
{
    const bool Selected = FUi->ListBox_Profiles->currentItem() != nullptr;
    FUi->BB_Rename->setEnabled(Selected);
    FUi->BB_Delete->setEnabled(Selected);
}

void TFormProfiles::BB_RenameClick()
{
    const QString Name = SelectedProfile();
    if (Name.isEmpty())
        return;
    const std::optional<QString> Answer =
        AskText(this, sRenameProfileTitle.Text(), FormatMessage(sRenameProfileLabel.Text(), {Name}), Name);
    // No value ends the rename, while an empty text still counts as an answer and goes on to the
    // name check.
    if (!Answer)
        return;
    const QString NewName = TrimBlanks(*Answer);
    if (const QString Problem = ProfileNameProblem(NewName); !Problem.isEmpty())
        throw EVornakError(Problem);
    UpdateProfilesFile(ProfilesFileName(), [&](TProfiles& Profiles) {
        const QString Existing = Profiles.Find(NewName);
        // A match with the old name is the profile being renamed, not a conflict. Throwing here
        // leaves before Rename, so the list and the callback are not reached either.
        if (!Existing.isEmpty() && !SameText(Existing, Name))
            throw EVornakError(FormatMessage(sProfileExists.Text(), {Existing}));
        Profiles.Rename(Name, NewName);
    });
    ListProfiles(NewName);
    if (OnProfilesChanged)
        OnProfilesChanged();
}

void TFormProfiles::BB_DeleteClick()
{
    const QString Name = SelectedProfile();
    // The empty name is tested first, so no question appears without a selection.
    if (Name.isEmpty() ||
        !AskYesNo(this, sDeleteProfileTitle.Text(), FormatMessage(sDeleteProfileQuestion.Text(), {Name})))
        return;
    UpdateProfilesFile(ProfilesFileName(), [&](TProfiles& Profiles) { Profiles.Remove(Name); });
    ListProfiles(QString());
    // The callback is optional, and calling an empty std::function would throw.
    if (OnProfilesChanged)
        OnProfilesChanged();
}
