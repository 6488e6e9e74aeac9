// SPDX-License-Identifier: GPL-3.0-or-later
// The pasteboard of macOS, which keeps the text by itself: the copy carries the concealed type
// that clipboard managers honour (ui/uMacOSClipboard), and a process of this program without a
// window (its body in ui/uClipboardHolder) clears it after the delay while it still holds the text.
#pragma once

#include "app/uClipboardBackend.h"

class TMacOSClipboardBackend final : public TClipboardBackend
{
public:
    bool Serves(const TClipboardSession& Session) const override;
    void Copy(const QString& Text, int ClearAfterSeconds) const override;
    // The only backend there: never stands in.
    QString StandInLine(const QString& Reason) const override;
};
