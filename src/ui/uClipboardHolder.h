// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard holder process (X11 and XWayland): the text of a --clipboard run, read from
// standard input, owned on the clipboard until another program takes it, the delay is over or the
// display goes. Its one copy is wiped on every way out, and every conversion a paste makes of it
// once that paste is served. On Wayland the same process holds them through the compositor's
// data-control protocol (ui/uClipboardDataControl). On macOS, which keeps the text itself, the process of that name only
// clears it after the delay.
#pragma once

// Runs the holder in this process, with the delay its environment hands over. Returns the exit
// status: 0, 1 when the clipboard could not be taken, 3 when the display could not be reached.
int RunClipboardHolder(int* Argc, char** Argv);
