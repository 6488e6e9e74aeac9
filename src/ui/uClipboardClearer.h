// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords that the window put on the clipboard (or, on X11, into the primary selection by
// selecting them) are cleared after the delay of Options.ini, but only while that is still what
// the clipboard holds; the countdown shows in a label of the status bar.
#pragma once

#include <QClipboard>
#include <QObject>
#include <QTimer>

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
        // The data the window put there; compared by identity, so a later copy of the same text
        // by another program is never taken for ours.
        const QMimeData* Data = nullptr;
        int SecondsLeft = 0;
    };

    void Changed(QClipboard::Mode Mode);
    void Tick();
    bool StillOurs(const TWatch& Watch) const;
    void Clear(TWatch& Watch);
    void ShowCountdown();

    TWatch FWatches[2] = {{QClipboard::Clipboard}, {QClipboard::Selection}};
    QTimer FTimer;
    QLabel* FCountdown;
};
