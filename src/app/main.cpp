// SPDX-License-Identifier: GPL-3.0-or-later
// The main routine: the start-up steps of the core, then a batch run over the core, or the window
// from the window library (which takes the same steps), and the save of the settings. Settings,
// Options and the language catalogue are process-wide objects that live from before this routine
// to after it.
#include "app/uBatch.h"
#include "app/uClipboard.h"
#include "app/uCommandLine.h"
#include "app/uWindowLoader.h"
#include "base/uCommandLineHelp.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uCoreDump.h"
#include "base/uError.h"
#include "base/uVersionInfo.h"
#include "startup/uStartUp.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace {
// Windows and macOS keep clipboard text after the program ends, but only one that a GUI
// application object put there; everywhere else a batch run needs only the core's.
std::unique_ptr<QCoreApplication> CreateBatchApplication(const TCommandLine& CommandLine, int& Argc, char** Argv)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (CommandLine.Mode == TRunMode::Clipboard) {
        std::unique_ptr<QCoreApplication> App(
            WindowEntries().CreateGuiApplication(&Argc, Argv));
        if (App)
            return App;
    }
#else
    Q_UNUSED(CommandLine);
#endif
    return std::make_unique<QCoreApplication>(Argc, Argv);
}

// A question (the strength of a setting or of passwords, the help) leaves every file as it was;
// a run that makes passwords saves the settings, as the window does when it closes.
bool SavesSettings(TRunMode Mode)
{
    return Mode == TRunMode::File || Mode == TRunMode::Stdout || Mode == TRunMode::Clipboard;
}

int RunBatchMode(const TCommandLine& CommandLine, int& Argc, char** Argv)
{
    QString ErrorText;
    int Status = 1;
    {
        std::unique_ptr<QCoreApplication> App;
        try {
            App = CreateBatchApplication(CommandLine, Argc, Argv);
            LoadProgramState();
            Status = RunBatch(CommandLine, ErrorText);
            if (Status == 0 && SavesSettings(CommandLine.Mode))
                SaveProgramState();
        } catch (const EVornakError& Error) {
            ErrorText = Error.Message();
        } catch (const std::exception& Error) {
            ErrorText = QString::fromLocal8Bit(Error.what());
        }
        if (App)
            ReleaseProgramState();
    }
    // Standard error only: a command line is answered where it was typed, never in an error box.
    if (Status == 1)
        PrintToStandardError(ErrorText);
    return Status;
}

#ifdef VORNAK_GUI_SUBSYSTEM
// cmd does not wait for a GUI-subsystem program: a batch of vornak.exe typed at its prompt would
// write after the next prompt, and its exit status would never be seen. One line, in the chosen
// language, names the console program instead; nothing runs and nothing is saved.
int PointToConsoleProgram(int& Argc, char** Argv)
{
    {
        const QCoreApplication App(Argc, Argv);
        try {
            LoadProgramState();
        } catch (const EVornakError&) {
            // Unreadable settings: the line comes in English.
        }
        PrintToStandardError(ConsoleProgramHint());
        ReleaseProgramState();
    }
    return 1;
}
#endif
} // namespace

int main(int Argc, char** Argv)
{
    // Before anything holds a password: the window, a batch and the clipboard holder all start here.
    TurnOffCoreDumps();
#ifdef VORNAK_GUI_SUBSYSTEM
    const bool AtConsolePrompt = AttachParentConsole();
#endif
    try {
        if (IsClipboardHolder())
            return RunClipboardHolderProcess(Argc, Argv);
        const QStringList Arguments = CommandLineArguments(Argc, Argv);
        const TCommandLine CommandLine = ParseCommandLine(Arguments);
#ifdef VORNAK_GUI_SUBSYSTEM
        if (AtConsolePrompt && (CommandLine.IsBatch() || CommandLine.Error))
            return PointToConsoleProgram(Argc, Argv);
#endif
        if (CommandLine.Mode == TRunMode::Version) {
            WriteConsoleText(stdout, QLatin1String(Config::ApplicationName) + u' ' + GetVersionString() + u'\n');
            return 0;
        }
        // A bad command line is answered like a batch run's, in the chosen language, never with a window.
        if (CommandLine.IsBatch() || CommandLine.Error)
            return RunBatchMode(CommandLine, Argc, Argv);
        if (!CanStartWindow(Arguments))
            return 1;
        return WindowEntries().RunWindow(&Argc, Argv);
    } catch (const EVornakError& Error) {
        PrintToStandardError(Error.Message());
        return 1;
    }
}
