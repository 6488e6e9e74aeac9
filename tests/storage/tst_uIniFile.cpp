// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataRow.h"
#include "storage/uIniFile.h"

#include <QTest>

namespace {
// Exercises TIniFile from raw bytes to typed values and back to bytes, along with the number
// conversion behind integer reads. Most tests load a small document through Loaded, then read one
// entry or save the whole. The write tests also load their own output again, since a saved
// document must give back the same entries. Lookups pass this text as the default, which tells an
// absent entry from one that is present but empty.
const QString Missing = QStringLiteral("<missing>");

// Writes the byte order mark and then two bytes per UTF-16 code unit in the same order: U+00E4
// becomes 00 E4 in big endian and E4 00 in little endian.
QByteArray Utf16WithBom(const QString& Text, bool BigEndian)
{
    QByteArray Bytes = BigEndian ? QByteArray("\xfe\xff") : QByteArray("\xff\xfe");
    for (QChar C : Text) {
        const char High = char(C.unicode() >> 8);
        const char Low = char(C.unicode() & 0xff);
        Bytes += BigEndian ? High : Low;
        Bytes += BigEndian ? Low : High;
    }
    return Bytes;
}

TIniFile Loaded(const QByteArray& Bytes)
{
    TIniFile Ini;
    Ini.LoadFromBytes(Bytes);
    return Ini;
}
} // namespace

class tst_uIniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ReadingRules_data();
    void ReadingRules();
    void TryStrToInt32_data();
    void TryStrToInt32();
    void ReadInteger_data();
    void ReadInteger();
    void ReadBool_data();
    void ReadBool();
    void WritesAndWrittenForm();
    void TrailingBackslashRoundTrip_data();
    void TrailingBackslashRoundTrip();
    void LineBreaksNeverReachTheFile_data();
    void LineBreaksNeverReachTheFile();
    void LineBreaksLeaveNamesAndKeys();
    void WrittenDocumentReadsBack_data();
    void WrittenDocumentReadsBack();
    void BadInputLoads_data();
    void BadInputLoads();
    void LongContinuationRunIsLinear();
};

