// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uIniFile.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

namespace {
// A name or value as it can stand on one line of the file: every line break dropped, so no
// pasted text can end its line early or add a line of its own. Reading trims blanks at both
// ends, so what a dropped break leaves there goes too, and the file reads back as written.
QString OneLine(QStringView Text)
{
    const QString Line = RemoveLineBreaks(Text.toString());
    return Line.size() == Text.size() ? Line : TrimBlanks(Line);
}

// What one line of the file holds, as parts of it.
struct TLineContent
{
    enum TKind
    {
        Nothing,
        Header,
        Entry
    };
    TKind Kind = Nothing;
    // The section name of a header, or the key of an entry.
    QStringView Name;
    QStringView Value;
};

// The reading rules of one line: blanks trimmed, comments and lines without a key carry nothing.
TLineContent ReadLineContent(QStringView Line)
{
    const QStringView Trim = TrimBlanks(Line);
    if (Trim.isEmpty() || Trim.front() == u';')
        return {};
    if (Trim.size() >= 2 && Trim.front() == u'[' && Trim.back() == u']')
        return {TLineContent::Header, Trim.sliced(1, Trim.size() - 2), {}};
    const qsizetype Equal = Trim.indexOf(u'=');
    if (Equal < 0)
        return {};
    const QStringView Key = TrimBlanks(Trim.first(Equal));
    if (Key.isEmpty())
        return {};
    return {TLineContent::Entry, Key, TrimBlanks(Trim.sliced(Equal + 1))};
}

int DigitValue(QChar C)
{
    const char16_t U = C.unicode();
    if (U >= u'0' && U <= u'9')
        return U - u'0';
    if (U >= u'a' && U <= u'z')
        return U - u'a' + 10;
    if (U >= u'A' && U <= u'Z')
        return U - u'A' + 10;
    return 99;
}
} // namespace

namespace {
// Nothing at the name, or a link to nothing (which a save makes): the file is missing. A name
// that cannot be looked up, a link that leads round in a loop above all, is not missing: Reason
// says why it cannot be read.
bool IsMissing(const QString& FileName, QString& Reason)
{
#ifdef Q_OS_UNIX
    struct stat Status;
    if (stat(QFile::encodeName(FileName).constData(), &Status) == 0)
        return false;
    if (errno == ENOENT || errno == ENOTDIR)
        return true;
    Reason = qt_error_string(errno);
    return false;
#else
    Q_UNUSED(Reason);
    return !QFileInfo::exists(FileName);
#endif
}
} // namespace

