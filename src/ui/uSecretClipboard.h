// SPDX-License-Identifier: GPL-3.0-or-later
// Clipboard data for passwords: plain text marked as a secret, so clipboard managers and
// histories do not keep it (KDE/Klipper hint on X11/Wayland, the exclusion format on Windows,
// the concealed type on macOS).
#pragma once

#include <QString>

class QMimeData;

// A new mime data object holding Text and the secret markers; the caller (or the clipboard) owns it.
QMimeData* NewSecretMimeData(const QString& Text);
// Fills Data with Text and the secret markers (for mime data of a class of its own).
void SetSecretText(QMimeData& Data, const QString& Text);
// True for data made by NewSecretMimeData.
bool IsSecretMimeData(const QMimeData* Data);
// Puts Text on the system clipboard as a secret.
void CopySecretText(const QString& Text);