void tst_uIniFile::ReadingRules_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Section");
    QTest::addColumn<QString>("Key");
    QTest::addColumn<QString>("Expected");

    // One document mixes all three line endings, so a reader that settles on the first ending it
    // meets would fail the later rows.
    const QByteArray Ends("[s]\r\na=1\nb=2\rc=3\r\n");
    Row("crlf", Ends, "s", "a", "1");
    Row("lone lf", Ends, "s", "b", "2");
    Row("lone cr", Ends, "s", "c", "3");
    Row("continuation", QByteArray("[s]\r\na=x\\\r\ny\r\nb=1"), "s", "a", "xy");
    Row("continued line is gone", QByteArray("[s]\r\na=x\\\r\nb=1\r\n"), "s", "b", Missing);
    Row("run of continuations", QByteArray("[s]\na=1\\\n2\\\n3\n"), "s", "a", "123");
    // With no line after it there is nothing to join, so the backslash belongs to the value.
    Row("last line keeps its backslash", QByteArray("[s]\na=1\\"), "s", "a", "1\\");
    // The bytes are two backslashes before the break. The last one joins the lines and is dropped,
    // the other stays, and "b=2" becomes part of the value.
    Row("one of two backslashes goes", QByteArray("[s]\na=x\\\\\nb=2"), "s", "a", "x\\b=2");
    // Lines are joined before they are interpreted, so "[s\" and "]" together form the header
    // "[s]".
    Row("continuation makes a header", QByteArray("[s\\\n]\na=1"), "s", "a", "1");
    // Trimming works on the joined line only: one blank before the backslash and two before the y
    // all stay, which makes three inside the value.
    Row("continuation before trimming", QByteArray("[s]\na=x \\\n  y  "), "s", "a", "x   y");
    // The literal is split after \x01 because the following "a" would otherwise be read as another
    // hex digit of the escape.
    Row("codes 0 to 32 trimmed",
        QByteArray("[s]\n\t \x01"
                   "a\x1f= v \x02\n"),
        "s", "a", "v");
    // The length is given because the array would otherwise end at the first NUL byte.
    Row("nul bytes trimmed", QByteArray("[s]\n\0a=v\0", 9), "s", "a", "v");
    Row("comment", QByteArray("[s]\n;a=1\n  ;b=2\na=3"), "s", "a", "3");
    Row("comment after blanks", QByteArray("[s]\n  ;b=2"), "s", ";b", Missing);
    Row("header keeps inner blanks", QByteArray("[ my sec ]\na=1"), " my sec ", "a", "1");
    Row("header inner blanks matter", QByteArray("[ my sec ]\na=1"), "my sec", "a", Missing);
    // Neither "[" nor "[t" closes its bracket, so section s stays open and still receives a=1.
    Row("header lone bracket is no header", QByteArray("[s]\n[\n[t\na=1"), "s", "a", "1");
    Row("empty section name", QByteArray("[]\na=1"), "", "a", "1");
    Row("ascii case folded", QByteArray("[general]\npasswordlength=7"), "General", "PasswordLength", "7");
    Row("only ascii case folded", QByteArray("[s]\n\xc3\xa4=1"), "s", QStringLiteral(u"\u00c4"), Missing);
    Row("first entry counts", QByteArray("[s]\na=1\nA=2"), "s", "a", "1");
    // [S] names the same section as [s] once case is folded, but the search stops at the first
    // match and does not go on to the second.
    Row("only first section searched", QByteArray("[s]\na=1\n[S]\nb=2"), "s", "b", Missing);
    Row("before first section", QByteArray("a=1\n[s]\nb=2"), "s", "a", Missing);
    // A line without an equal sign is not found under its own text, so "foo" cannot be looked up
    // as a key.
    Row("no equal sign: empty key", QByteArray("[s]\nfoo\n=bar"), "s", "foo", Missing);
    Row("empty key never found", QByteArray("[s]\n=bar"), "s", "", Missing);
    Row("quotes stay", QByteArray("[s]\na=\"x\""), "s", "a", "\"x\"");
    Row("split at first equal sign", QByteArray("[s]\na=b=c"), "s", "a", "b=c");
    Row("key and value trimmed", QByteArray("[s]\n a b = c d "), "s", "a b", "c d");
    // The result is an empty text and not the default, because the entry exists.
    Row("empty value found", QByteArray("[s]\na="), "s", "a", "");
    Row("utf-8 without bom", QByteArray("[s]\na=\xc3\xa4"), "s", "a", QStringLiteral(u"\u00e4"));
    Row("utf-8 bom", QByteArray("\xef\xbb\xbf[s]\na=\xc3\xa4"), "s", "a", QStringLiteral(u"\u00e4"));
    Row("utf-16 le bom", Utf16WithBom(QStringLiteral(u"[s]\r\na=\u00e4\u20ac"), false), "s", "a",
        QStringLiteral(u"\u00e4\u20ac"));
    Row("utf-16 be bom", Utf16WithBom(QStringLiteral(u"[s]\r\na=\u00e4\u20ac"), true), "s", "a",
        QStringLiteral(u"\u00e4\u20ac"));
}

void tst_uIniFile::ReadingRules()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Section);
    QFETCH(QString, Key);
    QFETCH(QString, Expected);
    QCOMPARE(Loaded(Bytes).ReadString(Section, Key, Missing), Expected);
}

