// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 clipboard (XWayland under Wayland): X11 drops clipboard text with its owner, so a holder
// process (this executable again, its body in ui/uClipboardHolder) keeps the passwords, marked as
// a secret, and clears them after the delay.
#pragma once

#include "app/uClipboardBackend.h"

class TX11ClipboardBackend final : public TClipboardBackend
{
public:
    bool Serves(const TClipboardSession& Session) const override;
    void Copy(const QString& Text, int ClearAfterSeconds) const override;
    // Under Wayland: the passwords are on the X11 clipboard only.
    QString StandInLine(const QString& Reason) const override;
};
