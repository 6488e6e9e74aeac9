// SPDX-License-Identifier: GPL-3.0-or-later
// Case folding of the ASCII letters only: names, codes and catalogue keys are compared this way,
// so that no locale rule (a Turkish dotless i, a German sharp s) changes what matches.
#pragma once

#include <QString>

inline QString AsciiUpperCase(QString Text)
{
    for (QChar& C : Text)
        if (C >= u'a' && C <= u'z')
            C = QChar(C.unicode() - 'a' + 'A');
    return Text;
}

inline QString AsciiLowerCase(QString Text)
{
    for (QChar& C : Text)
        if (C >= u'A' && C <= u'Z')
            C = QChar(C.unicode() - 'A' + 'a');
    return Text;
}

inline bool SameText(const QString& A, const QString& B)
{
    return A.size() == B.size() && AsciiUpperCase(A) == AsciiUpperCase(B);
}

inline bool StartsText(const QString& Prefix, const QString& Text)
{
    return Text.size() >= Prefix.size() && SameText(Text.left(Prefix.size()), Prefix);
}
