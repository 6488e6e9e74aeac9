// SPDX-License-Identifier: GPL-3.0-or-later
// The whole help of the command line: the switches of uConfig and the options of the options
// table, wrapped for a terminal or the window's Help menu.
#pragma once

#include <QString>

// Everything a user of the command line needs, wrapped at Width columns and joined by CR LF: the
// usage, CommandLineHelp and the other switches, the options of a run, the exit statuses, the
// template syntax and examples.
QString FullCommandLineHelp(int Width);
#ifdef Q_OS_WIN
// The one line for vornak.exe given a command line at a console prompt: the console program is
// the one to type.
QString ConsoleProgramHint();
#endif
// The width of the help in the window's Help menu.
inline constexpr int CommandLineHelpWidth = 100;
