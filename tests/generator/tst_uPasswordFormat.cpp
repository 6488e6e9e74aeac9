// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uPasswordFormat.h"

#include <QTest>

namespace {
// The raw password of the examples: a, b, c, ... of the given length.
QString Letters(int Length)
{
    const QString Alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString Result;
    // Past 52 characters the alphabet starts again, so index 52 gives a once more. Expected texts
    // of up to 52 characters therefore show at once which raw character went where.
    for (int I = 0; I < Length; ++I)
        Result += Alphabet[I % Alphabet.size()];
    return Result;
}

using THolders = QList<TPwdFmtHolder>;
} // namespace

// QTest columns and QFETCH carry their values through QVariant, which needs the list type
// registered as a metatype. The macro has to stand at global scope.
Q_DECLARE_METATYPE(THolders)

namespace QTest {
// Lets a failed QCOMPARE print a holder as (position,length). QTest releases the returned text
// with delete[], so it must be allocated by qstrdup.
template <> char* toString(const TPwdFmtHolder& Holder)
{
    return qstrdup(
        QByteArray("(" + QByteArray::number(Holder.Position) + "," + QByteArray::number(Holder.Length) + ")"));
}
} // namespace QTest

// Splitting a template into text and holders, filling the holders from a raw password, and the two
// steps combined are tested apart. Each slot ending in _data supplies the rows for the slot of the
// same name without the suffix.
class tst_uPasswordFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void FormatPassword_data();
    void FormatPassword();
    void ParsePasswordFormat_data();
    void ParsePasswordFormat();
    void ApplyHandMadeFormat_data();
    void ApplyHandMadeFormat();
    void LongTemplate();
};

void tst_uPasswordFormat::FormatPassword_data()
{
    QTest::addColumn<QString>("Template");
    QTest::addColumn<QString>("Password");
    QTest::addColumn<QString>("Expected");
    // Takes the length of the raw password instead of its text. A row that needs a password other
    // than Letters must call QTest::newRow itself, as the last one does.
    const auto Row = [](const char* Name, const QString& Template, int RawLength, const QString& Expected) {
        QTest::newRow(Name) << Template << Letters(RawLength) << Expected;
    };
    // The fixed groups take 4 + 4 of the 16 characters, which leaves 8 for the star.
    Row("4-*-4, 16", "4-*-4", 16, "abcd-efghijkl-mnop");
    Row("4-*-4, 12", "4-*-4", 12, "abcd-efgh-ijkl");
    Row("4-*-4, 9", "4-*-4", 9, "abcd-e-fghi");
    Row("4-*-4, 8", "4-*-4", 8, "abcd--efgh");
    // The fixed groups want 8 of 6 characters, so the star gets 0 and the last group takes the two
    // that remain. The separators are written all the same.
    Row("4-*-4, 6: password runs out", "4-*-4", 6, "abcd--ef");
    Row("2-*-*-2, 16", "2-*-*-2", 16, "ab-cdefgh-ijklmn-op");
    Row("2-*-*-2, 11: 3.5 gives 4", "2-*-*-2", 11, "ab-cdef-ghi-jk");
    // 9 - 4 leaves 5 for two stars. Half of it, 2.5, goes to the even 2, as 3.5 goes to 4 in the
    // row above, and the last star takes the remaining 3.
    Row("2-*-*-2, 9: 2.5 gives 2", "2-*-*-2", 9, "ab-cd-efg-hi");
    Row("2-*-*-2, 5: 0.5 gives 0", "2-*-*-2", 5, "ab--c-de");
    Row("guid, 32", "{8-4-4-4-12}", 32, "{abcdefgh-ijkl-mnop-qrst-uvwxyzABCDEF}");
    Row("guid, 16", "{8-4-4-4-12}", 16, "{abcdefgh-ijkl-mnop--}");
    Row("guid, 40: the rest is unused", "{8-4-4-4-12}", 40, "{abcdefgh-ijkl-mnop-qrst-uvwxyzABCDEF}");
    // The lengths 5, 6 and 5 come from sharing what is left among the stars that are left: 16 / 3
    // gives 5, then 11 / 2 = 5.5 gives 6, then 5.
    Row("three stars, 16", "*-*-*", 16, "abcde-fghijk-lmnop");
    Row("three stars, 1", "*-*-*", 1, "--a");
    Row("no variable group drops the rest", "4-4", 16, "abcd-efgh");
    Row("star alone", "*", 16, Letters(16));
    Row("one fixed group", "12", 16, Letters(12));
    Row("zero is a star", "0-4", 16, "abcdefghijkl-mnop");
    Row("leading zeros", "007-*", 16, "abcdefg-hijklmnop");
    Row("groups without separators", "4*4", 16, Letters(16));
    Row("tildes are literals", "~4~", 16, "~abcd~");
    Row("oversized number is dropped", "99999999999-2", 16, "-ab");
    Row("number one above the limit is dropped", "2147483648-2", 16, "-ab");
    // The first group swallows all 16 characters, so the group of 2 stays empty behind its hyphen.
    Row("largest number is kept", "2147483647-2", 16, Letters(16) + "-");
    Row("huge digit run is dropped", QString(1000, u'9') + "-*", 4, "-abcd");
    Row("empty template", "", 16, "");
    Row("no groups", "abc", 16, "abc");
    Row("empty password", "4-*-4", 0, "--");
    Row("non-ASCII literals", QStringLiteral("4\u2013*\u20134"), 12, QStringLiteral("abcd\u2013efgh\u2013ijkl"));
    Row("literal outside the BMP", QStringLiteral("2\U0001F511*"), 5, QStringLiteral("ab\U0001F511cde"));
    // Fixed lengths that overflow 32 bits must not give the star a share, nor reuse characters
    // after the running sums pass 2^32.
    Row("sum of fixed groups beyond 32 bits", "2147483647-2147483647-*", 16, Letters(16) + "--");
    // The first three groups add up to exactly 2^32. A 32-bit sum would be back at 0 there, and
    // the last group would start again with a.
    Row("running sums beyond 32 bits", "2147483647-2147483647-2-3", 8, Letters(8) + "---");
    // Each emoji is two UTF-16 units but counts as one character, so the group of 2 takes the
    // first emoji and b.
    QTest::newRow("password outside the BMP")
        << "2-*" << QStringLiteral("\U0001F600b\U0001F601d") << QStringLiteral("\U0001F600b-\U0001F601d");
}

