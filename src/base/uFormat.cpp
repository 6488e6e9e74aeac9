// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uFormat.h"

// Copies Pattern in a single pass, so a "%s" inside an inserted argument is never expanded itself.
QString FormatMessage(const QString& Pattern, const QStringList& Arguments)
{
    QString Result;
    Result.reserve(Pattern.size());
    qsizetype Next = 0;
    for (qsizetype I = 0; I < Pattern.size(); ++I) {
        if (Pattern[I] == u'%' && I + 1 < Pattern.size() && Pattern[I + 1] == u's') {
            // A placeholder beyond the last argument vanishes: "%s-%s" with only "a" gives "a-".
            if (Next < Arguments.size())
                Result += Arguments[Next];
            ++Next;
            ++I;
        } else {
            Result += Pattern[I];
        }
    }
    return Result;
}
