// SPDX-License-Identifier: GPL-3.0-or-later
// The main routine: the start-up steps of the core, then a batch run over the core, or the window
// from the window library (which takes the same steps), and the save of the settings. Settings,
// Options and the language catalogue are process-wide objects that live from before this routine
// to after it.
#include "app/uBatch.h"
#include "app/uCommandLine.h"
#include "app/uWindowLoader.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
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

// Windows always has a desktop (a run started from a shortcut has no standard error to read);
// elsewhere an X or Wayland display must be named.
bool DesktopNamed()
{
#ifdef Q_OS_WIN
    return true;
#else
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// A failed batch run: its message on standard error, and in an error box when a display can be
// reached (after the batch's own application object has gone).
void ReportBatchError(const QString& Text, int& Argc, char** Argv)
{
    PrintToStandardError(Text);
    try {
        if (DesktopNamed())
            WindowEntries().ShowErrorBox(&Argc, Argv, &Text);
    } catch (const EVornakError&) {
        // No window library: standard error has the message already.
    }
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
            if (Status == 0 && CommandLine.Mode != TRunMode::Help)
                SaveProgramState();
        } catch (const EVornakError& Error) {
            ErrorText = Error.Message();
        } catch (const std::exception& Error) {
            ErrorText = QString::fromLocal8Bit(Error.what());
        }
        if (App)
            ReleaseProgramState();
    }
    if (Status == 1)
        ReportBatchError(ErrorText, Argc, Argv);
    return Status;
}
} // namespace

int main(int Argc, char** Argv)
{
#ifdef VORNAK_GUI_SUBSYSTEM
    AttachParentConsole();
#endif
    try {
#ifdef Q_OS_WIN
        if (IsClipboardHolder())
            return RunClipboardClearer();
#else
        if (IsClipboardHolder())
            return WindowEntries().RunClipboardHolder(&Argc, Argv);
#endif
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
        return WindowEntries().RunWindow(&Argc, Argv);
    } catch (const EVornakError& Error) {
        PrintToStandardError(Error.Message());
        return 1;
    }
}
