// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConsole.h"

#include "base/uConfig.h"

#include <cstdio>

void PrintToStandardError(const QString& Text)
{
    QString Line = Text;
    Line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray Bytes =
        (QLatin1String(Config::ApplicationName) + QLatin1String(": ") + Line + u'\n').toLocal8Bit();
    std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), stderr);
    std::fflush(stderr);
}
