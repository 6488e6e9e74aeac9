// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords that the window put on the clipboard (or, on X11, into the primary selection by
// selecting them) are cleared after the delay of Options.ini, but only while that is still what
// the clipboard holds, whichever program serves it (a clipboard manager may take it over); the
// countdown and the outcome show in a label of the status bar.
#pragma once

#include "base/uClipboardHandOver.h"
#include "ui/uClipboardLastingClear.h"

#include <QClipboard>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QLabel;
class QMimeData;

class TClipboardClearer : public QObject
{
    Q_OBJECT

public:
    explicit TClipboardClearer(QLabel* Countdown, QObject* Parent = nullptr);
    // Windows and macOS keep clipboard text after the program ends: what is still ours goes now.
    ~TClipboardClearer() override;
    TClipboardClearer(const TClipboardClearer&) = delete;
    TClipboardClearer& operator=(const TClipboardClearer&) = delete;

    // Seconds until the clipboard (not the selection) is cleared; 0 when nothing is pending.
    int SecondsLeft() const { return FWatches[0].SecondsLeft; }

Q_SIGNALS:
    // What is worth saying to a screen reader: a countdown that began, the clipboard cleared.
    void Said(const QString& Text);

private:
    struct TWatch
    {
        QClipboard::Mode Mode;
        // The data the window put there, while it is the clipboard's: the quick way to know it is
        // still ours.
        const QMimeData* Data = nullptr;
        // Its text, by which it is known when another program serves it.
        std::optional<TClipboardFingerprint> Ours = std::nullopt;
        int SecondsLeft = 0;
        // The clear under way once the delay is over.
        std::unique_ptr<TClipboardLastingClear> Clearing = nullptr;
    };

    void Changed(QClipboard::Mode Mode);
    void Tick();
    bool StillOurs(const TWatch& Watch) const;
    void Forget(TWatch& Watch);
    void StartClearing(TWatch& Watch);
    void ShowOutcome(bool Cleared);
    void ShowCountdown();

    TWatch FWatches[2] = {{QClipboard::Clipboard}, {QClipboard::Selection}};
    QTimer FTimer;
    QLabel* FCountdown;
};
