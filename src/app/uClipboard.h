// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of a --clipboard run: the passwords go to the first backend that serves the
// session (wl-copy, the X11 holder, Windows, macOS), which keeps them after the run has ended and
// clears them after the delay; and the process that such a run starts to keep (X11, XWayland) or
// to clear (Windows, Wayland) them.
#pragma once

#include <QString>

// Puts Text on the clipboard as a secret, cleared after ClearAfterSeconds (0: kept until another
// program takes the clipboard). Returns the line that tells the user the text reached the X11
// clipboard only, since the Wayland display there could not be used, and why; empty when the
// session's own clipboard has it. Throws EVornakError saying why when no backend could.
QString CopyToClipboard(const QString& Text, int ClearAfterSeconds);

// True in the process a --clipboard run started (the same executable, told by its environment).
bool IsClipboardHolder();
// Runs that process: the holder of the window library, or the clearer on Windows. Returns its
// exit status.
int RunClipboardHolderProcess(int& Argc, char** Argv);
