// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line batch mode: ProcessCommandLine (the part of uConfig that drives the main
// window), the start without a display, the report of a failed start, and the holder process
// that keeps the clipboard text after a --clipboard run has ended.
#pragma once

#include "base/uResourceStrings.h"

#include <QString>
#include <QStringList>

class TFormMain;

extern TResourceString sWindowNeedsDesktop;
extern TResourceString sClipboardNeedsDesktop;
extern TResourceString sClipboardNeedsWaylandHelper;
extern TResourceString sClipboardHolderFailed;

enum class TBatchSwitch
{
    None,
    File,
    Clipboard
};

// The switch in the first argument after the program name, compared exactly (letter case
// included); anything else, or no argument, is no switch.
TBatchSwitch BatchSwitchOf(const QStringList& Arguments);

// The command line as the user gave it, before the application object takes out the options
// it knows (a file named "-reverse" after --file stays a file name).
QStringList CommandLineArguments(int Argc, char** Argv);

// Run before the application object exists. Where there is no display at all (Linux: neither
// DISPLAY nor WAYLAND_DISPLAY, and no platform chosen), selects the offscreen platform for
// --file; for anything else prints on standard error why the program cannot start and returns
// false, instead of letting the toolkit abort.
bool PrepareDisplay(const QStringList& Arguments);

// Generates into the file or onto the clipboard when the first argument asks for it; returns
// whether a batch run took place. Errors propagate to the start-up sequence.
bool ProcessCommandLine(TFormMain& Form, const QStringList& Arguments);

// An error that ends the start-up: always on standard error, and in an error box as well unless
// the platform is offscreen (where nobody could close it).
void ReportStartupError(const QString& Text);
void PrintToStandardError(const QString& Text);

// The holder process: the same executable, started with an environment variable by a
// --clipboard run on X11 or XWayland. It reads the text from standard input, owns the
// clipboard until another program takes it, and then exits.
bool IsClipboardHolder();
int RunClipboardHolder(int Argc, char** Argv);
