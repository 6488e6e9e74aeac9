// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextUtils.h"

#include <QDir>

#include <algorithm>

namespace {
// Only the 26 ASCII letters move, by the fixed distance between the cases: u'q' becomes u'Q',
// while u'é', digits and surrogate halves come back unchanged. One unit in gives one unit out, so
// callers can fold text unit by unit without changing its length.
char16_t AsciiUpper(char16_t C)
{
    return C >= u'a' && C <= u'z' ? char16_t(C - u'a' + u'A') : C;
}

char16_t AsciiLower(char16_t C)
{
    return C >= u'A' && C <= u'Z' ? char16_t(C - u'A' + u'a') : C;
}

// Keep judges whole code points, but the copy is made in UTF-16 units: a surrogate pair is kept or
// dropped as two units, never split. The loop has no increment because ReadCodePoint moves At
// itself.
template <typename TKeep> QString KeepCodePoints(QStringView Text, TKeep Keep)
{
    QString Kept;
    Kept.reserve(Text.size());
    for (qsizetype At = 0; At < Text.size();) {
        const qsizetype Start = At;
        if (Keep(ReadCodePoint(Text, At)))
            Kept.append(Text.sliced(Start, At - Start));
    }
    return Kept;
}
} // namespace

// The result is a view into the caller's characters, so it must not outlive them. For text that is
// all blanks, First runs up to Last and the view is empty; the First < Last tests keep both loops
// inside the text.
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
    // The line is cut before End may step onto the LF of a CR LF, so it never contains the CR. For
    // "a\r\nb", End is 1, the line is "a", End moves to 2 and the next call starts at 3.
    Line = FText.sliced(FPos, End - FPos);
    if (End + 1 < FText.size() && FText[End] == u'\r' && FText[End + 1] == u'\n')
        ++End;
    // When the last line has no line end, this sets FPos to one past the size, which is why AtEnd
    // tests with >= and not ==.
    FPos = End + 1;
    return true;
}

void AppendCodePoint(QString& Text, char32_t CodePoint)
{
    QChar Units[2];
    Text.append(Units, WriteCodePoint(Units, CodePoint) - Units);
}

// Breaks are dropped, not replaced by a space, so "a\r\nb" becomes "ab".
QString RemoveLineBreaks(QString Text)
{
    // Every line break is a single UTF-16 unit.
    Text.removeIf([](QChar C) { return IsLineBreak(C.unicode()); });
    return Text;
}

QString EscapeControls(QStringView Text)
{
    QString Escaped;
    Escaped.reserve(Text.size());
    for (const QChar Ch : Text) {
        const char16_t Code = Ch.unicode();
        // Every escaped code is below 0xA0, so two hex digits are enough: ESC (0x1B) becomes \x1B.
        if ((Code < 0x20 && Code != u'\n') || (Code >= 0x7F && Code < 0xA0)) {
            static const char Hex[] = "0123456789ABCDEF";
            Escaped += QLatin1String("\\x");
            Escaped += QLatin1Char(Hex[Code >> 4]);
            Escaped += QLatin1Char(Hex[Code & 0xF]);
        } else {
            Escaped += Ch;
        }
    }
    return Escaped;
}

namespace {
// Code points that show nothing, though their category may call them letters, marks or symbols:
// Unicode's default-ignorable ones (DerivedCoreProperties.txt: the Hangul fillers, the combining
// grapheme joiner, the variation selectors, the Mongolian ones, the tags, and the format
// characters among them) and the blank braille pattern.
struct TCodePointRange
{
    char32_t First;
    char32_t Last;
};
// Both ends of a range are included, so a single code point is written with First equal to Last.
constexpr TCodePointRange Invisible[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};
} // namespace

bool IsDrawable(char32_t CodePoint)
{
    // Printable ASCII first: nearly every character a generator sees.
    if (CodePoint >= 0x20 && CodePoint < 0x7F)
        return true;
    switch (QChar::category(CodePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    // Every space but U+0020: the no-break and typographic spaces look like it and are not it.
    case QChar::Separator_Space:
        return false;
    default:
        // U+FFFD has to be named here because its category is a symbol, which the switch lets
        // through.
        return CodePoint != QChar::ReplacementCharacter &&
               std::none_of(std::begin(Invisible), std::end(Invisible), [CodePoint](const TCodePointRange& Range) {
                   return CodePoint >= Range.First && CodePoint <= Range.Last;
               });
    }
}

// Stops at the first code point that fails; empty text counts as drawable.
bool IsDrawableText(QStringView Text)
{
    for (qsizetype At = 0; At < Text.size();)
        if (!IsDrawable(ReadCodePoint(Text, At)))
            return false;
    return true;
}

QString DrawableText(QStringView Text)
{
    return KeepCodePoints(Text, IsDrawable);
}

QString DrawableDelimiter(QStringView Text)
{
    // Tab needs its own test, since IsDrawable rejects it as a control.
    return KeepCodePoints(Text, [](char32_t CodePoint) { return CodePoint == u'\t' || IsDrawable(CodePoint); });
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

// Comparing sizes first is sound because the folding keeps lengths, and it keeps B[I] in range.
bool SameText(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (AsciiUpper(A[I].unicode()) != AsciiUpper(B[I].unicode()))
            return false;
    return true;
}

// The size test must come first, as Text.first needs at least that many units. An empty Prefix
// matches any Text.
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

// An empty Path yields the separator alone.
QString IncludeTrailingPathDelimiter(const QString& Path)
{
    return EndsWithPathDelimiter(Path) ? Path : Path + QDir::separator();
}

QString IncludeTrailingPathDelimiterUnlessEmpty(const QString& Folder)
{
    return Folder.isEmpty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}
