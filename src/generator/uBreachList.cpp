// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uBreachList.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"

#include <QCryptographicHash>

#include <algorithm>
#include <limits>

namespace {
TResourceString sCannotOpenBreachList("ubreachlist.scannotopenbreachlist", "The breach list \"%s\" cannot be read: %s");
TResourceString sBreachListEmpty("ubreachlist.sbreachlistempty", "The breach list \"%s\" is empty.");
TResourceString sBreachListMalformed("ubreachlist.sbreachlistmalformed",
                                     "Line %s of the breach list \"%s\" is not a line HASH:COUNT (a SHA-1 in 40 "
                                     "upper-case hexadecimal digits, a colon and a number).");
TResourceString sBreachListUnordered("ubreachlist.sbreachlistunordered",
                                     "Line %s of the breach list \"%s\" is out of order: the list must be ordered "
                                     "by hash.");

constexpr qsizetype HashSize = 40;
// A published line is about 50 bytes: one read of this size holds a whole line wherever it starts.
constexpr qint64 ReadSize = 512;
// A range this small is read at once and scanned; a larger one is halved.
constexpr qint64 ScanSize = 4096;

bool IsUpperHex(char Ch)
{
    return (Ch >= '0' && Ch <= '9') || (Ch >= 'A' && Ch <= 'F');
}

// Between Low and High, where an empty bound is no bound.
bool InOrder(const QByteArray& Low, const QByteArray& Hash, const QByteArray& High)
{
    return (Low.isEmpty() || Low < Hash) && (High.isEmpty() || Hash < High);
}
} // namespace

TBreachList::TBreachList(const QString& FileName) : FFileName(FileName), FFile(FileName)
{
    if (!FFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw EVornakError(FormatMessage(sCannotOpenBreachList.Text(), {FileName, FFile.errorString()}));
    FSize = FFile.size();
    if (FSize == 0)
        throw EVornakError(FormatMessage(sBreachListEmpty.Text(), {FileName}));
    // A file of another kind is refused before the first answer.
    ParseLine(Read(0, ReadSize), 0, 0);
}

qint64 TBreachList::TimesSeen(const QString& Password)
{
    const QByteArray Bytes = Password.toUtf8();
    // The hash is as good as the password to whoever can search the list, so neither outlives the look-up.
    const QByteArray Digest = QCryptographicHash::hash(Bytes, QCryptographicHash::Sha1);
    const QByteArray Hash = Digest.toHex().toUpper();
    WipeInPlace(Bytes);
    WipeInPlace(Digest);
    const qint64 Count = TimesSeenHash(Hash);
    WipeInPlace(Hash);
    return Count;
}

qint64 TBreachList::TimesSeenHash(const QByteArray& Hash)
{
    // The line sought, if the list holds it, starts in [Low, High): Low is where a line starts, High
    // where one starts or the end. LowHash and HighHash are the hashes of the lines that end at Low
    // and start at High, which every line between must lie between.
    qint64 Low = 0;
    qint64 High = FSize;
    QByteArray LowHash;
    QByteArray HighHash;
    while (High - Low > ScanSize) {
        // The middle is more than a read before High, so the line found starts before High.
        qint64 Start = 0;
        const TLine Line = LineFrom(Low + (High - Low) / 2, Start);
        if (!InOrder(LowHash, Line.Hash, HighHash))
            FailAt(Start, true);
        const int Order = Line.Hash.compare(Hash);
        if (Order == 0)
            return Line.Count;
        if (Order < 0) {
            Low = Line.End;
            LowHash = Line.Hash;
        } else {
            High = Start;
            HighHash = Line.Hash;
        }
    }
    const QByteArray Chunk = Read(Low, High - Low);
    for (qsizetype At = 0; At < Chunk.size();) {
        const TLine Line = ParseLine(Chunk, At, Low + At);
        if (!InOrder(LowHash, Line.Hash, HighHash))
            FailAt(Low + At, true);
        if (Line.Hash == Hash)
            return Line.Count;
        LowHash = Line.Hash;
        At = qsizetype(Line.End - Low);
    }
    return 0;
}

TBreachList::TLine TBreachList::ParseLine(const QByteArray& Chunk, qsizetype From, qint64 Start) const
{
    const qsizetype Break = Chunk.indexOf('\n', From);
    // Only the file's last line may end without a line break.
    if (Break < 0 && Start + (Chunk.size() - From) < FSize)
        FailAt(Start, false);
    const qsizetype End = Break < 0 ? Chunk.size() : Break + 1;
    qsizetype TextEnd = Break < 0 ? Chunk.size() : Break;
    if (TextEnd > From && Chunk[TextEnd - 1] == '\r')
        --TextEnd;
    const qsizetype Digits = TextEnd - From - HashSize - 1;
    if (Digits < 1 || Digits > 18 || Chunk[From + HashSize] != ':' ||
        !std::all_of(Chunk.begin() + From, Chunk.begin() + From + HashSize, IsUpperHex))
        FailAt(Start, false);
    TLine Line;
    for (qsizetype I = From + HashSize + 1; I < TextEnd; ++I) {
        if (Chunk[I] < '0' || Chunk[I] > '9')
            FailAt(Start, false);
        Line.Count = Line.Count * 10 + (Chunk[I] - '0');
    }
    Line.Hash = Chunk.mid(From, HashSize);
    Line.End = Start + (End - From);
    return Line;
}

TBreachList::TLine TBreachList::LineFrom(qint64 Offset, qint64& Start)
{
    // The line break before the first line that starts at Offset or after it.
    const qsizetype Break = Read(Offset - 1, ReadSize).indexOf('\n');
    if (Break < 0)
        FailAt(Offset, false);
    Start = Offset + Break;
    return ParseLine(Read(Start, ReadSize), 0, Start);
}

QByteArray TBreachList::Read(qint64 Offset, qint64 Size)
{
    QByteArray Bytes;
    if (!FFile.seek(Offset) || (Bytes = FFile.read(std::min(Size, FSize - Offset))).isNull())
        throw EVornakError(FormatMessage(sCannotOpenBreachList.Text(), {FFileName, FFile.errorString()}));
    return Bytes;
}

void TBreachList::FailAt(qint64 Offset, bool Unordered) const
{
    // The line's number costs a read of everything before it, which only a refused file pays.
    QFile File(FFileName);
    qint64 Number = 1;
    if (File.open(QIODevice::ReadOnly)) {
        for (qint64 Done = 0; Done < Offset;) {
            const QByteArray Piece = File.read(std::min<qint64>(Offset - Done, 1 << 20));
            if (Piece.isEmpty())
                break;
            Number += Piece.count('\n');
            Done += Piece.size();
        }
    }
    const TResourceString& Message = Unordered ? sBreachListUnordered : sBreachListMalformed;
    throw EVornakError(FormatMessage(Message.Text(), {QString::number(Number), FFileName}));
}
