// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextUtils.h"

#include "support/NeverDrawn.h"

#include <QDir>
#include <QTest>

// Checks the text helpers with Qt Test. Each slot whose name ends in _data fills a table, and the
// slot of the same name without that ending runs once per row, fetching the columns by name, so
// column names and types must agree between the two. The last two slots have no table and call the
// helpers directly. The slots share no state, so their order does not matter.
class tst_uTextUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void LineSplitter_data();
    void LineSplitter();
    void CodePoints_data();
    void CodePoints();
    void EscapeControls_data();
    void EscapeControls();
    void Drawable_data();
    void Drawable();
    void AsciiCase();
    void TrailingDelimiterUnlessEmpty();
};

void tst_uTextUtils::LineSplitter_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Lines");
    QTest::newRow("empty text, no line") << "" << QStringList{};
    QTest::newRow("CR LF, LF and CR each end a line") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("a final line end starts nothing") << "a\r\n" << QStringList{"a"};
    QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
    // Each line end closes one line and nothing follows the last, so two line feeds give two empty
    // lines, not three.
    QTest::newRow("empty lines stay") << "\n\n" << QStringList{"", ""};
    QTest::newRow("a lone CR at the end") << "a\r" << QStringList{"a"};
    QTest::newRow("other separators are text")
        << QStringLiteral(u"a\u2028b\u0085c") << QStringList{QStringLiteral(u"a\u2028b\u0085c")};
}

void tst_uTextUtils::LineSplitter()
{
    QFETCH(QString, Text);
    QFETCH(QStringList, Lines);
    QStringList Found;
    // Next fills Line and returns false when no line is left; each view is copied into a string
    // before the next call.
    TLineSplitter Splitter(Text);
    for (QStringView Line; Splitter.Next(Line);)
        Found.append(Line.toString());
    QCOMPARE(Found, Lines);
    QVERIFY(Splitter.AtEnd());
}

void tst_uTextUtils::CodePoints_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QList<uint>>("CodePoints");
    QTest::newRow("ASCII") << "ab" << QList<uint>{'a', 'b'};
    // U+1F600 takes two UTF-16 units, so this text has four units but three code points.
    QTest::newRow("a pair is one code point") << QStringLiteral(u"x\U0001F600y") << QList<uint>{'x', 0x1F600, 'y'};
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u'a' << QList<uint>{0xD83D, 'a'};
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QList<uint>{0xDE00};
    QTest::newRow("high surrogate at the end") << QStringLiteral(u"a") + QChar(0xD83D) << QList<uint>{'a', 0xD83D};
}

void tst_uTextUtils::CodePoints()
{
    QFETCH(QString, Text);
    QFETCH(QList<uint>, CodePoints);
    QList<uint> Read;
    QString Written;
    // The loop has no increment because ReadCodePoint moves At past what it read.
    for (qsizetype At = 0; At < Text.size();) {
        // Must be taken before ReadCodePoint changes At. In "x", U+1F600, "y", At 1 gives End 3.
        const qsizetype End = CodePointEnd(Text, At);
        Read.append(ReadCodePoint(Text, At));
        QCOMPARE(At, End);
        AppendCodePoint(Written, Read.last());
    }
    QCOMPARE(Read, CodePoints);
    // Writing back what was read must restore the text unit for unit, lone surrogates included.
    QCOMPARE(Written, Text);
}

void tst_uTextUtils::EscapeControls_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("plain") << QStringLiteral(u"rule: a-z \u00e4") << QStringLiteral(u"rule: a-z \u00e4");
    // The doubled backslash stands for one real backslash, so a single control character becomes
    // four visible ones.
    QTest::newRow("escape sequence") << QStringLiteral("\x1B]0;owned\x07x") << QStringLiteral("\\x1B]0;owned\\x07x");
    QTest::newRow("NUL, CR and tab") << QString(QChar(0)) + QStringLiteral("\r\t") << QStringLiteral("\\x00\\x0D\\x09");
    QTest::newRow("DEL and C1") << QStringLiteral(u"\x7F\x9B\x85") << QStringLiteral("\\x7F\\x9B\\x85");
    // Line feed is the exception: it passes through, while carriage return and tab are escaped.
    QTest::newRow("line feed kept") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
}

