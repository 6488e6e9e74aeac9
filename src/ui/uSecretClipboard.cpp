// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uSecretClipboard.h"

#include "base/uClipboardHandOver.h"
#if defined(Q_OS_WIN)
#include "ui/uWindowsClipboard.h"
#elif defined(Q_OS_MACOS)
#include "ui/uMacOSClipboard.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Builds mime data that carries the text together with a marker format set on every platform,
// which the later check looks for and the copy function hands to the clipboard.
QMimeData* NewSecretMimeData(const QString& Text)
{
    auto* Data = new QMimeData;
    SetSecretText(*Data, Text);
    return Data;
}

void SetSecretText(QMimeData& Data, const QString& Text)
{
    Data.setText(Text);
    Data.setData(QLatin1String(SecretClipboardHint), QByteArrayLiteral("secret"));
#if defined(Q_OS_WIN)
    OfferWindowsSecretFormats();
#elif defined(Q_OS_MACOS)
    OfferMacOSConcealedType();
    Data.setData(QLatin1String(ConcealedMimeType), QByteArray());
#endif
}

// Looks only for the hint format, not its value; null data gives false.
bool IsSecretMimeData(const QMimeData* Data)
{
    return Data && Data->hasFormat(QLatin1String(SecretClipboardHint));
}

void CopySecretText(const QString& Text)
{
    // The clipboard takes ownership of the new object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(NewSecretMimeData(Text));
}
