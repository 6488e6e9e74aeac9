// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of a --clipboard run: the passwords go to the first backend that serves the
// session (app/uClipboardBackend: Wayland, the X11 holder, Windows, macOS), which keeps them after
// the run has ended and clears them after the delay; and the process that such a run starts to
// keep or to clear them.
#pragma once

#include "app/uClipboardBackend.h"

#include <QString>

#include <span>

// Puts Text on the clipboard as a secret, cleared after ClearAfterSeconds (0: kept until another
// program takes the clipboard). Returns the line that tells the user which backend stood in for
// the session's own and why; empty when the first one that serves the session has it. Throws
// EVornakError saying why when no backend could.
QString CopyToClipboard(const QString& Text, int ClearAfterSeconds);
// The same choice among the given backends, in their order, for the given session.
QString CopyWithFirstThatServes(std::span<const TClipboardBackend* const> Backends, const TClipboardSession& Session,
                                const QString& Text, int ClearAfterSeconds);

// True in the process a --clipboard run started (the same executable, told by its environment).
bool IsClipboardHolder();
// Runs that process: the holder or clearer of the session's backend. Returns its exit status.
int RunClipboardHolderProcess(int& Argc, char** Argv);