void tst_uIniFile::TryStrToInt32_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Converts");
    QTest::addColumn<int>("Expected");
    Row("decimal", "12", true, 12);
    Row("leading zeros", "0012", true, 12);
    Row("leading spaces and tabs", " \t 12", true, 12);
    Row("trailing blank", "12 ", false, 0);
    Row("plus", "+5", true, 5);
    Row("minus", "-5", true, -5);
    Row("dollar", "$10", true, 16);
    Row("x", "x1f", true, 31);
    Row("X", "X1F", true, 31);
    Row("0x", "0x10", true, 16);
    Row("0X", "0X10", true, 16);
    Row("octal", "&17", true, 15);
    Row("binary", "%101", true, 5);
    Row("sign before prefix", " -$F", true, -15);
    // Prefixed numbers may fill all 32 bits and are taken as a signed pattern, so $FFFFFFFF is -1.
    // Plain decimals must fit the signed range, which is why 2147483648 fails below.
    Row("eight F digits", "$FFFFFFFF", true, -1);
    Row("hex sign bit", "$80000000", true, int(0x80000000u));
    Row("32 binary ones", "%11111111111111111111111111111111", true, -1);
    Row("octal 32 bits", "&37777777777", true, -1);
    Row("hex beyond 32 bits", "$100000000", false, 0);
    Row("max", "2147483647", true, 2147483647);
    Row("above max", "2147483648", false, 0);
    // Built by subtraction because 2147483648 does not fit an int, and the minus sign is applied
    // only after the literal is read.
    Row("min", "-2147483648", true, int(-2147483647 - 1));
    Row("below min", "-2147483649", false, 0);
    Row("many digits", QString(100, u'9'), false, 0);
    // Leading zeros do not count towards the width, so a limit on the number of characters would
    // wrongly reject this.
    Row("leading zeros beyond width", QString(100, u'0') + u'7', true, 7);
    Row("letters", "abc", false, 0);
    Row("empty", "", false, 0);
    Row("blanks only", "  ", false, 0);
    Row("fraction", "1.5", false, 0);
    Row("prefix without digits", "0x", false, 0);
    Row("dollar alone", "$", false, 0);
    Row("sign alone", "-", false, 0);
    Row("two signs", "--1", false, 0);
    Row("digit outside binary", "%2", false, 0);
    Row("digit outside octal", "&8", false, 0);
    Row("hex digit in decimal", "1f", false, 0);
    // U+FF11 is a digit one in Unicode, yet only the ASCII digits convert. A general digit test
    // would let it through.
    Row("fullwidth digit", QStringLiteral(u"\uff11"), false, 0);
}

void tst_uIniFile::TryStrToInt32()
{
    QFETCH(QString, Text);
    QFETCH(bool, Converts);
    QFETCH(int, Expected);
    // A start value that no row expects, so the last comparison shows that a failed conversion
    // leaves the caller's variable untouched.
    qint32 Value = 4242;
    // The leading colons are needed because the test method of the same name would otherwise hide
    // the free function.
    QCOMPARE(::TryStrToInt32(Text, Value), Converts);
    QCOMPARE(Value, Converts ? Expected : 4242);
}

void tst_uIniFile::ReadInteger_data()
{
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<int>("Expected");
    Row("letters keep default", QByteArray("n=abc"), 10);
    Row("empty keeps default", QByteArray("n="), 10);
    Row("between blanks", QByteArray("n=  12  "), 12);
    Row("dollar ten", QByteArray("n=$10"), 16);
    // Reading does not clamp: a number that converts is returned as it stands, and limits are left
    // to the caller.
    Row("out of spin range loads unchanged", QByteArray("n=5000"), 5000);
    Row("eight F digits", QByteArray("n=$FFFFFFFF"), -1);
    Row("missing keeps default", QByteArray("m=1"), 10);
}

void tst_uIniFile::ReadInteger()
{
    QFETCH(QByteArray, Line);
    QFETCH(int, Expected);
    QCOMPARE(Loaded("[s]\n" + Line).ReadInteger(u"s", u"n", 10), Expected);
}

// Only the first character of the trimmed value decides: "1" gives true, anything else false, and
// an empty or absent value gives the default. The rows mostly choose a default opposite to the
// expected result, so that falling back to it would be noticed.
void tst_uIniFile::ReadBool_data()
{
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<bool>("Default");
    QTest::addColumn<bool>("Expected");
    Row("one", QByteArray("b=1"), false, true);
    Row("starts with one", QByteArray("b=1abc"), false, true);
    Row("zero", QByteArray("b=0"), true, false);
    Row("true is false", QByteArray("b=true"), true, false);
    Row("yes is false", QByteArray("b=yes"), true, false);
    Row("empty keeps default", QByteArray("b="), true, true);
    Row("missing keeps default", QByteArray("c=0"), true, true);
    Row("blank before one", QByteArray("b= 1"), false, true);
}

