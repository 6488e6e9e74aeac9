// SPDX-License-Identifier: GPL-3.0-or-later
// What a --clipboard run and the process it starts to keep or clear the clipboard share: the
// marker that tells clipboard managers a text is a secret, and the environment variable that
// makes the program that process, with its one payload ("seconds,pid").
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// KDE's hint, understood by Klipper and other clipboard managers: not to be kept in a history.
inline constexpr char SecretClipboardHint[] = "x-kde-passwordManagerHint";
// Set in the environment of the holder (X11, XWayland) and of the clearer (Windows).
inline constexpr char ClipboardHolderVariable[] = "VORNAK_CLIPBOARD_HOLDER";

struct TClipboardHandOver
{
    // The delay of Options.ini; 0 keeps the text until another program takes the clipboard.
    int ClearAfterSeconds = 0;
    // The --clipboard run that started the process (the clearer waits for its end).
    qint64 CallerPid = 0;
};

// The variable's value for the started process: "seconds,pid".
QByteArray ClipboardHandOverPayload(const TClipboardHandOver& HandOver);
// The hand-over of this process's environment; none when the variable is unset or empty (not a
// holder). A field that does not read as a number is 0.
std::optional<TClipboardHandOver> ClipboardHandOverOfThisProcess();
