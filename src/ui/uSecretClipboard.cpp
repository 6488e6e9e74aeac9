// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uSecretClipboard.h"

#if defined(Q_OS_WIN)
#include "ui/uWindowsClipboard.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// KDE's hint, understood by Klipper and other clipboard managers: not to be kept in a history.
const QString SecretHint = QStringLiteral("x-kde-passwordManagerHint");
} // namespace

QMimeData* NewSecretMimeData(const QString& Text)
{
    auto* Data = new QMimeData;
    Data->setText(Text);
    Data->setData(SecretHint, QByteArrayLiteral("secret"));
#if defined(Q_OS_WIN)
    OfferWindowsSecretFormats();
#elif defined(Q_OS_MACOS)
    Data->setData(QStringLiteral("application/x-nspasteboard-concealed-type"), QByteArray());
#endif
    return Data;
}

bool IsSecretMimeData(const QMimeData* Data)
{
    return Data && Data->hasFormat(SecretHint);
}

void CopySecretText(const QString& Text)
{
    QGuiApplication::clipboard()->setMimeData(NewSecretMimeData(Text));
}
