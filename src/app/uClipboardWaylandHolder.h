// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland clipboard of the session's compositor, set without a window through its data-control
// protocol by a holder process (this executable again, its body in ui/uClipboardDataControl) that
// serves the passwords from memory with the password-manager hint and clears them after the delay.
// GNOME's compositor lacks the protocol: the X11 holder (XWayland) and then wl-copy stand in.
#pragma once

#include "app/uClipboardBackend.h"

class TWaylandClipboardBackend final : public TClipboardBackend
{
public:
    bool Serves(const TClipboardSession& Session) const override;
    void Copy(const QString& Text, int ClearAfterSeconds) const override;
    // The first on Wayland: never stands in.
    QString StandInLine(const QString& Reason) const override;
};
