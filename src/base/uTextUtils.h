// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by every layer: trimming of blanks and control characters, lines,
// code points, case folding of the ASCII letters, and path delimiters ("\" and "/" both count;
// appending uses the platform's).
#pragma once

#include <QString>
#include <QStringView>

// Text without its leading and trailing characters of code 32 and below (space and controls).
QStringView TrimBlanks(QStringView Text);
QString TrimBlanks(const QString& Text);

// The lines of a text, one at a time: CR LF, a lone LF and a lone CR each end a line, and a line
// end at the very end starts no further line (an empty text has no lines).
class TLineSplitter
{
public:
    explicit TLineSplitter(QStringView Text) : FText(Text) {}
    // The next line without its line end; false when there is none left.
    bool Next(QStringView& Line);
    bool AtEnd() const { return FPos >= FText.size(); }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

// Code points of UTF-16 text: a surrogate pair is one, a lone surrogate counts as one of its own.
// Inline, because the list tools and the generators walk millions of characters with them.
// The offset just after the code point that begins at At.
inline qsizetype CodePointEnd(QStringView Text, qsizetype At)
{
    if (Text[At].isHighSurrogate() && At + 1 < Text.size() && Text[At + 1].isLowSurrogate())
        return At + 2;
    return At + 1;
}

// The code point that begins at At; At moves past it.
inline char32_t ReadCodePoint(QStringView Text, qsizetype& At)
{
    const qsizetype End = CodePointEnd(Text, At);
    const char32_t CodePoint =
        End - At == 2 ? QChar::surrogateToUcs4(Text[At], Text[At + 1]) : char32_t(Text[At].unicode());
    At = End;
    return CodePoint;
}

// Writes CodePoint as one or two UTF-16 units at Out; returns the position after them.
inline QChar* WriteCodePoint(QChar* Out, char32_t CodePoint)
{
    if (QChar::requiresSurrogates(CodePoint)) {
        *Out++ = QChar(QChar::highSurrogate(CodePoint));
        *Out++ = QChar(QChar::lowSurrogate(CodePoint));
    } else {
        *Out++ = QChar(char16_t(CodePoint));
    }
    return Out;
}

void AppendCodePoint(QString& Text, char32_t CodePoint);

// What ends a line for Unicode, so for editors and other readers too: LF, VT, FF, CR, NEL and the
// line and paragraph separators.
constexpr bool IsLineBreak(char32_t CodePoint)
{
    return (CodePoint >= 0x0A && CodePoint <= 0x0D) || CodePoint == 0x85 || CodePoint == 0x2028 || CodePoint == 0x2029;
}
QString RemoveLineBreaks(QString Text);

// Text with each control character (C0 but LF, DEL and C1) written as \xHH: a value from a file
// or the command line echoed in a message can then neither move the cursor, colour or retitle
// the terminal, nor hide what follows it.
QString EscapeControls(QStringView Text);

// The one rule for what a password may hold: a character that shows and can be typed. Never drawn
// are the controls (C0, DEL and C1), the line and paragraph separators, every space but U+0020,
// the format characters (zero-width spaces and joiners, the direction marks and overrides that
// show a password reversed, the soft hyphen, the byte-order mark), the other default-ignorable
// code points (the Hangul fillers, variation selectors, the combining grapheme joiner), the blank
// braille pattern, private use, U+FFFD (what broken input decodes to), unassigned code points and
// surrogates. The generators, the word lists and the templates all filter by it, so the
// strength figure counts the very characters that can be drawn.
bool IsDrawable(char32_t CodePoint);
// Whether every code point of Text is drawable; a lone surrogate is not.
bool IsDrawableText(QStringView Text);
// Text without the code points that are not drawable; a surrogate pair stays whole.
QString DrawableText(QStringView Text);
// The same for the word delimiter, which may also hold Tab: a deliberate separator between words
// that keeps the password on one line.
QString DrawableDelimiter(QStringView Text);

// Case folding of A to Z only: names, codes and keys are compared this way, so that no locale
// rule (a Turkish dotless i, a German sharp s) changes what matches.
QString AsciiUpperCase(QString Text);
QString AsciiLowerCase(QString Text);
bool SameText(QStringView A, QStringView B);
bool StartsText(QStringView Prefix, QStringView Text);

bool IsPathDelimiter(QChar C);
bool EndsWithPathDelimiter(const QString& Path);
// Path followed by the platform's separator, unless it already ends in a delimiter.
QString IncludeTrailingPathDelimiter(const QString& Path);
// The same for a folder that may be missing: empty stays empty (no folder, not the root).
QString IncludeTrailingPathDelimiterUnlessEmpty(const QString& Folder);
