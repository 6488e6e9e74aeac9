// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uIniFile.h"

#include "base/uTextFile.h"

#include <QStringList>

namespace {
bool IsBlank(QChar C)
{
    return C.unicode() <= 32;
}

// Codes 0 to 32 go from both ends, not Unicode white space: that is what the file format trims.
QStringView Trimmed(QStringView S)
{
    qsizetype Begin = 0;
    qsizetype End = S.size();
    while (Begin < End && IsBlank(S[Begin]))
        ++Begin;
    while (End > Begin && IsBlank(S[End - 1]))
        --End;
    return S.sliced(Begin, End - Begin);
}

// Names and keys match ignoring the case of A to Z only, so no locale can change a look-up.
bool SameAsciiText(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        char16_t X = A[I].unicode();
        char16_t Y = B[I].unicode();
        if (X >= u'a' && X <= u'z')
            X -= 32;
        if (Y >= u'a' && Y <= u'z')
            Y -= 32;
        if (X != Y)
            return false;
    }
    return true;
}

// Lines end at CR LF, a lone LF or a lone CR; a line break at the very end starts no new line.
std::vector<QStringView> SplitLines(QStringView Text)
{
    std::vector<QStringView> Lines;
    qsizetype Begin = 0;
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text[I];
        if (C != u'\r' && C != u'\n')
            continue;
        Lines.push_back(Text.sliced(Begin, I - Begin));
        if (C == u'\r' && I + 1 < Size && Text[I + 1] == u'\n')
            ++I;
        Begin = I + 1;
    }
    if (Begin < Size)
        Lines.push_back(Text.sliced(Begin));
    return Lines;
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

void TIniFile::LoadFromBytes(const QByteArray& Bytes)
{
    LoadFromText(DecodeText(Bytes));
}

void TIniFile::LoadFromText(const QString& Text)
{
    FSections.clear();
    const std::vector<QStringView> Raw = SplitLines(Text);
    QString Joined;
    for (size_t I = 0; I < Raw.size(); ++I) {
        QStringView Line = Raw[I];
        // A line ending in a backslash loses it and takes the next line; checked from the
        // second-to-last line upwards, so a run of such lines becomes one, built here in one pass.
        if (I + 1 < Raw.size() && Line.endsWith(u'\\')) {
            Joined.clear();
            while (I + 1 < Raw.size() && Raw[I].endsWith(u'\\')) {
                Joined += Raw[I].chopped(1);
                ++I;
            }
            Joined += Raw[I];
            Line = Joined;
        }
        Line = Trimmed(Line);
        if (Line.isEmpty() || Line.front() == u';')
            continue;
        if (Line.size() >= 2 && Line.front() == u'[' && Line.back() == u']') {
            FSections.push_back({Line.sliced(1, Line.size() - 2).toString(), {}});
            continue;
        }
        // Lines before the first section, and lines without "=" (an empty key), carry nothing.
        const qsizetype Equal = Line.indexOf(u'=');
        if (FSections.empty() || Equal < 0)
            continue;
        const QStringView Key = Trimmed(Line.first(Equal));
        if (Key.isEmpty())
            continue;
        FSections.back().Entries.push_back({Key.toString(), Trimmed(Line.sliced(Equal + 1)).toString()});
    }
}

QByteArray TIniFile::SaveToBytes() const
{
    QStringList Lines;
    for (const TSection& Section : FSections) {
        if (!Lines.isEmpty())
            Lines.append(QString());
        Lines.append(u'[' + Section.Name + u']');
        for (const TEntry& Entry : Section.Entries) {
            // A value ending in a backslash would swallow the next line on reading. One more
            // backslash and an empty line make the continuation rule give the value back exactly.
            if (Entry.Value.endsWith(u'\\')) {
                Lines.append(Entry.Key + u'=' + Entry.Value + u'\\');
                Lines.append(QString());
            } else {
                Lines.append(Entry.Key + u'=' + Entry.Value);
            }
        }
    }
    return EncodeLines(Lines);
}

const TIniFile::TEntry* TIniFile::FindEntry(QStringView Section, QStringView Key) const
{
    if (Key.isEmpty() || Key.front() == u';')
        return nullptr;
    for (const TSection& S : FSections) {
        if (!SameAsciiText(S.Name, Section))
            continue;
        // Only the first section of that name is searched.
        for (const TEntry& Entry : S.Entries)
            if (SameAsciiText(Entry.Key, Key))
                return &Entry;
        return nullptr;
    }
    return nullptr;
}

QString TIniFile::ReadString(QStringView Section, QStringView Key, const QString& Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    return Entry ? Entry->Value : Default;
}

qint32 TIniFile::ReadInteger(QStringView Section, QStringView Key, qint32 Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    qint32 Value;
    if (Entry && TryStrToInt32(Entry->Value, Value))
        return Value;
    return Default;
}

bool TIniFile::ReadBool(QStringView Section, QStringView Key, bool Default) const
{
    const TEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Value.isEmpty())
        return Default;
    return Entry->Value.front() == u'1';
}

void TIniFile::WriteString(QStringView Section, QStringView Key, const QString& Value)
{
    auto It = std::find_if(FSections.begin(), FSections.end(),
                           [Section](const TSection& S) { return SameAsciiText(S.Name, Section); });
    if (It == FSections.end()) {
        FSections.push_back({Section.toString(), {}});
        It = std::prev(FSections.end());
    }
    for (TEntry& Entry : It->Entries) {
        if (SameAsciiText(Entry.Key, Key)) {
            Entry.Value = Value;
            return;
        }
    }
    It->Entries.push_back({Key.toString(), Value});
}

void TIniFile::WriteInteger(QStringView Section, QStringView Key, qint32 Value)
{
    WriteString(Section, Key, QString::number(Value));
}

void TIniFile::WriteBool(QStringView Section, QStringView Key, bool Value)
{
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}
