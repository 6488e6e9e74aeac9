// SPDX-License-Identifier: GPL-3.0-or-later
// Overwriting a secret where it lies, before its memory goes back to the heap.
#pragma once

class QByteArray;
class QString;

// Zeroes the buffer itself, also while it is shared: a write through data() would detach and
// wipe only a fresh copy, leaving the secret in the buffer the other holders still see.
void WipeInPlace(const QByteArray& Bytes);
void WipeInPlace(const QString& Text);
