// SPDX-License-Identifier: GPL-3.0-or-later
// The holder of a --clipboard run on Wayland: a client of the compositor's data-control protocol
// (wlroots' wlr-data-control, offered by sway, KWin and Hyprland; not by GNOME), which sets the
// clipboard without a window. It serves the passwords from memory, beside the password-manager
// hint, until the delay is over or another text takes the clipboard, then replaces them by an
// empty text as the window does (ui/uClipboardLastingClear), which it keeps until another text
// takes the clipboard: a manager would put its last item back on a clipboard without owner.
#pragma once

#include <QByteArray>

// Exit statuses beside 0 and 1 (the clipboard could not be taken).
inline constexpr int DataControlDisplayUnreachable = 3;
inline constexpr int DataControlMissing = 4;

// Holds Text (UTF-8; wiped on every way out) on the clipboard of the session's Wayland display.
// Returns the exit status.
int HoldWithDataControl(QByteArray& Text, int ClearAfterSeconds);