void tst_uIniFile::ReadBool()
{
    QFETCH(QByteArray, Line);
    QFETCH(bool, Default);
    QFETCH(bool, Expected);
    QCOMPARE(Loaded("[s]\n" + Line).ReadBool(u"s", u"b", Default), Expected);
}

void tst_uIniFile::WritesAndWrittenForm()
{
    // The input carries a comment, stray blanks and bare LF endings. None of them survive saving:
    // the comment goes, " j = 2 " becomes "j=2" and lines end in CR LF.
    TIniFile Ini = Loaded("; note\r\n[a]\nk=1\n j = 2 \n[b]\nm=2\n");
    Ini.WriteString(u"A", u"K", QStringLiteral("9"));              // in place, spelling of the file kept
    Ini.WriteInteger(u"a", u"new", -7);                            // end of its section
    Ini.WriteBool(u"c", u"z", true);                               // new section at the end
    Ini.WriteString(u"c", u"e", QString());                        // empty value ends with "="
    Ini.WriteString(u"b", u"t", QStringLiteral(u"\u00e4 \"q\" ")); // unquoted, unescaped, UTF-8
    // Sections are separated by one blank line, with none before the first or after the last.
    // Entries keep their order, and new ones follow the existing ones.
    QCOMPARE(Ini.SaveToBytes(), QByteArray("[a]\r\nk=9\r\nj=2\r\nnew=-7\r\n"
                                           "\r\n[b]\r\nm=2\r\nt=\xc3\xa4 \"q\" \r\n"
                                           "\r\n[c]\r\nz=1\r\ne=\r\n"));
    QCOMPARE(TIniFile().SaveToBytes(), QByteArray());
}

// A value ending in a backslash would swallow the next line on reading. The writer therefore adds
// one more backslash and an empty line: "C:\" is saved as "C:\\" plus an empty line, and reading
// drops one backslash and joins the empty line, which gives "C:\" again.
void tst_uIniFile::TrailingBackslashRoundTrip_data()
{
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QByteArray>("Written");
    Row("one at the end", "C:\\", QByteArray("[s]\r\nv=C:\\\\\r\n\r\nnext=1\r\n"));
    Row("only a backslash", "\\", QByteArray("[s]\r\nv=\\\\\r\n\r\nnext=1\r\n"));
    Row("two at the end", "a\\\\", QByteArray("[s]\r\nv=a\\\\\\\r\n\r\nnext=1\r\n"));
    // A backslash that does not end the line joins nothing, so it is written without any addition.
    Row("inside only", "a\\b", QByteArray("[s]\r\nv=a\\b\r\nnext=1\r\n"));
}

void tst_uIniFile::TrailingBackslashRoundTrip()
{
    QFETCH(QString, Value);
    QFETCH(QByteArray, Written);
    TIniFile Ini;
    Ini.WriteString(u"s", u"v", Value);
    // The second entry is the one that would be lost if the trailing backslash joined it to the
    // first.
    Ini.WriteString(u"s", u"next", QStringLiteral("1"));
    QCOMPARE(Ini.SaveToBytes(), Written);
    const TIniFile Back = Loaded(Written);
    QCOMPARE(Back.ReadString(u"s", u"v", Missing), Value);
    QCOMPARE(Back.ReadString(u"s", u"next", Missing), QStringLiteral("1"));
    // As the last entry of the document too.
    TIniFile Last;
    Last.WriteString(u"s", u"v", Value);
    QCOMPARE(Loaded(Last.SaveToBytes()).ReadString(u"s", u"v", Missing), Value);
}

