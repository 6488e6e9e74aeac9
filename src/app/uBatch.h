// SPDX-License-Identifier: GPL-3.0-or-later
// The batch runs of the command line (--file, --stdout, --clipboard, --strength, --help,
// --version) over the core alone: the saved settings with the run's options, the passwords
// streamed to their target, the report of a failure, and the start without a display. The
// clipboard is app/uClipboard's; what needs widgets is in the window library.
#pragma once

#include "app/uCommandLine.h"
#include "base/uResourceStrings.h"

#include <QString>
#include <QStringList>

extern TResourceString sWindowNeedsDesktop;
extern TResourceString sWeakPasswords;

// The command line as the user gave it, before any application object takes out the options
// it knows (a file named "-reverse" after --file stays a file name).
QStringList CommandLineArguments(int Argc, char** Argv);

// Where there is no display at all (Linux: neither DISPLAY nor WAYLAND_DISPLAY, and no platform
// chosen) a window cannot start: prints why on standard error and returns false.
bool CanStartWindow(const QStringList& Arguments);

// The parameters written as the options that would ask for them, each value quoted for a POSIX
// shell where it needs it, so that the line can be pasted back (what -v prints).
QString ParametersText(const TGenerationParameters& Parameters);

// Runs a batch mode once the start-up steps have loaded the settings and the language (the
// caller runs them; errors there are the caller's). Returns the exit status: 0, 1 for a failure
// (its message in ErrorText), 2 for a bad command line (message already printed).
int RunBatch(const TCommandLine& CommandLine, QString& ErrorText);
