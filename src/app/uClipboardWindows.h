// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of Windows, which keeps the text by itself; the copy carries the formats that keep
// it out of the clipboard history and the cloud clipboard (ui/uWindowsClipboard), and a windowless
// process of this program empties the clipboard after the delay unless another copy came since.
#pragma once

#include "app/uClipboardBackend.h"
#include "base/uClipboardHandOver.h"

class TWindowsClipboardBackend final : public TClipboardBackend
{
public:
    bool Serves(const TClipboardSession& Session) const override;
    void Copy(const QString& Text, int ClearAfterSeconds) const override;
    // The only backend there: never stands in.
    QString StandInLine(const QString& Reason) const override;
};

#ifdef Q_OS_WIN
// The clearer's body: waits (at most half a minute) for the run that started it to end, then
// empties the clipboard after the delay, if it still holds that run's copy. Returns the exit status.
int RunWindowsClipboardClearer(const TClipboardHandOver& HandOver);
#endif
