// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardWaylandHolder.h"

#include "app/uClipboardHelper.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"

namespace {
// Sends the text as UTF-8 to a holder process and turns the status of a holder that did not take
// over into the error the user reads. A Copy that returns without throwing means the holder has
// said it is ready. Builds for Windows and macOS get a Copy that throws at once.
TResourceString sDataControlMissing("ubatch.sdatacontrolmissing",
                                    "The Wayland compositor lets no program without a window set the clipboard "
                                    "(it offers no data-control protocol).");
} // namespace

bool TWaylandClipboardBackend::Serves(const TClipboardSession& Session) const
{
    return Session.Platform == TClipboardPlatform::Unix && Session.HasWayland;
}

QString TWaylandClipboardBackend::StandInLine(const QString&) const
{
    return {};
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
void TWaylandClipboardBackend::Copy(const QString& Text, int ClearAfterSeconds) const
{
    const QByteArray Bytes = Text.toUtf8();
    const std::optional<int> Failure =
        StartClipboardHelper(HandOverOf(ClearAfterSeconds, TClipboardHelperRole::WaylandHolder), Bytes);
    // The bytes have gone through the pipe by now, or failed to, so they are wiped before any
    // throw below.
    WipeInPlace(Bytes);
    // The holder's statuses (ui/uClipboardDataControl.h).
    if (Failure == 3)
        throw EVornakError(
            FormatMessage(sClipboardDisplayUnreachable.Text(), {qEnvironmentVariable("WAYLAND_DISPLAY")}));
    if (Failure == 4)
        throw EVornakError(sDataControlMissing.Text());
    // Tests that a status is present, not that it is nonzero: a holder that exits with 0 before
    // saying it is ready has failed too.
    if (Failure)
        throw EVornakError(sClipboardHolderFailed.Text());
}
#else
void TWaylandClipboardBackend::Copy(const QString&, int) const
{
    throw EVornakError(sDataControlMissing.Text());
}
#endif
