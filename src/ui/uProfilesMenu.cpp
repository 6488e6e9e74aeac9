// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uProfilesMenu.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "ui/fProfiles.h"
#include "ui/uMessages.h"
#include "ui/uParameterSummary.h"
#include "ui/uPrompts.h"

#include <QAction>
#include <QMenu>

namespace {
// Fills a menu with one action per stored profile and runs the commands to save, manage and apply
// profiles. Saving and applying read the profiles file afresh, so between clicks only the actions
// and the dialog are kept. A finished save and a change reported by the dialog both end in
// ListProfiles, which rebuilds the items. CurrentParameters and ShowProfile are called without a
// check, so they must be set before the user can save or pick a profile.
TResourceString sSaveProfileTitle("uprofilesmenu.ssaveprofiletitle", "Save as profile");
TResourceString sSaveProfileLabel("uprofilesmenu.ssaveprofilelabel", "Name of the profile:");
TResourceString sSaveProfileHolds("uprofilesmenu.ssaveprofileholds", "The profile will hold: %s.");
TResourceString sReplaceProfileQuestion("uprofilesmenu.sreplaceprofilequestion",
                                        "A profile named \"%s\" exists already. Replace it?");

// The first nine items get their number as their letter; "&" in a name is shown as it is.
QString ItemText(qsizetype Index, const QString& Name)
{
    QString Text = Name;
    Text.replace(u'&', QLatin1String("&&"));
    // "R&D" at index 0 becomes "&1 R&&D"; at index 9 it is "R&&D", without a number.
    return Index < 9 ? u'&' + QString::number(Index + 1) + u' ' + Text : Text;
}
} // namespace

TProfilesMenu::TProfilesMenu(QMenu* Menu, QAction* SaveAs, QAction* Manage, QWidget* Window)
    : QObject(Menu), FMenu(Menu), FWindow(Window)
{
    connect(SaveAs, &QAction::triggered, this, [this] { RunGuarded([this] { SaveAsExecute(); }, FWindow); });
    connect(Manage, &QAction::triggered, this, [this] { RunGuarded([this] { ManageExecute(); }, FWindow); });
    ListProfiles();
}

void TProfilesMenu::ListProfiles()
{
    // Deleting an action also takes it out of the menu. FItems holds only the profile items, so
    // the menu's other entries stay.
    qDeleteAll(FItems);
    FItems.clear();
    TProfiles Profiles;
    try {
        Profiles.LoadFromFile(ProfilesFileName());
    } catch (const EVornakError&) {
        // Saving or managing profiles tells why the file cannot be read.
        return;
    }
    const QStringList Names = Profiles.Names();
    for (qsizetype Index = 0; Index < Names.size(); ++Index) {
        QAction* Item = FMenu->addAction(ItemText(Index, Names[Index]));
        Item->setObjectName(QStringLiteral("MI_Profile%1").arg(Index + 1));
        // Captured by value, because the click comes long after this loop has ended.
        const QString Name = Names[Index];
        connect(Item, &QAction::triggered, this, [this, Name] { RunGuarded([&] { ApplyProfile(Name); }, FWindow); });
        FItems.append(Item);
    }
}

void TProfilesMenu::SaveAsExecute()
{
    // The user sees what will be kept before naming it.
    const TGenerationParameters Parameters = CurrentParameters();
    const QString Label = FormatMessage(sSaveProfileHolds.Text(), {ParameterSummary(Parameters)}) +
                          QStringLiteral("\n\n") + sSaveProfileLabel.Text();
    const std::optional<QString> Answer = AskText(FWindow, sSaveProfileTitle.Text(), Label, QString());
    // Cancelling ends quietly, whereas an empty answer goes on to the name check.
    if (!Answer)
        return;
    const QString Name = TrimBlanks(*Answer);
    if (const QString Problem = ProfileNameProblem(Name); !Problem.isEmpty())
        throw EVornakError(Problem);
    TProfiles Saved;
    // This copy serves only the question about replacing; the change below is made to the object
    // that UpdateProfilesFile passes in.
    Saved.LoadFromFile(ProfilesFileName());
    if (const QString Existing = Saved.Find(Name);
        !Existing.isEmpty() &&
        !AskYesNo(FWindow, sSaveProfileTitle.Text(), FormatMessage(sReplaceProfileQuestion.Text(), {Existing})))
        return;
    // Taken from the parameters read before the prompts, so what is stored is what the summary
    // described.
    const TSavedGeneration Generation = SavedGenerationOf(Parameters);
    UpdateProfilesFile(ProfilesFileName(), [&](TProfiles& Profiles) { Profiles.Store(Name, Generation); });
    ListProfiles();
}

void TProfilesMenu::ManageExecute()
{
    // The dialog is built on first use and then kept; the QPointer turns null if the dialog is
    // destroyed, and the next call builds a new one.
    if (!FDialog) {
        FDialog = new TFormProfiles(FWindow);
        FDialog->OnProfilesChanged = [this] { ListProfiles(); };
    }
    FDialog->exec();
}

void TProfilesMenu::ApplyProfile(const QString& Name)
{
    // A key the profile lacks keeps the saved settings' value, whatever the window shows now.
    TProfiles Profiles;
    Profiles.LoadFromFile(ProfilesFileName());
    // The file may have changed since the items were listed; a name that is gone only refreshes
    // the menu.
    if (Profiles.Find(Name).isEmpty()) {
        ListProfiles();
        return;
    }
    TSavedGeneration Generation = SavedGeneration();
    Profiles.Apply(Name, Generation);
    ShowProfile(Generation);
}
