// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextUtils.h"

#include <QDir>

QString TrimBlanks(const QString& Text)
{
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && Text[First].unicode() <= 32)
        ++First;
    while (Last > First && Text[Last - 1].unicode() <= 32)
        --Last;
    return (First == 0 && Last == Text.size()) ? Text : Text.mid(First, Last - First);
}

bool IsPathDelimiter(QChar C)
{
    return C == u'\\' || C == u'/';
}

bool EndsWithPathDelimiter(const QString& Path)
{
    return !Path.isEmpty() && IsPathDelimiter(Path.back());
}

QString IncludeTrailingPathDelimiter(const QString& Path)
{
    return EndsWithPathDelimiter(Path) ? Path : Path + QDir::separator();
}
