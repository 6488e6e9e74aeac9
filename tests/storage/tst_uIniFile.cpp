// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uIniFile.h"

#include <QTest>

namespace {
const QString Missing = QStringLiteral("<missing>");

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

    const QByteArray Ends("[s]\r\na=1\nb=2\rc=3\r\n");
    QTest::newRow("crlf") << Ends << "s"
                          << "a"
                          << "1";
    QTest::newRow("lone lf") << Ends << "s"
                             << "b"
                             << "2";
    QTest::newRow("lone cr") << Ends << "s"
                             << "c"
                             << "3";
    QTest::newRow("continuation") << QByteArray("[s]\r\na=x\\\r\ny\r\nb=1") << "s"
                                  << "a"
                                  << "xy";
    QTest::newRow("continued line is gone") << QByteArray("[s]\r\na=x\\\r\nb=1\r\n") << "s"
                                            << "b" << Missing;
    QTest::newRow("run of continuations") << QByteArray("[s]\na=1\\\n2\\\n3\n") << "s"
                                          << "a"
                                          << "123";
    QTest::newRow("last line keeps its backslash") << QByteArray("[s]\na=1\\") << "s"
                                                   << "a"
                                                   << "1\\";
    QTest::newRow("one of two backslashes goes") << QByteArray("[s]\na=x\\\\\nb=2") << "s"
                                                 << "a"
                                                 << "x\\b=2";
    QTest::newRow("continuation makes a header") << QByteArray("[s\\\n]\na=1") << "s"
                                                 << "a"
                                                 << "1";
    QTest::newRow("continuation before trimming") << QByteArray("[s]\na=x \\\n  y  ") << "s"
                                                  << "a"
                                                  << "x   y";
    QTest::newRow("codes 0 to 32 trimmed") << QByteArray("[s]\n\t \x01"
                                                         "a\x1f= v \x02\n",
                                                         18)
                                           << "s"
                                           << "a"
                                           << "v";
    QTest::newRow("nul bytes trimmed") << QByteArray("[s]\n\0a=v\0", 9) << "s"
                                       << "a"
                                       << "v";
    QTest::newRow("comment") << QByteArray("[s]\n;a=1\n  ;b=2\na=3") << "s"
                             << "a"
                             << "3";
    QTest::newRow("comment after blanks") << QByteArray("[s]\n  ;b=2") << "s"
                                          << ";b" << Missing;
    QTest::newRow("header keeps inner blanks") << QByteArray("[ my sec ]\na=1") << " my sec "
                                               << "a"
                                               << "1";
    QTest::newRow("header inner blanks matter") << QByteArray("[ my sec ]\na=1") << "my sec"
                                                << "a" << Missing;
    QTest::newRow("header lone bracket is no header") << QByteArray("[s]\n[\n[t\na=1") << "s"
                                                      << "a"
                                                      << "1";
    QTest::newRow("empty section name") << QByteArray("[]\na=1") << ""
                                        << "a"
                                        << "1";
    QTest::newRow("ascii case folded") << QByteArray("[general]\npasswordlength=7") << "General"
                                       << "PasswordLength"
                                       << "7";
    QTest::newRow("only ascii case folded")
        << QByteArray("[s]\n\xc3\xa4=1") << "s" << QStringLiteral(u"\u00c4") << Missing;
    QTest::newRow("first entry counts") << QByteArray("[s]\na=1\nA=2") << "s"
                                        << "a"
                                        << "1";
    QTest::newRow("only first section searched") << QByteArray("[s]\na=1\n[S]\nb=2") << "s"
                                                 << "b" << Missing;
    QTest::newRow("before first section") << QByteArray("a=1\n[s]\nb=2") << "s"
                                          << "a" << Missing;
    QTest::newRow("no equal sign: empty key") << QByteArray("[s]\nfoo\n=bar") << "s"
                                              << "foo" << Missing;
    QTest::newRow("empty key never found") << QByteArray("[s]\n=bar") << "s"
                                           << "" << Missing;
    QTest::newRow("quotes stay") << QByteArray("[s]\na=\"x\"") << "s"
                                 << "a"
                                 << "\"x\"";
    QTest::newRow("split at first equal sign") << QByteArray("[s]\na=b=c") << "s"
                                               << "a"
                                               << "b=c";
    QTest::newRow("key and value trimmed") << QByteArray("[s]\n a b = c d ") << "s"
                                           << "a b"
                                           << "c d";
    QTest::newRow("empty value found") << QByteArray("[s]\na=") << "s"
                                       << "a"
                                       << "";
    QTest::newRow("utf-8 without bom") << QByteArray("[s]\na=\xc3\xa4") << "s"
                                       << "a" << QStringLiteral(u"\u00e4");
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf[s]\na=\xc3\xa4") << "s"
                               << "a" << QStringLiteral(u"\u00e4");
    QTest::newRow("utf-16 le bom") << Utf16WithBom(QStringLiteral(u"[s]\r\na=\u00e4\u20ac"), false) << "s"
                                   << "a" << QStringLiteral(u"\u00e4\u20ac");
    QTest::newRow("utf-16 be bom") << Utf16WithBom(QStringLiteral(u"[s]\r\na=\u00e4\u20ac"), true) << "s"
                                   << "a" << QStringLiteral(u"\u00e4\u20ac");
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
    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("leading zeros") << "0012" << true << 12;
    QTest::newRow("leading spaces and tabs") << " \t 12" << true << 12;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("dollar") << "$10" << true << 16;
    QTest::newRow("x") << "x1f" << true << 31;
    QTest::newRow("X") << "X1F" << true << 31;
    QTest::newRow("0x") << "0x10" << true << 16;
    QTest::newRow("0X") << "0X10" << true << 16;
    QTest::newRow("octal") << "&17" << true << 15;
    QTest::newRow("binary") << "%101" << true << 5;
    QTest::newRow("sign before prefix") << " -$F" << true << -15;
    QTest::newRow("eight F digits") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex sign bit") << "$80000000" << true << int(0x80000000u);
    QTest::newRow("32 binary ones") << "%11111111111111111111111111111111" << true << -1;
    QTest::newRow("octal 32 bits") << "&37777777777" << true << -1;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << false << 0;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    QTest::newRow("above max") << "2147483648" << false << 0;
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("below min") << "-2147483649" << false << 0;
    QTest::newRow("many digits") << QString(100, u'9') << false << 0;
    QTest::newRow("leading zeros beyond width") << QString(100, u'0') + u'7' << true << 7;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "  " << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("prefix without digits") << "0x" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("digit outside binary") << "%2" << false << 0;
    QTest::newRow("digit outside octal") << "&8" << false << 0;
    QTest::newRow("hex digit in decimal") << "1f" << false << 0;
    QTest::newRow("fullwidth digit") << QStringLiteral(u"\uff11") << false << 0;
}

