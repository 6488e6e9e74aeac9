// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextUtils.h"

#include <QDir>

#include <algorithm>

namespace {
char16_t AsciiUpper(char16_t C)
{
    return C >= u'a' && C <= u'z' ? char16_t(C - u'a' + u'A') : C;
}

char16_t AsciiLower(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C - u'A' + u'a') : C;
}
} // namespace

QStringView TrimBlanks(QStringView Text)
{
    qsizetype First = 0;
    qsizetype Last = Text.size();
    while (First < Last && Text[First].unicode() <= 32)
        ++First;
    while (Last > First && Text[Last - 1].unicode() <= 32)
        --Last;
    return Text.sliced(First, Last - First);
}

QString TrimBlanks(const QString& Text)
{
    const QStringView Trimmed = TrimBlanks(QStringView(Text));
    // Unchanged text keeps sharing its data.
    return Trimmed.size() == Text.size() ? Text : Trimmed.toString();
}

bool TLineSplitter::Next(QStringView& Line)
{
    if (AtEnd())
        return false;
    qsizetype End = FPos;
    while (End < FText.size() && FText[End] != u'\r' && FText[End] != u'\n')
        ++End;
    Line = FText.sliced(FPos, End - FPos);
    if (End + 1 < FText.size() && FText[End] == u'\r' && FText[End + 1] == u'\n')
        ++End;
    FPos = End + 1;
    return true;
}

void AppendCodePoint(QString& Text, char32_t CodePoint)
{
    QChar Units[2];
    Text.append(Units, WriteCodePoint(Units, CodePoint) - Units);
}

bool ContainsControlOrLineSeparator(QStringView Text)
{
    return std::any_of(Text.begin(), Text.end(), [](QChar C) { return IsControlOrLineSeparator(C.unicode()); });
}

QString RemoveControlsAndLineSeparators(QString Text)
{
    Text.removeIf([](QChar C) { return IsControlOrLineSeparator(C.unicode()); });
    return Text;
}

QString AsciiUpperCase(QString Text)
{
    for (QChar& C : Text)
        C = QChar(AsciiUpper(C.unicode()));
    return Text;
}

QString AsciiLowerCase(QString Text)
{
    for (QChar& C : Text)
        C = QChar(AsciiLower(C.unicode()));
    return Text;
}

bool SameText(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (AsciiUpper(A[I].unicode()) != AsciiUpper(B[I].unicode()))
            return false;
    return true;
}

bool StartsText(QStringView Prefix, QStringView Text)
{
    return Text.size() >= Prefix.size() && SameText(Text.first(Prefix.size()), Prefix);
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

QString IncludeTrailingPathDelimiterUnlessEmpty(const QString& Folder)
{
    return Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}
