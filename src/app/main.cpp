// SPDX-License-Identifier: GPL-3.0-or-later
// The main routine: the start-up steps in their fixed order, the batch check, the message loop
// and the save of the settings. Settings (and the language catalogue) are process-wide objects
// that live from before this routine to after it.
#include "app/uBatch.h"
#include "base/uBuildConfig.h"
#include "base/uConfig.h"
#include "base/uError.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "ui/fMain.h"
#include "ui/uProgramIcon.h"

#include <QApplication>

#include <memory>

namespace {
// Steps 1 to 11 of the start-up and shutdown sequence. Returns only when the settings are to be
// saved; an error that leaves a step ends the process without saving. The windows live until
// after the save, so nothing touches a destroyed window.
int Run(QApplication& App, const QStringList& Arguments)
{
    // 1-3: the storage folder, then the settings: defaults first, the file on top of them.
    InitializeStorage(QLatin1String(Config::StorageFileTitle), QLatin1String(Config::VendorName),
                      QLatin1String(Config::ApplicationName));
    Settings.Reset();
    Settings.LoadFromFile(SettingsFileName());

    // 4-5: the language, with the reading direction. Before the first window: every window
    // translates its texts while it is built, and nothing is translated again later.
    Languages.Initialize(DataFolder() + QLatin1String("Languages"), Settings.LanguageCode, Settings.BiDiCode);

    // 6: the word list folder, read by the main window's creation.
    SetWordListFolder(DataFolder() + QLatin1String("Words"));

    // 7: the application object. Qt 6 scales to the display's pixel density by itself.
    App.setApplicationName(QLatin1String(Config::ApplicationName));
    App.setOrganizationName(QLatin1String(Config::VendorName));
    App.setWindowIcon(ProgramIcon());
    // Ties the window to the installed desktop entry (its icon and name under Wayland).
    App.setDesktopFileName(QStringLiteral(VORNAK_APP_ID));

    // 8: the main window first (closing it ends the message loop), then the About and Settings
    // dialogs, created here with the main window as their parent so that they never keep the
    // loop running on their own.
    const auto FormMain = std::make_unique<TFormMain>();
    FormMain->CreateDialogs();

    // 9-10: a batch run, or the window and the message loop.
    if (!ProcessCommandLine(*FormMain, Arguments)) {
        FormMain->show();
        App.exec();
    }

    // 11: the file is written once, at the end; a failed save is silent.
    Settings.SaveToFile(SettingsFileName());
    return 0;
}
} // namespace

int main(int Argc, char** Argv)
{
    if (IsClipboardHolder())
        return RunClipboardHolder(Argc, Argv);
    const QStringList Arguments = CommandLineArguments(Argc, Argv);
    if (!PrepareDisplay(Arguments))
        return 1;

    QApplication App(Argc, Argv);
    int Status = 1;
    try {
        Status = Run(App, Arguments);
    } catch (const EVornakError& Error) {
        ReportStartupError(Error.Message());
    } catch (const std::exception& Error) {
        ReportStartupError(QString::fromLocal8Bit(Error.what()));
    }
    // 12: what the routine set up is released; Settings and the catalogue follow after main.
    // The translator of Qt's texts goes while the application object still exists.
    SetWordListFolder(QString());
    RemoveTranslators();
    return Status;
}