void tst_uIniFile::TryStrToInt32()
{
    QFETCH(QString, Text);
    QFETCH(bool, Converts);
    QFETCH(int, Expected);
    qint32 Value = 4242;
    QCOMPARE(::TryStrToInt32(Text, Value), Converts);
    QCOMPARE(Value, Converts ? Expected : 4242);
}

void tst_uIniFile::ReadInteger_data()
{
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<int>("Expected");
    QTest::newRow("letters keep default") << QByteArray("n=abc") << 10;
    QTest::newRow("empty keeps default") << QByteArray("n=") << 10;
    QTest::newRow("between blanks") << QByteArray("n=  12  ") << 12;
    QTest::newRow("dollar ten") << QByteArray("n=$10") << 16;
    QTest::newRow("out of spin range loads unchanged") << QByteArray("n=5000") << 5000;
    QTest::newRow("eight F digits") << QByteArray("n=$FFFFFFFF") << -1;
    QTest::newRow("missing keeps default") << QByteArray("m=1") << 10;
}

void tst_uIniFile::ReadInteger()
{
    QFETCH(QByteArray, Line);
    QFETCH(int, Expected);
    QCOMPARE(Loaded("[s]\n" + Line).ReadInteger(u"s", u"n", 10), Expected);
}

void tst_uIniFile::ReadBool_data()
{
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<bool>("Default");
    QTest::addColumn<bool>("Expected");
    QTest::newRow("one") << QByteArray("b=1") << false << true;
    QTest::newRow("starts with one") << QByteArray("b=1abc") << false << true;
    QTest::newRow("zero") << QByteArray("b=0") << true << false;
    QTest::newRow("true is false") << QByteArray("b=true") << true << false;
    QTest::newRow("yes is false") << QByteArray("b=yes") << true << false;
    QTest::newRow("empty keeps default") << QByteArray("b=") << true << true;
    QTest::newRow("missing keeps default") << QByteArray("c=0") << true << true;
    QTest::newRow("blank before one") << QByteArray("b= 1") << false << true;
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
    TIniFile Ini = Loaded("; note\r\n[a]\nk=1\n j = 2 \n[b]\nm=2\n");
    Ini.WriteString(u"A", u"K", QStringLiteral("9"));              // in place, spelling of the file kept
    Ini.WriteInteger(u"a", u"new", -7);                            // end of its section
    Ini.WriteBool(u"c", u"z", true);                               // new section at the end
    Ini.WriteString(u"c", u"e", QString());                        // empty value ends with "="
    Ini.WriteString(u"b", u"t", QStringLiteral(u"\u00e4 \"q\" ")); // unquoted, unescaped, UTF-8
    QCOMPARE(Ini.SaveToBytes(), QByteArray("[a]\r\nk=9\r\nj=2\r\nnew=-7\r\n"
                                           "\r\n[b]\r\nm=2\r\nt=\xc3\xa4 \"q\" \r\n"
                                           "\r\n[c]\r\nz=1\r\ne=\r\n"));
    QCOMPARE(TIniFile().SaveToBytes(), QByteArray());
}

