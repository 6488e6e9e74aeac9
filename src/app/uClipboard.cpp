// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboard.h"

#include "app/uClipboardMacOS.h"
#include "app/uClipboardWayland.h"
#include "app/uClipboardWaylandHolder.h"
#include "app/uClipboardWindows.h"
#include "app/uClipboardX11.h"
#include "app/uWindowLoader.h"
#include "base/uClipboardHandOver.h"
#include "base/uCommandLineOptions.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"

#include <optional>

namespace {
TResourceString sClipboardNeedsDesktop(
    "ubatch.sclipboardneedsdesktop",
    "The clipboard needs a desktop session, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY is "
    "set).\r\n%s NAME generates passwords into the file NAME instead.");

// Wayland first: an XWayland program gets the clipboard only while it has the input focus, and its
// text may not reach the Wayland programs. Where the compositor lacks data-control, the X11 holder
// on XWayland comes before wl-copy, which keeps the passwords in a file.
const TWaylandClipboardBackend Wayland;
const TX11ClipboardBackend X11;
const TWlCopyClipboardBackend WlCopy;
const TWindowsClipboardBackend Windows;
const TMacOSClipboardBackend MacOS;
constexpr const TClipboardBackend* Backends[] = {&Wayland, &X11, &WlCopy, &Windows, &MacOS};
} // namespace

QString CopyWithFirstThatServes(std::span<const TClipboardBackend* const> Backends, const TClipboardSession& Session,
                                const QString& Text, int ClearAfterSeconds)
{
    // Why the first backend that serves the session did not copy; the next one is tried then.
    std::optional<EVornakError> Failure;
    for (const TClipboardBackend* Backend : Backends) {
        if (!Backend->Serves(Session))
            continue;
        try {
            Backend->Copy(Text, ClearAfterSeconds);
            return Failure ? Backend->StandInLine(Failure->Message()) : QString();
        } catch (const EVornakError& Error) {
            if (!Failure)
                Failure = Error;
        }
    }
    if (Failure)
        throw *Failure;
    throw EVornakError(FormatMessage(sClipboardNeedsDesktop.Text(), {LongOptionName("file")}));
}

QString CopyToClipboard(const QString& Text, int ClearAfterSeconds)
{
    return CopyWithFirstThatServes(Backends, TClipboardSession::OfThisProcess(), Text, ClearAfterSeconds);
}

bool IsClipboardHolder()
{
    return ClipboardHandOverOfThisProcess().has_value();
}

int RunClipboardHolderProcess(int& Argc, char** Argv)
{
    const TClipboardHandOver HandOver = *ClipboardHandOverOfThisProcess();
#if defined(Q_OS_WIN)
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
    return RunWindowsClipboardClearer(HandOver);
#else
#if !defined(Q_OS_MACOS)
    if (HandOver.Role == TClipboardHelperRole::WaylandClearer)
        return RunWaylandClearer(Argc, Argv, HandOver);
#endif
    return WindowEntries().RunClipboardHolder(&Argc, Argv);
#endif
}