void tst_uIniFile::LineBreaksNeverReachTheFile_data()
{
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QString>("Kept");
    // If the break were written, PasswordLength=3 would become an entry of its own in section s.
    // The test looks for exactly that key.
    Row("pasted entry after lf", "ab\nPasswordLength=3", "abPasswordLength=3");
    Row("cr lf", "a\r\nb", "ab");
    Row("lone cr", "a\rb", "ab");
    Row("vertical tab and form feed", "a\v\fb", "ab");
    Row("next line", QStringLiteral(u"a\u0085b"), "ab");
    Row("line separator", QStringLiteral(u"a\u2028b"), "ab");
    Row("paragraph separator", QStringLiteral(u"a\u2029b"), "ab");
    Row("pasted section", "x\r\n[t]\r\nn=1", "x[t]n=1");
    Row("nothing but breaks", QStringLiteral(u"\r\n\u2028\u2029"), "");
    // Dropping the break leaves a backslash at the end, so the extra backslash has to be decided
    // on the cleaned value, not on the original one.
    Row("backslash before the break", "C:\\\n", "C:\\");
    // Reading trims blanks at the ends, so a break dropped next to one takes it along.
    Row("blank before the break", QStringLiteral(u"\" \u2028"), "\"");
    Row("blank after the break", QStringLiteral(u"\u2029 x"), "x");
}

// Saves a value with breaks next to a plain entry, then checks the bytes, the entries read back
// and a second save. The neighbour and the two absent keys show that no text slipped out of the
// value into the structure of the document.
void tst_uIniFile::LineBreaksNeverReachTheFile()
{
    QFETCH(QString, Value);
    QFETCH(QString, Kept);
    TIniFile Ini;
    Ini.WriteString(u"s", u"v", Value);
    Ini.WriteString(u"s", u"next", QStringLiteral("1"));
    const QByteArray Written = Ini.SaveToBytes();
    // The only breaks are the CR LF pairs that end the lines.
    const QString Text = QString::fromUtf8(Written).remove(QStringLiteral("\r\n"));
    // Once the CR LF pairs are removed, a remaining CR or LF must be a lone one, so it counts as a
    // break just like the Unicode separators.
    for (const QChar Break : QStringView(u"\r\n\v\f\u0085\u2028\u2029"))
        QVERIFY2(!Text.contains(Break),
                 qPrintable(QStringLiteral("U+%1 written").arg(int(Break.unicode()), 4, 16, QChar(u'0'))));
    const TIniFile Back = Loaded(Written);
    QCOMPARE(Back.ReadString(u"s", u"v", Missing), Kept);
    QCOMPARE(Back.ReadString(u"s", u"next", Missing), QStringLiteral("1"));
    QCOMPARE(Back.ReadString(u"s", u"PasswordLength", Missing), Missing);
    QCOMPARE(Back.ReadString(u"t", u"n", Missing), Missing);
    // What was written reads back to the same document.
    QCOMPARE(Back.SaveToBytes(), Written);
}

void tst_uIniFile::LineBreaksLeaveNamesAndKeys()
{
    // Names that reach the file from outside (a profile's name) follow the same rule.
    TIniFile Ini;
    // Section and key lose their breaks as values do: "Pro" and "file" close up to "Profile".
    Ini.WriteString(QStringLiteral(u"Pro\nfile"), QStringLiteral(u"Ke\u2028y"), QStringLiteral("v"));
    QCOMPARE(Ini.SaveToBytes(), QByteArray("[Profile]\r\nKey=v\r\n"));
}