void tst_uTextUtils::EscapeControls()
{
    QFETCH(QString, Text);
    QFETCH(QString, Expected);
    // The leading :: selects the free function; the bare name would find this slot, which takes no
    // arguments.
    QCOMPARE(::EscapeControls(Text), Expected);
}

void tst_uTextUtils::Drawable_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<bool>("Drawable");
    QTest::addColumn<QString>("Kept");
    QTest::addColumn<QString>("KeptInDelimiter");
    for (const TNeverDrawn& Character : NeverDrawn) {
        const QString Text = QStringLiteral("a") + Character.Text() + QStringLiteral("b");
        // Tab makes a text undrawable, yet DrawableDelimiter keeps it: "a", tab, "b" stays whole
        // there but becomes "ab" in DrawableText.
        const bool Tab = Character.CodePoint == u'\t';
        QTest::newRow(Character.Name) << Text << false << QStringLiteral("ab") << (Tab ? Text : QStringLiteral("ab"));
    }
    // The opposite case: these texts must count as drawable and leave both filters unchanged, so a
    // filter that removes too much fails here.
    const struct
    {
        const char* Name;
        QString Text;
    } Shown[] = {
        {"space and ASCII punctuation", QStringLiteral(" !~")},
        {"letters with marks", QStringLiteral(u"\u00e4\u00df\u00c5")},
        {"combining acute accent", QStringLiteral(u"e\u0301")},
        {"Hebrew and Arabic letters", QStringLiteral(u"\u05d0\u0627")},
        {"CJK", QStringLiteral(u"\u4e2d\u6587")},
        {"en dash and euro sign", QStringLiteral(u"\u2013\u20ac")},
        {"braille pattern with a dot", QStringLiteral(u"\u2801")},
        {"Hangul letters", QStringLiteral(u"\u3131\uac00")},
        {"emoji outside the BMP", QStringLiteral(u"\U0001F511")},
    };
    for (const auto& Row : Shown)
        QTest::newRow(Row.Name) << Row.Text << true << Row.Text << Row.Text;
}

void tst_uTextUtils::Drawable()
{
    QFETCH(QString, Text);
    QFETCH(bool, Drawable);
    QFETCH(QString, Kept);
    QFETCH(QString, KeptInDelimiter);
    QCOMPARE(IsDrawableText(Text), Drawable);
    QCOMPARE(DrawableText(Text), Kept);
    QCOMPARE(DrawableDelimiter(Text), KeptInDelimiter);
}

void tst_uTextUtils::AsciiCase()
{
    // Only A to Z fold: a locale rule must never change what matches.
    QCOMPARE(AsciiUpperCase(QStringLiteral(u"abz\u00e4i\u0131")), QStringLiteral(u"ABZ\u00e4I\u0131"));
    QCOMPARE(AsciiLowerCase(QStringLiteral(u"ABZ\u00c4I\u0130")), QStringLiteral(u"abz\u00c4i\u0130"));
    QVERIFY(SameText(u"Settings.INI", u"settings.ini"));
    QVERIFY(!SameText(u"\u00e4", u"\u00c4"));
    QVERIFY(!SameText(u"ab", u"abc"));
    QVERIFY(StartsText(u"--lang=", u"--LANG=de"));
    // The prefix comes first; a text shorter than the prefix is no match.
    QVERIFY(!StartsText(u"--lang=", u"--LAN"));
}

void tst_uTextUtils::TrailingDelimiterUnlessEmpty()
{
    // An empty path stays empty, since a lone separator would name the root directory on Unix.
    QCOMPARE(IncludeTrailingPathDelimiterUnlessEmpty(QString()), QString());
    QCOMPARE(IncludeTrailingPathDelimiterUnlessEmpty(QStringLiteral("a")), QStringLiteral("a") + QDir::separator());
    // Either slash counts as a trailing delimiter, whatever QDir::separator() returns, so none is
    // added.
    QCOMPARE(IncludeTrailingPathDelimiterUnlessEmpty(QStringLiteral("a\\")), QStringLiteral("a\\"));
    QCOMPARE(IncludeTrailingPathDelimiterUnlessEmpty(QStringLiteral("a/")), QStringLiteral("a/"));
}

// Runs the slots under QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_uTextUtils)
#include "tst_uTextUtils.moc"
