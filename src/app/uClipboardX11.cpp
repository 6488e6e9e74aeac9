// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardX11.h"

#include "app/uClipboardHelper.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"

namespace {
// Gives the text to a holder process on the X11 display and reports a failed start as an
// exception. The session's X11 display alone decides whether it serves, so it also serves a
// Wayland session that has one, which is where StandInLine's warning applies.
TResourceString sClipboardX11Only("ubatch.sclipboardx11only",
                                  "The passwords are on the X11 clipboard only, where programs of the Wayland session "
                                  "may not see them: %s");
} // namespace

bool TX11ClipboardBackend::Serves(const TClipboardSession& Session) const
{
    return Session.Platform == TClipboardPlatform::Unix && Session.HasX11;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
void TX11ClipboardBackend::Copy(const QString& Text, int ClearAfterSeconds) const
{
    const QByteArray Bytes = Text.toUtf8();
    // No role is named, so HandOverOf's default, Holder, applies; HelperEnvironment makes that
    // role run on xcb.
    const std::optional<int> Failure = StartClipboardHelper(HandOverOf(ClearAfterSeconds), Bytes);
    WipeInPlace(Bytes);
    if (Failure == 3)
        throw EVornakError(FormatMessage(sClipboardDisplayUnreachable.Text(), {qEnvironmentVariable("DISPLAY")}));
    // Reached with any status but 3, including the 1 that StartClipboardHelper returns when no
    // process could be started.
    if (Failure)
        throw EVornakError(sClipboardHolderFailed.Text());
}
#else
void TX11ClipboardBackend::Copy(const QString&, int) const
{
    throw EVornakError(sClipboardHolderFailed.Text());
}
#endif

QString TX11ClipboardBackend::StandInLine(const QString& Reason) const
{
    return FormatMessage(sClipboardX11Only.Text(), {Reason});
}