void tst_uIniFile::WrittenDocumentReadsBack_data()
{
    // Keys that hold a line break other than CR and LF: the writer drops the break, and what is
    // left must still read as that key, or the entry is not written.
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QByteArray>("Written");
    // Without the separator the key is empty, and an empty key cannot be looked up, so only the
    // header is written.
    Row("a key of a paragraph separator alone (UTF-16)", Utf16WithBom(QStringLiteral(u"[]\r\u2029="), false),
        QByteArray("[]\r\n"));
    // The three bytes are U+2028 in UTF-8. While it stands first the line is an entry, but without
    // it the line would start with a semicolon and be read as a comment.
    Row("a key that would read as a comment", QByteArray("[s]\n\xe2\x80\xa8;k=1\nn=2\n"), QByteArray("[s]\r\nn=2\r\n"));
    // U+0085 after the bracket keeps this line from being a header, so it loads as key "[a" with a
    // value. With the break dropped, the line would be "[a=b]" and open a new section that takes
    // n=2 with it.
    Row("a key and value that would read as a header", QByteArray("[s]\n[a=b]\xc2\x85\nn=2\n"),
        QByteArray("[s]\r\nn=2\r\n"));
    Row("a break inside a key",
        QByteArray("[s]\nk\x0b"
                   "ey=1\n"),
        QByteArray("[s]\r\nkey=1\r\n"));
}

// The second comparison shows that the written form is stable: loading and saving it again changes
// nothing.
void tst_uIniFile::WrittenDocumentReadsBack()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QByteArray, Written);
    QCOMPARE(Loaded(Bytes).SaveToBytes(), Written);
    QCOMPARE(Loaded(Written).SaveToBytes(), Written);
}

void tst_uIniFile::BadInputLoads_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QByteArray Garbage(1 << 20, Qt::Uninitialized);
    // A fixed seed gives the same megabyte on every run, so a failure can be repeated.
    quint32 Seed = 12345;
    for (char& Byte : Garbage) {
        Seed = Seed * 1664525u + 1013904223u;
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        Byte = char(Seed >> 24);
    }
    Row("binary garbage", Garbage);
    Row("garbage after a header", "[s]\nn=5\n" + Garbage);
    // The length of 17 covers the mark, seven whole code units and a final half unit. The literal
    // is split before the 5 because "\05" would be read as a single octal escape.
    Row("odd-length utf-16", QByteArray("\xff\xfe[\0s\0]\0\n\0n\0=\0"
                                        "5\0x",
                                        17));
    Row("lone utf-16 bom", QByteArray("\xff\xfe"));
    Row("lone utf-8 bom", QByteArray("\xef\xbb\xbf"));
    Row("nul bytes", QByteArray(4096, '\0'));
    // The number is far beyond 32 bits, so the read falls back to the default of 10.
    Row("million character line", "[s]\nn=" + QByteArray(1000000, '7'));
    Row("million brackets", QByteArray(1000000, '['));
    Row("million line breaks", QByteArray(1000000, '\n'));
    Row("backslashes only", QByteArray(1000000, '\\'));
}

void tst_uIniFile::BadInputLoads()
{
    QFETCH(QByteArray, Bytes);
    const TIniFile Ini = Loaded(Bytes);
    const qint32 Value = Ini.ReadInteger(u"s", u"n", 10);
    // 5 comes from the rows that hold a readable n=5, and 10 is the default when the entry is
    // absent or does not convert. The aim is that loading and reading finish on such input, so
    // either result passes.
    QVERIFY(Value == 10 || Value == 5);
    QVERIFY(!Ini.ReadBool(u"s", u"b", false));
}

void tst_uIniFile::LongContinuationRunIsLinear()
{
    // Joining a run of continued lines pairwise from the bottom would copy the tail again for
    // every line; a million of them must still load (the test's timeout catches a quadratic join).
    QByteArray Bytes = "[s]\nv=";
    for (int I = 0; I < 1000000; ++I)
        Bytes += "ab\\\n";
    Bytes += "end\nn=5\n";
    const TIniFile Ini = Loaded(Bytes);
    const QString Value = Ini.ReadString(u"s", u"v", Missing);
    // A million lines give two characters each once their backslashes are gone, and "end" adds
    // three: 2 * 1000000 + 3.
    QCOMPARE(Value.size(), 2000003);
    QVERIFY(Value.endsWith(QLatin1String("ababend")));
    // Shows that the run stops at the first line without a backslash and that the next line is an
    // entry again.
    QCOMPARE(Ini.ReadInteger(u"s", u"n", 10), 5);
}

QTEST_GUILESS_MAIN(tst_uIniFile)
#include "tst_uIniFile.moc"