bool TryStrToInt32(QStringView Text, qint32& Value)
{
    qsizetype I = 0;
    const qsizetype Size = Text.size();
    while (I < Size && (Text[I] == u' ' || Text[I] == u'\t'))
        ++I;
    bool Negative = false;
    if (I < Size && (Text[I] == u'+' || Text[I] == u'-')) {
        Negative = Text[I] == u'-';
        ++I;
    }
    int Base = 10;
    if (I < Size) {
        const QChar C = Text[I];
        if (C == u'$' || C == u'x' || C == u'X') {
            Base = 16;
            ++I;
        } else if (C == u'&') {
            Base = 8;
            ++I;
        } else if (C == u'%') {
            Base = 2;
            ++I;
        } else if (C == u'0' && I + 1 < Size && (Text[I + 1] == u'x' || Text[I + 1] == u'X')) {
            Base = 16;
            I += 2;
        }
    }
    if (I >= Size)
        return false;
    // Decimal must stay within the signed range; the other bases may use all 32 bits as a pattern.
    const quint64 Limit = Base == 10 ? (Negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    quint64 Magnitude = 0;
    for (; I < Size; ++I) {
        const int Digit = DigitValue(Text[I]);
        if (Digit >= Base)
            return false;
        Magnitude = Magnitude * quint64(Base) + quint64(Digit);
        if (Magnitude > Limit)
            return false;
    }
    const auto Pattern = static_cast<quint32>(Magnitude);
    Value = static_cast<qint32>(Negative ? 0u - Pattern : Pattern);
    return true;
}

bool ReadIniFile(const QString& FileName, QByteArray& Bytes, const TResourceString& CannotRead)
{
    QString Reason;
    if (IsMissing(FileName, Reason))
        return false;
    if (!Reason.isEmpty() || !ReadFileBytes(FileName, Bytes, &Reason))
        throw EVornakError(FormatMessage(CannotRead.Text(), {QDir::toNativeSeparators(FileName), Reason}));
    return true;
}

void TIniFile::Clear()
{
    FText.clear();
    FExtra.clear();
    FSections.clear();
    FEntries.clear();
}

QStringView TIniFile::View(TSpan Span) const
{
    if (Span.Pos < FText.size())
        return QStringView(FText).sliced(Span.Pos, Span.Length);
    return QStringView(FExtra).sliced(Span.Pos - FText.size(), Span.Length);
}

TIniFile::TSpan TIniFile::Store(QStringView Text)
{
    const TSpan Span{FText.size() + FExtra.size(), Text.size()};
    FExtra += Text;
    return Span;
}

void TIniFile::LoadFromBytes(const QByteArray& Bytes)
{
    LoadFromText(DecodeText(Bytes));
}

void TIniFile::LoadFromText(const QString& Text)
{
    Clear();
    FText = Text;
    const QStringView All(FText);
    TLineSplitter Lines(All);
    QStringView Line;
    while (Lines.Next(Line)) {
        // A line ending in a backslash loses it and takes the next line; checked from the
        // second-to-last line upwards, so a run of such lines becomes one, built here in one pass.
        if (!Line.endsWith(u'\\') || Lines.AtEnd()) {
            ParseLine(Line, Line.data() - All.data());
            continue;
        }
        const qsizetype Joined = FExtra.size();
        do {
            FExtra += Line.chopped(1);
            Lines.Next(Line);
        } while (Line.endsWith(u'\\') && !Lines.AtEnd());
        FExtra += Line;
        ParseLine(QStringView(FExtra).sliced(Joined), FText.size() + Joined);
    }
}

void TIniFile::ParseLine(QStringView Line, qsizetype Pos)
{
    const TLineContent Content = ReadLineContent(Line);
    const auto SpanOf = [&](QStringView Part) { return TSpan{Pos + (Part.data() - Line.data()), Part.size()}; };
    if (Content.Kind == TLineContent::Header) {
        FSections.push_back({SpanOf(Content.Name), FEntries.size()});
        return;
    }
    // Lines before the first section carry nothing.
    if (Content.Kind != TLineContent::Entry || FSections.empty())
        return;
    FEntries.push_back({SpanOf(Content.Name), SpanOf(Content.Value)});
    FSections.back().End = FEntries.size();
}

QByteArray TIniFile::SaveToBytes() const
{
    QStringList Lines;
    for (size_t S = 0; S < FSections.size(); ++S) {
        if (S > 0)
            Lines.append(QString());
        Lines.append(u'[' + OneLine(View(FSections[S].Name)) + u']');
        for (size_t E = Begin(S); E < FSections[S].End; ++E) {
            const QString Key = OneLine(View(FEntries[E].Key));
            const QString Value = OneLine(View(FEntries[E].Value));
            const QString Line = Key + u'=' + Value;
            // A key that lost its line breaks may read back as no entry at all (nothing left of
            // it, a comment, with its value a section header): such an entry is left out, so
            // what is written always reads back to the same document.
            const TLineContent Back = ReadLineContent(Line);
            if (Back.Kind != TLineContent::Entry || Back.Name != Key)
                continue;
            // A value ending in a backslash would swallow the next line on reading. One more
            // backslash and an empty line make the continuation rule give the value back exactly.
            if (Value.endsWith(u'\\')) {
                Lines.append(Line + u'\\');
                Lines.append(QString());
            } else {
                Lines.append(Line);
            }
        }
    }
    return EncodeLines(Lines);
}

size_t TIniFile::FindSection(QStringView Name) const
{
    for (size_t S = 0; S < FSections.size(); ++S)
        if (SameText(View(FSections[S].Name), Name))
            return S;
    return FSections.size();
}

const TIniFile::TEntry* TIniFile::FindEntry(QStringView Section, QStringView Key) const
{
    if (Key.isEmpty() || Key.front() == u';')
        return nullptr;
    // Only the first section of that name is searched.
    const size_t S = FindSection(Section);
    if (S == FSections.size())
        return nullptr;
    for (size_t E = Begin(S); E < FSections[S].End; ++E)
        if (SameText(View(FEntries[E].Key), Key))
            return &FEntries[E];
    return nullptr;
}

QStringList TIniFile::Sections() const
{
    QStringList Names;
    for (const TSection& Section : FSections)
        Names.append(View(Section.Name).toString());
    return Names;
}

QStringList TIniFile::Keys(QStringView Section) const
{
    QStringList Names;
    const size_t S = FindSection(Section);
    if (S == FSections.size())
        return Names;
    for (size_t E = Begin(S); E < FSections[S].End; ++E)
        Names.append(View(FEntries[E].Key).toString());
    return Names;
}

QString TIniFile::ReadString(QStringView Section, QStringView Key, const QString& Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    return Entry ? View(Entry->Value).toString() : Default;
}

qint32 TIniFile::ReadInteger(QStringView Section, QStringView Key, qint32 Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    qint32 Value;
    if (Entry && TryStrToInt32(View(Entry->Value), Value))
        return Value;
    return Default;
}

bool TIniFile::ReadBool(QStringView Section, QStringView Key, bool Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Value.Length == 0)
        return Default;
    return View(Entry->Value).front() == u'1';
}

void TIniFile::WriteString(QStringView Section, QStringView Key, const QString& Value)
{
    size_t S = FindSection(Section);
    if (S == FSections.size())
        FSections.push_back({Store(Section), FEntries.size()});
    for (size_t E = Begin(S); E < FSections[S].End; ++E) {
        if (SameText(View(FEntries[E].Key), Key)) {
            FEntries[E].Value = Store(Value);
            return;
        }
    }
    const TSpan KeySpan = Store(Key);
    FEntries.insert(FEntries.begin() + qsizetype(FSections[S].End), {KeySpan, Store(Value)});
    for (size_t Later = S; Later < FSections.size(); ++Later)
        ++FSections[Later].End;
}
void TIniFile::WriteInteger(QStringView Section, QStringView Key, qint32 Value)
{
    WriteString(Section, Key, QString::number(Value));
}

void TIniFile::WriteBool(QStringView Section, QStringView Key, bool Value)
{
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}
