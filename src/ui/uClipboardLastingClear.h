// SPDX-License-Identifier: GPL-3.0-or-later
// A clear of our passwords that stays: clipboard managers put their last item back when the
// clipboard is given up, so the passwords are replaced by an empty text (marked as a secret, like
// them) instead; a moment later the clipboard is looked at again and cleared once more if a manager
// brought them back. What the clipboard holds is compared by content (whoever serves it, whatever
// line ends it came back with), never by owner.
#pragma once

#include "base/uClipboardHandOver.h"

#include <QClipboard>
#include <QObject>
#include <QTimer>

// Whether the clipboard (in Mode) holds the text of Ours now, whichever program serves it.
bool ClipboardHolds(QClipboard::Mode Mode, const TClipboardFingerprint& Ours);
// Puts an empty secret text on the clipboard (in Mode).
void ReplaceByEmptySecret(QClipboard::Mode Mode);

class TClipboardLastingClear : public QObject
{
    Q_OBJECT

public:
    TClipboardLastingClear(QClipboard::Mode Mode, TClipboardFingerprint Ours, QObject* Parent = nullptr);

    // Clears now, then looks again until the text stays away or MostClears have not been enough.
    void Start();

signals:
    // Cleared: the last look found none of the text.
    void Finished(bool Cleared);

private:
    void LookAgain();

    QClipboard::Mode FMode;
    TClipboardFingerprint FOurs;
    int FClears = 0;
    QTimer FLook;
};
