// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardMacOS.h"

#include "app/uClipboardHelper.h"
#include "app/uWindowLoader.h"
#include "base/uError.h"

bool TMacOSClipboardBackend::Serves(const TClipboardSession& Session) const
{
    return Session.Platform == TClipboardPlatform::MacOS;
}

QString TMacOSClipboardBackend::StandInLine(const QString&) const
{
    return {};
}

#ifdef Q_OS_MACOS
// The text goes onto the pasteboard of this process, through the window library (the GUI
// application object is the batch's); the clearer reads it back from there, so it gets no copy.
void TMacOSClipboardBackend::Copy(const QString& Text, int ClearAfterSeconds) const
{
    WindowEntries().CopyToClipboard(&Text);
    if (ClearAfterSeconds > 0 && !StartDetachedClipboardHelper(HandOverOf(ClearAfterSeconds)))
        throw EVornakError(sClipboardHolderFailed.Text());
}
#else
void TMacOSClipboardBackend::Copy(const QString&, int) const
{
    throw EVornakError(sClipboardHolderFailed.Text());
}
#endif
