// SPDX-License-Identifier: GPL-3.0-or-later
// The process a --clipboard run starts to keep or clear the clipboard after it has ended: this
// executable again, told its role by the hand-over in its environment.
#pragma once

#include "base/uClipboardHandOver.h"
#include "base/uResourceStrings.h"

#include <QByteArray>

#include <optional>

// Said when the process that was to keep or clear the passwords did not take over.
extern TResourceString sClipboardHolderFailed;
// Said when the display of the session does not answer the started process.
extern TResourceString sClipboardDisplayUnreachable;

// The hand-over of this run for the given delay and role.
TClipboardHandOver HandOverOf(int ClearAfterSeconds, TClipboardHelperRole Role = TClipboardHelperRole::Holder);

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Starts the process of HandOver's role with Bytes on its standard input and waits until it says
// it has taken over; returns the failure status of one that did not (3: the display did not answer).
std::optional<int> StartClipboardHelper(const TClipboardHandOver& HandOver, const QByteArray& Bytes);
#else
// Starts the process of HandOver's role detached, with no window, input or output; false when the
// system refused.
bool StartDetachedClipboardHelper(const TClipboardHandOver& HandOver);
#endif
