// SPDX-License-Identifier: GPL-3.0-or-later
// The main routine: the start-up steps in their fixed order, then a batch run over the core, or the
// window from the window library, and the save of the settings. Settings, Options and the language
// catalogue are process-wide objects that live from before this routine to after it.
#include "app/uBatch.h"
#include "app/uClipboard.h"
#include "app/uCommandLine.h"
#include "app/uWindowLoader.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uCoreDump.h"
#include "base/uError.h"
#include "base/uVersionInfo.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "storage/uOptions.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {
// Steps 1 to 6: the storage folder, the settings (defaults first, the files on top of them), the
// language with its reading direction (before the first window: every window translates its
// texts while it is built), and the word list folder.
void LoadState()
{
    InitializeStorage(QLatin1String(Config::StorageFileTitle), QLatin1String(Config::VendorName),
                      QLatin1String(Config::ApplicationName));
    Settings.Reset();
    Settings.LoadFromFile(SettingsFileName());
    Options.Reset();
    Options.LoadFromFile(OptionsFileName());
    Languages.Initialize(DataFolder() + QLatin1String("Languages"), Settings.LanguageCode, Settings.BiDiCode);
    SetWordListFolder(DataFolder() + QLatin1String("Words"));
}

// Step 11: the files are written once, at the end; a failed save is silent.
void SaveState()
{
    Settings.SaveToFile(SettingsFileName());
    Options.SaveToFile(OptionsFileName());
}

// Step 12: what the steps set up is released; the translator of Qt's texts goes while the
// application object still exists.
void ReleaseState()
{
    SetWordListFolder(QString());
    RemoveTranslators();
}

constexpr TStartUpSteps Steps{LoadState, SaveState, ReleaseState};

// Windows and macOS keep clipboard text after the program ends, but only one that a GUI
// application object put there; everywhere else a batch run needs only the core's.
std::unique_ptr<QCoreApplication> CreateBatchApplication(const TCommandLine& CommandLine, int& Argc, char** Argv)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (CommandLine.Mode == TRunMode::Clipboard) {
        std::unique_ptr<QCoreApplication> App(
            WindowEntry<TCreateGuiApplication>("VornakCreateGuiApplication")(&Argc, Argv));
        if (App)
            return App;
    }
#else
    Q_UNUSED(CommandLine);
#endif
    return std::make_unique<QCoreApplication>(Argc, Argv);
}

// A failed batch run: its message on standard error, and in an error box when a display can be
// reached (after the batch's own application object has gone) and has not been found silent.
void ReportBatchError(const TBatchFailure& Failure, int& Argc, char** Argv)
{
    PrintToStandardError(Failure.Text);
    try {
        if (Failure.DisplayAnswers &&
            (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
            WindowEntry<TShowErrorBox>("VornakShowErrorBox")(&Argc, Argv, &Failure.Text);
    } catch (const EVornakError&) {
        // No window library: standard error has the message already.
    }
}

int RunBatchMode(const TCommandLine& CommandLine, int& Argc, char** Argv)
{
    TBatchFailure Failure;
    int Status = 1;
    {
        std::unique_ptr<QCoreApplication> App;
        try {
            App = CreateBatchApplication(CommandLine, Argc, Argv);
            LoadState();
            Status = RunBatch(CommandLine, Failure);
            if (Status == 0 && CommandLine.Mode != TRunMode::Help)
                SaveState();
        } catch (const EVornakError& Error) {
            Failure.Text = Error.Message();
        } catch (const std::exception& Error) {
            Failure.Text = QString::fromLocal8Bit(Error.what());
        }
        if (App)
            ReleaseState();
    }
    if (Status == 1)
        ReportBatchError(Failure, Argc, Argv);
    return Status;
}
} // namespace

int main(int Argc, char** Argv)
{
    // Before anything holds a password: the window, a batch and the clipboard holder all start here.
    TurnOffCoreDumps();
    try {
        if (IsClipboardHolder())
            return RunClipboardHolderProcess(Argc, Argv);
        const QStringList Arguments = CommandLineArguments(Argc, Argv);
        const TCommandLine CommandLine = ParseCommandLine(Arguments);
        if (CommandLine.Mode == TRunMode::Version) {
            WriteConsoleText(stdout, QLatin1String(Config::ApplicationName) + u' ' + GetVersionString() + u'\n');
            return 0;
        }
        if (CommandLine.IsBatch())
            return RunBatchMode(CommandLine, Argc, Argv);
        if (!CanStartWindow(Arguments))
            return 1;
        return WindowEntry<TRunWindow>("VornakRunWindow")(&Argc, Argv, &Steps);
    } catch (const EVornakError& Error) {
        PrintToStandardError(Error.Message());
        return 1;
    }
}
