// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClipboardClearer.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "storage/uOptions.h"
#include "ui/uSecretClipboard.h"

#include <QGuiApplication>
#include <QLabel>

namespace {
// Shown by the main window, hence their identifiers.
TResourceString sClipboardClearedIn("fmain.sclipboardclearedin", "Clipboard cleared in %s s");
TResourceString sClipboardCleared("fmain.sclipboardcleared", "Clipboard cleared");
} // namespace

TClipboardClearer::TClipboardClearer(QLabel* Countdown, QObject* Parent) : QObject(Parent), FCountdown(Countdown)
{
    FTimer.setInterval(1000);
    connect(&FTimer, &QTimer::timeout, this, &TClipboardClearer::Tick);
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &TClipboardClearer::Changed);
}

TClipboardClearer::~TClipboardClearer()
{
    for (TWatch& Watch : FWatches)
        if (Watch.Data && StillOurs(Watch))
            QGuiApplication::clipboard()->clear(Watch.Mode);
}

void TClipboardClearer::Changed(QClipboard::Mode Mode)
{
    // On X11 the clearing itself is signalled again later, once the server has taken the
    // clipboard away: then nothing was counting, and "Clipboard cleared" stays for its moment.
    const bool WasCounting = FWatches[0].Data != nullptr;
    for (TWatch& Watch : FWatches) {
        if (Watch.Mode != Mode)
            continue;
        const QClipboard* Clipboard = QGuiApplication::clipboard();
        const QMimeData* Data = Clipboard->mimeData(Mode);
        const bool Ours = Clipboard->ownsClipboard() || (Mode == QClipboard::Selection && Clipboard->ownsSelection());
        Watch.Data = nullptr;
        Watch.SecondsLeft = 0;
        const int Delay = Options.ClearClipboardAfterSeconds;
        if (Ours && IsSecretMimeData(Data) && Delay > 0) {
            Watch.Data = Data;
            Watch.SecondsLeft = Delay;
        }
    }
    if (FWatches[0].Data || FWatches[1].Data)
        FTimer.start();
    if (WasCounting || FWatches[0].Data)
        ShowCountdown();
    if (FWatches[0].Data)
        emit Said(FCountdown->text());
}

bool TClipboardClearer::StillOurs(const TWatch& Watch) const
{
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    const bool Owned = Watch.Mode == QClipboard::Clipboard ? Clipboard->ownsClipboard() : Clipboard->ownsSelection();
    return Owned && Clipboard->mimeData(Watch.Mode) == Watch.Data;
}

void TClipboardClearer::Clear(TWatch& Watch)
{
    const bool Ours = StillOurs(Watch);
    Watch.Data = nullptr;
    Watch.SecondsLeft = 0;
    if (Ours)
        QGuiApplication::clipboard()->clear(Watch.Mode);
}

void TClipboardClearer::Tick()
{
    bool Cleared = false;
    for (TWatch& Watch : FWatches) {
        if (!Watch.Data)
            continue;
        if (!StillOurs(Watch)) {
            Watch.Data = nullptr;
            Watch.SecondsLeft = 0;
        } else if (--Watch.SecondsLeft == 0) {
            Cleared = Cleared || Watch.Mode == QClipboard::Clipboard;
            Clear(Watch);
        }
    }
    if (!FWatches[0].Data && !FWatches[1].Data)
        FTimer.stop();
    ShowCountdown();
    if (Cleared) {
        // Said for a moment, then the place is free again.
        FCountdown->setText(sClipboardCleared.Text());
        emit Said(sClipboardCleared.Text());
        QTimer::singleShot(5000, FCountdown, [Label = FCountdown] {
            if (Label->text() == sClipboardCleared.Text())
                Label->clear();
        });
    }
}

void TClipboardClearer::ShowCountdown()
{
    const TWatch& Watch = FWatches[0];
    FCountdown->setText(Watch.Data ? FormatMessage(sClipboardClearedIn.Text(), {QString::number(Watch.SecondsLeft)})
                                   : QString());
}
