// SPDX-License-Identifier: GPL-3.0-or-later
// The breach list's binary search on small lists in the published form: every line found with its
// count, every hash between and around them not found, at every size the search halves through;
// files that are not the list, or not in its order, refused with the number of the line at fault.
#include "generator/uBreachList.h"

#include "base/uError.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes breach lists to a temporary folder and holds the answers of TBreachList against the
// entries they were written from. Entries makes the sorted pairs of hash and count, ListText turns
// them into text with a chosen line end, TListFile puts that text on disk, and the reader is
// opened by file name. For refusals a test damages one line or the order, and FirstRefusal turns
// the error thrown into a message to compare. A TListFile has to stay alive as long as its file is
// read.
struct TEntry
{
    QByteArray Hash;
    qint64 Count;
};

QByteArray Sha1(const QByteArray& Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha1).toHex().toUpper();
}

// Count hashes of made-up passwords, ordered, every one seen a different number of times.
QList<TEntry> Entries(int Count)
{
    // The count I * 7919 + 1 is at least 1 (1, 7920, 15839 and so on), so a listed hash cannot be
    // confused with the 0 that stands for not found.
    QList<TEntry> List;
    for (int I = 0; I < Count; ++I)
        List.append({Sha1("entry " + QByteArray::number(I)), qint64(I) * 7919 + 1});
    // In upper-case hex the digits sort below the letters as bytes, so comparing the texts orders
    // the hashes as numbers.
    std::sort(List.begin(), List.end(), [](const TEntry& A, const TEntry& B) { return A.Hash < B.Hash; });
    return List;
}

QByteArray ListText(const QList<TEntry>& List, const QByteArray& LineEnd, bool LastLineEnd = true)
{
    QByteArray Text;
    for (const TEntry& Entry : List)
        Text += Entry.Hash + ':' + QByteArray::number(Entry.Count) + LineEnd;
    // Removes the whole line end, two bytes for CR LF. An empty list has no line end to remove.
    if (!LastLineEnd && !Text.isEmpty())
        Text.chop(LineEnd.size());
    return Text;
}

// The hash one below or above Hash (as 160-bit numbers), in the same form.
QByteArray Neighbour(const QByteArray& Hash, int Step)
{
    QByteArray Bytes = QByteArray::fromHex(Hash);
    // Works from the last byte up and carries: with Step -1 a last byte of 00 gives -1, is stored
    // as FF and the byte before it is lowered too; with Step 1 an FF gives 256, is stored as 00
    // and carries. A value from 0 to 255 ends the loop.
    for (qsizetype I = Bytes.size() - 1; I >= 0; --I) {
        const int Value = quint8(Bytes[I]) + Step;
        Bytes[I] = char(quint8(Value));
        if (Value >= 0 && Value <= 255)
            break;
    }
    return Bytes.toHex().toUpper();
}

// Owns a temporary folder with one list file in it. The folder is removed with the object, so
// declare it before the reader that uses it.
class TListFile
{
public:
    explicit TListFile(const QByteArray& Text)
    {
        // FDir is a member and so exists before this body runs. File is closed when the
        // constructor ends, which puts the text on disk before a reader opens it.
        QFile File(FileName());
        if (File.open(QIODevice::WriteOnly))
            File.write(Text);
    }
    QString FileName() const { return FDir.filePath(QStringLiteral("pwned-passwords-sha1-ordered-by-hash.txt")); }

private:
    QTemporaryDir FDir;
};

// Where the first line that starts at Offset or after it starts.
qsizetype FirstLineAfter(const QByteArray& Text, qsizetype Offset)
{
    // Searching from Offset - 1 lets an Offset that is already a line start return itself: in
    // "ab\ncd" Offset 3 finds the break at 2 and gives 3. Offset must be at least 1, as a negative
    // start counts from the end; without a further break the result is 0.
    return Text.indexOf('\n', Offset - 1) + 1;
}

// The message of the first look-up of Hashes that throws, or empty.
QString FirstRefusal(const QString& FileName, const QList<QByteArray>& Hashes)
{
    try {
        // Opened inside the try block, so a list refused on opening and one refused during a
        // look-up both end as a message.
        TBreachList List(FileName);
        for (const QByteArray& Hash : Hashes)
            List.TimesSeenHash(Hash);
    } catch (const EVornakError& Error) {
        return Error.Message();
    }
    return QString();
}
} // namespace

class tst_uBreachList : public QObject
{
    Q_OBJECT
private slots:
    void EveryLineFoundAndNothingElse_data()
    {
        QTest::addColumn<int>("Lines");
        QTest::addColumn<QByteArray>("LineEnd");
        QTest::addColumn<bool>("LastLineEnd");
        // One line; a list read at once; lists the search halves once and many times.
        for (const int Lines : {1, 2, 70, 90, 3000}) {
            QTest::addRow("%d lines, CR LF", Lines) << Lines << QByteArray("\r\n") << true;
            QTest::addRow("%d lines, LF, the last without", Lines) << Lines << QByteArray("\n") << false;
        }
    }
    void EveryLineFoundAndNothingElse()
    {
        QFETCH(int, Lines);
        QFETCH(QByteArray, LineEnd);
        QFETCH(bool, LastLineEnd);
        const QList<TEntry> List = Entries(Lines);
        const TListFile File(ListText(List, LineEnd, LastLineEnd));
        TBreachList Breaches(File.FileName());
        for (const TEntry& Entry : List) {
            QCOMPARE(Breaches.TimesSeenHash(Entry.Hash), Entry.Count);
            // A neighbour differs from a listed hash by one in 160 bits, so a search that settles
            // for the nearest line would be caught here.
            QCOMPARE(Breaches.TimesSeenHash(Neighbour(Entry.Hash, -1)), 0);
            QCOMPARE(Breaches.TimesSeenHash(Neighbour(Entry.Hash, 1)), 0);
        }
        // The lowest and the highest possible hash lie before the first line and behind the last,
        // which takes the search to both ends of the file.
        QCOMPARE(Breaches.TimesSeenHash(QByteArray(40, '0')), 0);
        QCOMPARE(Breaches.TimesSeenHash(QByteArray(40, 'F')), 0);
    }

