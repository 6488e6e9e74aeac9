// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardWindows.h"

#include "app/uClipboardHelper.h"
#include "app/uWindowLoader.h"
#include "base/uError.h"

bool TWindowsClipboardBackend::Serves(const TClipboardSession& Session) const
{
    return Session.Platform == TClipboardPlatform::Windows;
}

QString TWindowsClipboardBackend::StandInLine(const QString&) const
{
    return {};
}

#ifdef Q_OS_WIN
#include <windows.h>

// Windows keeps clipboard text after its owner has ended, so the text goes onto the clipboard of
// this process, through the window library (the GUI application object is the batch's). The
// clearing is left to a small process of this program that outlives the batch run. It gets no
// copy of the text: it waits for the run to end, notes the clipboard's sequence number while the
// clipboard still carries the secret marker, and empties it after the delay unless a later copy
// has changed it.
void TWindowsClipboardBackend::Copy(const QString& Text, int ClearAfterSeconds) const
{
    WindowEntries().CopyToClipboard(&Text);
    if (ClearAfterSeconds > 0 && !StartDetachedClipboardHelper(HandOverOf(ClearAfterSeconds)))
        throw EVornakError(sClipboardHolderFailed.Text());
}

// The clearer's body: waits (at most half a minute) for the run that started it to end, then
// empties the clipboard after the delay, if it still holds that run's copy.
int RunWindowsClipboardClearer(const TClipboardHandOver& HandOver)
{
    if (const HANDLE Run = OpenProcess(SYNCHRONIZE, FALSE, DWORD(HandOver.CallerPid))) {
        WaitForSingleObject(Run, 30000);
        CloseHandle(Run);
    }
    if (!IsClipboardFormatAvailable(RegisterClipboardFormatA(SecretClipboardHint)))
        return 0;
    const DWORD Ours = GetClipboardSequenceNumber();
    for (const ULONGLONG End = GetTickCount64() + ULONGLONG(HandOver.ClearAfterSeconds) * 1000; GetTickCount64() < End;
         Sleep(100))
        if (GetClipboardSequenceNumber() != Ours)
            return 0;
    if (OpenClipboard(nullptr)) {
        if (GetClipboardSequenceNumber() == Ours)
            EmptyClipboard();
        CloseClipboard();
    }
    return 0;
}

#else
void TWindowsClipboardBackend::Copy(const QString&, int) const
{
    throw EVornakError(sClipboardHolderFailed.Text());
}
#endif
