// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland clipboard through wl-copy (package wl-clipboard), where the compositor lets no
// program without a window set it and there is no XWayland: wl-copy serves the passwords after the
// run has ended, from a file of its own, and a clearer (this executable again) empties the
// clipboard after the delay if it still holds them.
#pragma once

#include "app/uClipboardBackend.h"
#include "base/uClipboardHandOver.h"

class TWlCopyClipboardBackend final : public TClipboardBackend
{
public:
    bool Serves(const TClipboardSession& Session) const override;
    void Copy(const QString& Text, int ClearAfterSeconds) const override;
    // Warns of the file.
    QString StandInLine(const QString& Reason) const override;
};

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The clearer's body: reads the salt and fingerprint of the run, says it has them, waits the delay
// and clears the clipboard if it still holds that run's passwords. Returns the exit status.
int RunWaylandClearer(int& Argc, char** Argv, const TClipboardHandOver& HandOver);
#endif
