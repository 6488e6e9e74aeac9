// SPDX-License-Identifier: GPL-3.0-or-later
// A breach list from arbitrary bytes: every look-up ends in a count or in a refusal, never a crash
// or a read past the file; on a list that is well formed and ordered, each line's hash is found
// with its count and the hash just above it is not.
#include "FuzzSupport.h"
#include "base/uError.h"
#include "generator/uBreachList.h"

#include <cstdint>

namespace {
struct TReferenceLine
{
    QByteArray Hash;
    qint64 Count;
};

// The lines of a well-formed ordered list; false for anything else.
bool ReferenceLines(const QByteArray& Bytes, QList<TReferenceLine>& Lines)
{
    QList<QByteArray> Parts = Bytes.split('\n');
    if (Bytes.endsWith('\n'))
        Parts.removeLast();
    for (QByteArray Line : Parts) {
        if (Line.endsWith('\r'))
            Line.chop(1);
        const qsizetype Digits = Line.size() - 41;
        if (Line.size() < 42 || Line[40] != ':' || Digits > 18) {
            Lines.clear();
            return false;
        }
        for (qsizetype I = 0; I < Line.size(); ++I) {
            const char Ch = Line[I];
            const bool Hex = (Ch >= '0' && Ch <= '9') || (Ch >= 'A' && Ch <= 'F');
            if (I < 40 ? !Hex : I > 40 && (Ch < '0' || Ch > '9')) {
                Lines.clear();
                return false;
            }
        }
        if (!Lines.isEmpty() && !(Lines.last().Hash < Line.left(40))) {
            Lines.clear();
            return false;
        }
        Lines.append({Line.left(40), Line.mid(41).toLongLong()});
    }
    return !Lines.isEmpty();
}

QByteArray Above(QByteArray Hash)
{
    for (qsizetype I = Hash.size() - 1; I >= 0; --I) {
        if (Hash[I] == 'F') {
            Hash[I] = '0';
            continue;
        }
        Hash[I] = Hash[I] == '9' ? 'A' : char(Hash[I] + 1);
        break;
    }
    return Hash;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    const QString FileName = WriteFuzzFile(QStringLiteral("pwned.txt"), Bytes.constData(), Size);
    QList<TReferenceLine> Lines;
    const bool WellFormed = ReferenceLines(Bytes, Lines);
    try {
        TBreachList List(FileName);
        List.TimesSeenHash(QByteArray(40, '7'));
        for (qsizetype I = 0; I < Lines.size(); ++I) {
            FuzzCheck(List.TimesSeenHash(Lines[I].Hash) == Lines[I].Count,
                      "a line of a well-formed list is found with its count");
            const QByteArray Absent = Above(Lines[I].Hash);
            const bool Listed = I + 1 < Lines.size() && Lines[I + 1].Hash == Absent;
            if (Lines[I].Hash != QByteArray(40, 'F') && !Listed)
                FuzzCheck(List.TimesSeenHash(Absent) == 0, "a hash the list lacks is not found");
        }
    } catch (const EVornakError&) {
        FuzzCheck(!WellFormed, "a well-formed list is never refused");
    }
    return 0;
}
