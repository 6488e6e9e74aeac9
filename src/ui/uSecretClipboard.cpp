// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uSecretClipboard.h"

#include "base/uClipboardHandOver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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
    // Registered formats that keep the text out of Windows' clipboard history and cloud sync: the
    // first by being there at all (monitoring tools skip it too), the others as a DWORD 0, "no".
    for (const char* Format : {"ExcludeClipboardContentFromMonitorProcessing", "CanIncludeInClipboardHistory",
                               "CanUploadToCloudClipboard"})
        Data.setData(QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(QLatin1String(Format)),
                      QByteArray(4, '\0'));
#elif defined(Q_OS_MACOS)
    Data.setData(QStringLiteral("application/x-nspasteboard-concealed-type"), QByteArray());
#endif
}

bool IsSecretMimeData(const QMimeData* Data)
{
    return Data && Data->hasFormat(QLatin1String(SecretClipboardHint));
}

void CopySecretText(const QString& Text)
{
    QGuiApplication::clipboard()->setMimeData(NewSecretMimeData(Text));
}
