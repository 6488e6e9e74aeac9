// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uClipboardHandOver.h"

#include <QList>

QByteArray ClipboardHandOverPayload(const TClipboardHandOver& HandOver)
{
    return QByteArray::number(HandOver.ClearAfterSeconds) + ',' + QByteArray::number(HandOver.CallerPid);
}

std::optional<TClipboardHandOver> ClipboardHandOverOfThisProcess()
{
    const QByteArray Payload = qgetenv(ClipboardHolderVariable);
    if (Payload.isEmpty())
        return std::nullopt;
    const QList<QByteArray> Fields = Payload.split(',');
    return TClipboardHandOver{Fields.value(0).toInt(), Fields.value(1).toLongLong()};
}
