// SPDX-License-Identifier: GPL-3.0-or-later
// Text on standard output and standard error: in the locale's encoding; on Windows a console gets
// the characters themselves and a redirection UTF-8 with LF line ends, as on other systems.
#pragma once

#include <QString>

#include <cstdio>

// Messages on standard error, one "Vornak: " line per message line.
void PrintToStandardError(const QString& Text);
// Text as it is onto Stream (stdout or stderr), flushed.
void WriteConsoleText(std::FILE* Stream, const QString& Text);
// For a program without a console of its own (the Windows GUI subsystem) started from a console:
// messages go to that console unless standard output or error is redirected already. Whether it
// attached to the caller's console.
bool AttachParentConsole();
// Bytes pass unchanged from now on: on Windows no LF becomes CR LF on the way.
void SetBinaryOutput(std::FILE* Stream);
// Whether Stream is a terminal (on Windows: a console).
bool IsTerminal(std::FILE* Stream);
// The width that help text is wrapped to: COLUMNS when it holds a number, else the terminal's width,
// else 80 (a pipe or a file).
int ConsoleColumns(std::FILE* Stream);
