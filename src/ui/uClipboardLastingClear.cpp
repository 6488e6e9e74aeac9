// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClipboardLastingClear.h"

#include "base/uSecretWipe.h"
#include "ui/uSecretClipboard.h"

#include <QGuiApplication>

bool ClipboardHolds(QClipboard::Mode Mode, const TClipboardFingerprint& Ours)
{
    const QByteArray Bytes = QGuiApplication::clipboard()->text(Mode).toUtf8();
    // Empty text is never ours, so the clipboard as our own clear leaves it counts as cleared.
    const bool Holds = !Bytes.isEmpty() && Ours.Matches(Bytes);
    WipeInPlace(Bytes);
    return Holds;
}

void ReplaceByEmptySecret(QClipboard::Mode Mode)
{
    QGuiApplication::clipboard()->setMimeData(NewSecretMimeData(QString()), Mode);
}

TClipboardLastingClear::TClipboardLastingClear(QClipboard::Mode Mode, TClipboardFingerprint Ours, QObject* Parent)
    : QObject(Parent), FMode(Mode), FOurs(std::move(Ours))
{
    // One look per start: after Finished the timer rests until Start is called again.
    FLook.setSingleShot(true);
    FLook.setInterval(ClipboardLookAgainMs);
    connect(&FLook, &QTimer::timeout, this, &TClipboardLastingClear::LookAgain);
}

void TClipboardLastingClear::Start()
{
    // Counts the replacement just below, so ClipboardMostClears bounds all replacements of one
    // run, the first included.
    FClears = 1;
    ReplaceByEmptySecret(FMode);
    FLook.start();
}

void TClipboardLastingClear::LookAgain()
{
    if (!ClipboardHolds(FMode, FOurs)) {
        emit Finished(true);
    } else if (FClears == ClipboardMostClears) {
        // Reached with the passwords back on the clipboard after the last permitted clear; they
        // are left there and the caller decides what follows.
        emit Finished(false);
    } else {
        ++FClears;
        ReplaceByEmptySecret(FMode);
        FLook.start();
    }
}
