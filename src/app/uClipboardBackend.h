// SPDX-License-Identifier: GPL-3.0-or-later
// One way to the clipboard of a --clipboard run (the X11 holder, Wayland, Windows, macOS): whether
// it serves the session this program runs in, the copy, and what the user is told when it stands
// in for one before it that could not copy. app/uClipboard chooses among them.
#pragma once

#include <QString>

enum class TClipboardPlatform
{
    Unix,
    Windows,
    MacOS,
};

// What decides which backends serve: the system, and on Unix the displays of the session.
struct TClipboardSession
{
    TClipboardPlatform Platform = TClipboardPlatform::Unix;
    bool HasWayland = false;
    bool HasX11 = false;

    // The session of this process (WAYLAND_DISPLAY, DISPLAY).
    static TClipboardSession OfThisProcess();
};

class TClipboardBackend
{
public:
    virtual ~TClipboardBackend() = default;

    virtual bool Serves(const TClipboardSession& Session) const = 0;
    // Puts Text on the clipboard as a secret, cleared after ClearAfterSeconds (0: kept until
    // another program takes the clipboard). Throws EVornakError saying why when it did not get there.
    virtual void Copy(const QString& Text, int ClearAfterSeconds) const = 0;
    // The line for the user when this backend copied because an earlier one could not, for the
    // reason given; empty when nothing needs saying.
    virtual QString StandInLine(const QString& Reason) const = 0;
};