    void Password_ItsSha1OfUtf8()
    {
        QList<TEntry> List = Entries(500);
        // SHA-1 of "password", and of "pässwort" in UTF-8.
        List.append({"5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8", 3861493});
        List.append({Sha1(QStringLiteral("pässwort").toUtf8()), 12});
        // The two passwords were appended behind the sorted entries, so the list has to be ordered
        // again before it is written.
        std::sort(List.begin(), List.end(), [](const TEntry& A, const TEntry& B) { return A.Hash < B.Hash; });
        const TListFile File(ListText(List, "\r\n"));
        TBreachList Breaches(File.FileName());
        QCOMPARE(Breaches.TimesSeen(QStringLiteral("password")), 3861493);
        QCOMPARE(Breaches.TimesSeen(QStringLiteral("pässwort")), 12);
        // A capital P gives another hash, which is not in the list.
        QCOMPARE(Breaches.TimesSeen(QStringLiteral("Password")), 0);
    }

    void Refused_WithTheLineAtFault_data()
    {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<QString>("Message");
        const QList<TEntry> List = Entries(3000);
        const QByteArray Good = ListText(List, "\r\n");
        QTest::newRow("empty") << QByteArray() << "is empty.";
        QTest::newRow("another kind of file") << QByteArray("password\r\n123456\r\n") << "Line 1 of";
        QTest::newRow("hashes without counts")
            << QByteArray(List[0].Hash + "\r\n" + List[1].Hash + "\r\n") << "Line 1 of";
        // The line the search reads first, where the second half begins.
        const qsizetype Middle = FirstLineAfter(Good, Good.size() / 2);
        // Starting at Middle + 1 skips the line start already found, so the difference is the
        // length of that line with its CR LF.
        const qsizetype MiddleSize = FirstLineAfter(Good, Middle + 1) - Middle;
        // The line breaks before Middle count the complete lines before it; adding one gives a
        // line number that starts at 1.
        const QString MiddleLine = QStringLiteral("Line %1 of").arg(Good.left(Middle).count('\n') + 1);
        const QByteArray Hash = Good.mid(Middle, 40);
        for (const auto& [Name, Line] :
             {std::pair{"lower-case hex", Hash.toLower() + ":5\r\n"}, std::pair{"no count", Hash + ":\r\n"},
              std::pair{"a count too long", Hash + ":1234567890123456789\r\n"},
              std::pair{"a hash too short", Hash.left(39) + ":5\r\n"},
              std::pair{"a line too long", Hash + ":5" + QByteArray(600, ' ') + "\r\n"}}) {
            QByteArray Text = Good;
            // The line is replaced together with its line end, so the lines around it keep their
            // numbers and their text.
            Text.replace(Middle, MiddleSize, Line);
            QTest::newRow(Name) << Text << MiddleLine;
        }
        // Which line a search meets first in a reversed list is left open, so the expected message
        // gives no number.
        QTest::newRow("reversed") << ListText(QList<TEntry>(List.rbegin(), List.rend()), "\r\n")
                                  << QString("out of order");
    }
    void Refused_WithTheLineAtFault()
    {
        QFETCH(QByteArray, Text);
        QFETCH(QString, Message);
        const TListFile File(Text);
        // Looking up hashes from the whole range, and the gaps behind them, leads the search
        // through all parts of the file, the damaged line included.
        QList<QByteArray> Hashes;
        for (const TEntry& Entry : Entries(3000))
            Hashes << Entry.Hash << Neighbour(Entry.Hash, 1);
        const QString Refusal = FirstRefusal(File.FileName(), Hashes);
        QVERIFY2(Refusal.contains(Message), qPrintable(Refusal));
        QVERIFY2(Refusal.contains(File.FileName()), qPrintable(Refusal));
    }

    void Swapped_TheMessageNamesOneOfTheTwoLines()
    {
        const QList<TEntry> List = Entries(3000);
        const QByteArray Good = ListText(List, "\r\n");
        const qsizetype Middle = FirstLineAfter(Good, Good.size() / 2);
        const int Number = int(Good.left(Middle).count('\n'));
        QList<TEntry> Swapped = List;
        Swapped.swapItemsAt(Number, Number + 1);
        const TListFile File(ListText(Swapped, "\r\n"));
        QList<QByteArray> Hashes;
        for (const TEntry& Entry : List)
            Hashes << Entry.Hash;
        const QString Refusal = FirstRefusal(File.FileName(), Hashes);
        // Either line can be seen as the one out of place, depending on which was read first, so
        // both numbers are accepted.
        QVERIFY2(Refusal.startsWith(QStringLiteral("Line %1 of").arg(Number + 1)) ||
                     Refusal.startsWith(QStringLiteral("Line %1 of").arg(Number + 2)),
                 qPrintable(Refusal));
        QVERIFY2(Refusal.contains("out of order"), qPrintable(Refusal));
    }

    void MissingFile_Refused()
    {
        // The constructor has to throw by itself, as no look-up follows.
        QVERIFY_THROWS_EXCEPTION(EVornakError, TBreachList(QStringLiteral("/nonexistent/list.txt")));
    }
};

QTEST_GUILESS_MAIN(tst_uBreachList)
#include "tst_uBreachList.moc"
