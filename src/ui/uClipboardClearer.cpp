// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClipboardClearer.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"
#include "storage/uOptions.h"
#include "ui/uSecretClipboard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace {
// Shown by the main window, hence their identifiers.
TResourceString sClipboardClearedIn("fmain.sclipboardclearedin", "Clipboard cleared in %s s");
TResourceString sClipboardCleared("fmain.sclipboardcleared", "Clipboard cleared");
TResourceString sClipboardNotCleared("fmain.sclipboardnotcleared",
                                     "The clipboard could not be cleared: another program keeps putting the passwords "
                                     "back");

bool Owns(QClipboard::Mode Mode)
{
    const QClipboard* Clipboard = QGuiApplication::clipboard();
    return Mode == QClipboard::Clipboard ? Clipboard->ownsClipboard() : Clipboard->ownsSelection();
}

TClipboardFingerprint FingerprintOf(const QString& Text)
{
    const QByteArray Bytes = Text.toUtf8();
    TClipboardFingerprint Fingerprint = TClipboardFingerprint::Of(Bytes);
    WipeInPlace(Bytes);
    return Fingerprint;
}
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
        if (Watch.Ours && StillOurs(Watch))
            ReplaceByEmptySecret(Watch.Mode);
}

void TClipboardClearer::Changed(QClipboard::Mode Mode)
{
    // On X11 the clearing itself is signalled again later, once the server has taken the
    // clipboard away: then nothing was counting, and "Clipboard cleared" stays for its moment.
    const bool WasCounting = FWatches[0].Ours.has_value();
    bool Began = false;
    for (TWatch& Watch : FWatches) {
        if (Watch.Mode != Mode)
            continue;
        const QMimeData* Data = QGuiApplication::clipboard()->mimeData(Mode);
        const int Delay = Options.ClearClipboardAfterSeconds;
        if (Owns(Mode) && IsSecretMimeData(Data) && !Data->text().isEmpty() && Delay > 0) {
            Forget(Watch);
            Watch.Data = Data;
            Watch.Ours = FingerprintOf(Data->text());
            Watch.SecondsLeft = Delay;
            Began = Began || Mode == QClipboard::Clipboard;
        } else if (Watch.Ours && Owns(Mode) && !StillOurs(Watch)) {
            Forget(Watch);
        }
        // Another program's text is read at the next tick, out of this signal (on Wayland the
        // offer cannot be read within it): a manager that took ours over keeps the count going.
    }
    if (FWatches[0].Ours || FWatches[1].Ours)
        FTimer.start();
    if (WasCounting || FWatches[0].Ours)
        ShowCountdown();
    if (Began)
        emit Said(FCountdown->text());
}

bool TClipboardClearer::StillOurs(const TWatch& Watch) const
{
    if (Owns(Watch.Mode) && QGuiApplication::clipboard()->mimeData(Watch.Mode) == Watch.Data)
        return true;
    return Watch.Ours && ClipboardHolds(Watch.Mode, *Watch.Ours);
}

void TClipboardClearer::Forget(TWatch& Watch)
{
    Watch.Data = nullptr;
    Watch.Ours.reset();
    Watch.SecondsLeft = 0;
    Watch.Clearing.reset();
}

void TClipboardClearer::StartClearing(TWatch& Watch)
{
    const TClipboardFingerprint Ours = *Watch.Ours;
    Forget(Watch);
    Watch.Clearing = std::make_unique<TClipboardLastingClear>(Watch.Mode, Ours);
    if (Watch.Mode == QClipboard::Clipboard)
        connect(Watch.Clearing.get(), &TClipboardLastingClear::Finished, this, &TClipboardClearer::ShowOutcome);
    Watch.Clearing->Start();
}

void TClipboardClearer::Tick()
{
    bool Clearing = false;
    for (TWatch& Watch : FWatches) {
        if (!Watch.Ours)
            continue;
        if (!StillOurs(Watch)) {
            Forget(Watch);
        } else if (--Watch.SecondsLeft == 0) {
            Clearing = Clearing || Watch.Mode == QClipboard::Clipboard;
            StartClearing(Watch);
        }
    }
    if (!FWatches[0].Ours && !FWatches[1].Ours)
        FTimer.stop();
    // While the clear is looked at again the last count stays: only its outcome replaces it.
    if (!Clearing)
        ShowCountdown();
}

void TClipboardClearer::ShowOutcome(bool Cleared)
{
    // Said for a moment, then the place is free again.
    const QString Outcome = Cleared ? sClipboardCleared.Text() : sClipboardNotCleared.Text();
    FCountdown->setText(Outcome);
    emit Said(Outcome);
    QTimer::singleShot(5000, FCountdown, [Label = FCountdown, Outcome] {
        if (Label->text() == Outcome)
            Label->clear();
    });
}

void TClipboardClearer::ShowCountdown()
{
    const TWatch& Watch = FWatches[0];
    FCountdown->setText(Watch.Ours ? FormatMessage(sClipboardClearedIn.Text(), {QString::number(Watch.SecondsLeft)})
                                   : QString());
}
