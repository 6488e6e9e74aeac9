// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of a --clipboard run: the passwords go to the first backend that serves the
// session (the X11 holder, wl-copy, Windows, macOS), which keeps them after the run has ended and
// clears them after the delay; and the process that such a run starts to keep (X11, XWayland) or
// to clear (Windows) them.
#pragma once

#include <QString>

// Puts Text on the clipboard as a secret, cleared after ClearAfterSeconds (0: kept until another
// program takes the clipboard). Throws EVornakError saying why when no backend could.
void CopyToClipboard(const QString& Text, int ClearAfterSeconds);

// True in the process a --clipboard run started (the same executable, told by its environment).
bool IsClipboardHolder();
// Runs that process: the holder of the window library, or the clearer on Windows. Returns its
// exit status.
int RunClipboardHolderProcess(int& Argc, char** Argv);