void tst_uPasswordFormat::FormatPassword()
{
    QFETCH(QString, Template);
    QFETCH(QString, Password);
    QFETCH(QString, Expected);
    // The leading :: is needed because the slot of the same name hides the free function.
    QCOMPARE(::FormatPassword(Template, Password), Expected);
}

void tst_uPasswordFormat::ParsePasswordFormat_data()
{
    QTest::addColumn<QString>("Template");
    QTest::addColumn<int>("TotalLength");
    QTest::addColumn<QString>("Text");
    QTest::addColumn<THolders>("Holders");
    // Positions are 1-based and refer to the text without the groups: a group goes in front of the
    // character at its position. Position 3 in a text of two characters is its end.
    QTest::newRow("4-*-4") << "4-*-4" << 16 << "--" << THolders{{1, 4}, {2, 8}, {3, 4}};
    // The last group keeps its length of 4 although just 2 characters remain for it. Running out
    // of password is dealt with when the format is applied.
    QTest::newRow("4-*-4, short") << "4-*-4" << 6 << "--" << THolders{{1, 4}, {2, 0}, {3, 4}};
    QTest::newRow("2-*-*-2") << "2-*-*-2" << 11 << "---" << THolders{{1, 2}, {2, 4}, {3, 3}, {4, 2}};
    QTest::newRow("guid") << "{8-4-4-4-12}" << 32 << "{----}" << THolders{{2, 8}, {3, 4}, {4, 4}, {5, 4}, {6, 12}};
    QTest::newRow("shared position") << "4*4" << 16 << "" << THolders{{1, 4}, {1, 8}, {1, 4}};
    QTest::newRow("oversized run leaves no trace") << "x99999999999y" << 5 << "xy" << THolders{};
    QTest::newRow("star ends a run") << "3*" << 5 << "" << THolders{{1, 3}, {1, 2}};
    QTest::newRow("overflowing fixed sum")
        << "2147483647-2147483647-*" << 16 << "--" << THolders{{1, 2147483647}, {2, 2147483647}, {3, 0}};
    // The key emoji and the dash are two code points but three UTF-16 units, and both groups stand
    // at position 3, not 4.
    QTest::newRow("positions count code points")
        << QStringLiteral("\U0001F511\u20132*") << 4 << QStringLiteral("\U0001F511\u2013") << THolders{{3, 2}, {3, 2}};
}

void tst_uPasswordFormat::ParsePasswordFormat()
{
    QFETCH(QString, Template);
    QFETCH(int, TotalLength);
    QFETCH(QString, Text);
    QFETCH(THolders, Holders);
    // Starts with leftover content to show that parsing replaces the text and the holders instead
    // of adding to them.
    TPwdFormat Format{QStringLiteral("stale"), {{9, 9}}};
    ::ParsePasswordFormat(Template, TotalLength, Format);
    QCOMPARE(Format.Text, Text);
    QCOMPARE(Format.Holders, Holders);
}

void tst_uPasswordFormat::ApplyHandMadeFormat_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<THolders>("Holders");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("position past the end appends") << "ab" << THolders{{7, 2}} << "abAB";
    QTest::newRow("position before the start prepends") << "ab" << THolders{{-3, 2}} << "ABab";
    // A goes in front of c. Position 1 has been passed by then, so B follows A directly instead of
    // going back to the start.
    QTest::newRow("decreasing position stays in order") << "abc" << THolders{{3, 1}, {1, 1}} << "abABc";
    // The group of -5 must not move the reading point backwards or forwards: the next group still
    // starts with A.
    QTest::newRow("negative length takes nothing") << "ab" << THolders{{2, -5}, {3, 2}} << "abAB";
    QTest::newRow("no groups") << "ab" << THolders{} << "ab";
}

void tst_uPasswordFormat::ApplyHandMadeFormat()
{
    QFETCH(QString, Text);
    QFETCH(THolders, Holders);
    QFETCH(QString, Expected);
    QCOMPARE(::ApplyPasswordFormat(TPwdFormat{Text, Holders}, QStringLiteral("ABCDEF")), Expected);
}

void tst_uPasswordFormat::LongTemplate()
{
    // A pasted template of a million characters: half a million one-character groups.
    QString Template;
    for (int I = 0; I < 500000; ++I)
        Template += QStringLiteral("1.");
    // Fewer characters than groups, so the last 200000 groups find nothing left and add just their
    // dots.
    const QString Password = Letters(300000);
    const QString Result = ::FormatPassword(Template, Password);
    QCOMPARE(Result.size(), 300000 + 500000);
    QCOMPARE(Result.first(6), QStringLiteral("a.b.c."));
    // Group number N, counted from 0, has its letter at index 2 * N, which puts the last letter at
    // 2 * 299999 = 599998.
    QCOMPARE(Result[599998], Password.back());
    // The dot of the last filled group and those of the 200000 empty ones.
    QCOMPARE(Result.sliced(599999), QString(200001, u'.'));
}

QTEST_APPLESS_MAIN(tst_uPasswordFormat)
#include "tst_uPasswordFormat.moc"
