// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardBackend.h"

#include <QtGlobal>

// Fixes the platform at compile time and reads the displays at run time; a variable that is set
// but empty counts as no display.
TClipboardSession TClipboardSession::OfThisProcess()
{
#if defined(Q_OS_WIN)
    constexpr TClipboardPlatform Platform = TClipboardPlatform::Windows;
#elif defined(Q_OS_MACOS)
    constexpr TClipboardPlatform Platform = TClipboardPlatform::MacOS;
#else
    constexpr TClipboardPlatform Platform = TClipboardPlatform::Unix;
#endif
    return {Platform, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), !qEnvironmentVariableIsEmpty("DISPLAY")};
}