void tst_uIniFile::TrailingBackslashRoundTrip_data()
{
    QTest::addColumn<QString>("Value");
    QTest::addColumn<QByteArray>("Written");
    QTest::newRow("one at the end") << "C:\\" << QByteArray("[s]\r\nv=C:\\\\\r\n\r\nnext=1\r\n");
    QTest::newRow("only a backslash") << "\\" << QByteArray("[s]\r\nv=\\\\\r\n\r\nnext=1\r\n");
    QTest::newRow("two at the end") << "a\\\\" << QByteArray("[s]\r\nv=a\\\\\\\r\n\r\nnext=1\r\n");
    QTest::newRow("inside only") << "a\\b" << QByteArray("[s]\r\nv=a\\b\r\nnext=1\r\n");
}

void tst_uIniFile::TrailingBackslashRoundTrip()
{
    QFETCH(QString, Value);
    QFETCH(QByteArray, Written);
    TIniFile Ini;
    Ini.WriteString(u"s", u"v", Value);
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

void tst_uIniFile::BadInputLoads_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QByteArray Garbage(1 << 20, Qt::Uninitialized);
    quint32 Seed = 12345;
    for (char& Byte : Garbage) {
        Seed = Seed * 1664525u + 1013904223u;
        Byte = char(Seed >> 24);
    }
    QTest::newRow("binary garbage") << Garbage;
    QTest::newRow("garbage after a header") << "[s]\nn=5\n" + Garbage;
    QTest::newRow("odd-length utf-16") << QByteArray("\xff\xfe[\0s\0]\0\n\0n\0=\0"
                                                     "5\0x",
                                                     17);
    QTest::newRow("lone utf-16 bom") << QByteArray("\xff\xfe");
    QTest::newRow("lone utf-8 bom") << QByteArray("\xef\xbb\xbf");
    QTest::newRow("nul bytes") << QByteArray(4096, '\0');
    QTest::newRow("million character line") << "[s]\nn=" + QByteArray(1000000, '7');
    QTest::newRow("million brackets") << QByteArray(1000000, '[');
    QTest::newRow("million line breaks") << QByteArray(1000000, '\n');
    QTest::newRow("backslashes only") << QByteArray(1000000, '\\');
}

void tst_uIniFile::BadInputLoads()
{
    QFETCH(QByteArray, Bytes);
    const TIniFile Ini = Loaded(Bytes);
    const qint32 Value = Ini.ReadInteger(u"s", u"n", 10);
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
    QCOMPARE(Value.size(), 2000003);
    QVERIFY(Value.endsWith(QLatin1String("ababend")));
    QCOMPARE(Ini.ReadInteger(u"s", u"n", 10), 5);
}

QTEST_GUILESS_MAIN(tst_uIniFile)
#include "tst_uIniFile.moc"
