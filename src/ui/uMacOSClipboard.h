// SPDX-License-Identifier: GPL-3.0-or-later
// macOS only: the pasteboard type org.nspasteboard.ConcealedType beside a password, which the
// clipboard managers of macOS honour by keeping no history of it. Qt would offer the marker's
// MIME type under a type name of its own; a converter of Qt's pasteboard gives it that name.
#pragma once

// The MIME type of the concealed marker in a secret mime data (uSecretClipboard).
inline constexpr char ConcealedMimeType[] = "application/x-nspasteboard-concealed-type";

// Makes the pasteboard offer the marker under its own name; the first call does it, later ones
// do nothing.
void OfferMacOSConcealedType();
