// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uRandom.h"
#include "support/UrlRecorder.h"
#include "support/PairwiseLists.h"
#include "ui/uFunctions.h"
#include "ui/uMessages.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {
// The dialogs show "*.*" as Windows users know it; elsewhere it would hide files without a dot.
#ifdef Q_OS_WIN
const QString AnyFileMask = QStringLiteral("*.*");
#else
const QString AnyFileMask = QStringLiteral("*");
#endif
// One call of the message sink, kept so that ShellOpen() can check how many messages came and what
// each said.
struct TRecordedMessage
{
    TMessageKind Kind;
    QString Text;
};
} // namespace

// Checks the free functions for duplicate lines, case conversion, opening targets and dialog
// filters, mostly from data rows. Messages go to a sink that lives from init() to cleanup(), so
// they end up in FMessages instead of reaching the user.
class tst_uFunctions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void FindDuplicateLine_data();
    void FindDuplicateLine();
    void FindDuplicateLineAgreesWithPairwiseDefinition();
    void CaseConversion_data();
    void CaseConversion();
    void RandomCaseChangesOnlyTheCaseOfLetters();
    void RandomCaseDrawsPerLetter();
    void RandomCaseDrawsOncePerCodePoint();
    void ShellOpen_data();
    void ShellOpen();
    void MakeDialogFilter_data();
    void MakeDialogFilter();

private:
    QList<TRecordedMessage> FMessages;
};

void tst_uFunctions::init()
{
    // Qt Test calls init() before each data row, so the messages a row counts are its own.
    FMessages.clear();
    SetMessageSink([this](TMessageKind Kind, const QString& Text) { FMessages.append({Kind, Text}); });
}

void tst_uFunctions::cleanup()
{
    // Runs after a failed test too, so the sink, which holds a pointer to this object, does not
    // stay installed.
    SetMessageSink({});
}

// Unique is the expected return value, true when no line repeats. Duplicate is the expected output
// text, which is empty whenever the lines are unique.
void tst_uFunctions::FindDuplicateLine_data()
{
    QTest::addColumn<QStringList>("Lines");
    QTest::addColumn<bool>("IgnoreEmpty");
    QTest::addColumn<bool>("Unique");
    QTest::addColumn<QString>("Duplicate");
    QTest::newRow("empty list") << QStringList{} << true << true << QString();
    QTest::newRow("empty lines only") << QStringList{"", "", ""} << true << true << QString();
    QTest::newRow("two empty lines among passwords") << QStringList{"p1", "", "p2", ""} << true << true << QString();
    // Both x and the empty line repeat here. The last line with a twin is the empty one at index
    // 3, so the reported text is empty although the result is false.
    QTest::newRow("empty lines counted when asked") << QStringList{"x", "", "x", ""} << false << false << QString();
    QTest::newRow("case matters") << QStringList{"Abc", "abc"} << true << true << QString();
    QTest::newRow("x y x") << QStringList{"x", "y", "x"} << true << false << "x";
    // All four lines have a twin. The one reported is the last of them, b at index 3, and not a,
    // whose repeat is met first when reading from the top.
    QTest::newRow("a b a b reports the last") << QStringList{"a", "b", "a", "b"} << true << false << "b";
    // The unique b at the end must not wipe out the a found before it.
    QTest::newRow("twin before a later unique line") << QStringList{"a", "a", "b"} << true << false << "a";
    QTest::newRow("trailing space differs") << QStringList{"a", "a "} << true << true << QString();
    // The middle line differs from the others only in the case of its first letter, so it is no
    // twin; the first and third lines are.
    QTest::newRow("non-ascii") << QStringList{"\u00e4\u00df", "\u00c4\u00df", "\u00e4\u00df"} << true << false
                               << "\u00e4\u00df";
}

void tst_uFunctions::FindDuplicateLine()
{
    QFETCH(QStringList, Lines);
    QFETCH(bool, IgnoreEmpty);
    QFETCH(bool, Unique);
    QFETCH(QString, Duplicate);
    // Filled beforehand, so that a function which leaves its output alone when the lines are
    // unique fails the comparison with an empty Duplicate.
    QString Found = QStringLiteral("stale");
    // The :: is needed because the test method of the same name hides the free function inside
    // this class.
    QCOMPARE(::FindDuplicateLine(Lines, IgnoreEmpty, Found), Unique);
    QCOMPARE(Found, Duplicate);
}

void tst_uFunctions::FindDuplicateLineAgreesWithPairwiseDefinition()
{
    // Few distinct words, so most lists have repeats, often several, and often empty lines.
    const QStringList Words{"", "a", "A", "b", "ab", "ba", "\u00e4", "x y"};
    // A fixed seed gives the same lists on every run, so a failure can be repeated.
    QRandomGenerator Random(20210305);
    int WithDuplicates = 0;
    for (int Round = 0; Round < 3000; ++Round) {
        QStringList Lines;
        // The upper bound is excluded: lists have 0 to 11 lines, so the empty list and the single
        // line occur as well.
        const int Count = Random.bounded(0, 12);
        for (int I = 0; I < Count; ++I)
            Lines.append(Words[Random.bounded(Words.size())]);
        for (const bool IgnoreEmpty : {false, true}) {
            QString Expected, Actual;
            const bool ExpectedResult = PairwiseDuplicateLine(Lines, IgnoreEmpty, Expected);
            QCOMPARE(::FindDuplicateLine(Lines, IgnoreEmpty, Actual), ExpectedResult);
            QCOMPARE(Actual, Expected);
            WithDuplicates += ExpectedResult ? 0 : 1;
        }
    }
    // Guards the test itself. Each of the 3000 rounds is checked twice, and if few of those 6000
    // checks had a duplicate, the agreement would say little about which line is reported.
    QVERIFY(WithDuplicates > 1000);
}

void tst_uFunctions::CaseConversion_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Upper");
    QTest::addColumn<QString>("Lower");
    QTest::newRow("umlauts") << "\u00e4\u00d6\u00fc"
                             << "\u00c4\u00d6\u00dc"
                             << "\u00e4\u00f6\u00fc";
    // Full Unicode upper-casing turns U+00DF into SS and would lengthen the line from 6 to 7. The
    // one-to-one mapping expected here leaves the character as it is.
    QTest::newRow("sharp s keeps its length") << "Stra\u00dfe"
                                              << "STRA\u00dfE"
                                              << "stra\u00dfe";
    // The mapping does not run both ways: U+1E9E goes down to U+00DF, but U+00DF does not go up to
    // U+1E9E.
    QTest::newRow("capital sharp s") << "\u1e9e"
                                     << "\u1e9e"
                                     << "\u00df";
    // Both small sigmas, U+03C3 and the final form U+03C2, go up to U+03A3. Going down, an
    // existing final sigma stays as it is.
    QTest::newRow("greek") << "\u03a3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2"
                           << "\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3"
                           << "\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2";
    QTest::newRow("digits and symbols untouched") << "0123-+*/ #%&"
                                                  << "0123-+*/ #%&"
                                                  << "0123-+*/ #%&";
    // These letters take two QChars each, so a conversion working on single QChars would leave
    // them unchanged.
    QTest::newRow("outside the basic plane") << "\U00010428x\U00010400"
                                             << "\U00010400X\U00010400"
                                             << "\U00010428x\U00010428";
    // Half a surrogate pair is no letter. It must be kept, and it must not swallow the a that
    // follows.
    QTest::newRow("lone surrogate passes through")
        << QString(QChar(0xd800)) + "a" << QString(QChar(0xd800)) + "A" << QString(QChar(0xd800)) + "a";
    QTest::newRow("empty line") << ""
                                << ""
                                << "";
}

void tst_uFunctions::CaseConversion()
{
    QFETCH(QString, Text);
    QFETCH(QString, Upper);
    QFETCH(QString, Lower);
    // The second line shows that the conversion goes through the whole list and does not stop
    // after the first line.
    QStringList Lines{Text, QStringLiteral("Second")};
    UpperCaseLines(Lines);
    QCOMPARE(Lines, QStringList({Upper, QStringLiteral("SECOND")}));
    // The functions change the list in place, so lower-casing starts again from the original text.
    Lines = QStringList{Text, QStringLiteral("Second")};
    LowerCaseLines(Lines);
    QCOMPARE(Lines, QStringList({Lower, QStringLiteral("second")}));
}

void tst_uFunctions::RandomCaseChangesOnlyTheCaseOfLetters()
{
    const QString Symbols = QStringLiteral("0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\u20ac\u00a7");
    const QString Letters = QStringLiteral("abcXYZ\u00e4\u00c4\u00df\u03c3\u03a3\U00010428");
    for (int Round = 0; Round < 50; ++Round) {
        QStringList Lines{Symbols, Letters, QString()};
        RandomCaseLines(Lines);
        QCOMPARE(Lines.size(), 3);
        QCOMPARE(Lines[0], Symbols);
        QCOMPARE(Lines[1].size(), Letters.size());
        // The draws are random, so no fixed result can be expected. Lower-casing both sides
        // removes the drawn case, and any other change to the letters would still show.
        QStringList Lowered{Lines[1]};
        LowerCaseLines(Lowered);
        QStringList Expected{Letters};
        LowerCaseLines(Expected);
        QCOMPARE(Lowered, Expected);
        QCOMPARE(Lines[2], QString());
    }
}

void tst_uFunctions::RandomCaseDrawsPerLetter()
{
    // Each letter has its own draw: a long line of one letter comes out mixed, on every line
    // (a draw per line or per word would give all-upper or all-lower lines).
    QStringList Lines(20, QString(200, QChar(0xe4)));
    RandomCaseLines(Lines);
    // With an even draw, a line of 200 letters comes out in a single case with a chance of 2 in
    // 2^200, so a failure here is not bad luck.
    for (const QString& Line : Lines) {
        QVERIFY(Line.contains(QChar(0xe4)));
        QVERIFY(Line.contains(QChar(0xc4)));
    }
}

void tst_uFunctions::RandomCaseDrawsOncePerCodePoint()
{
    // Even bytes draw true (upper case), odd bytes false; digits and a letter outside the basic
    // plane take one draw each as well, so the letters after them still get their own bytes.
    int Drawn = 0;
    // Declared after Drawn, which its lambda refers to, so the counter outlives the source.
    const TScopedRandomByteSource Source([&Drawn](std::span<std::uint8_t> Bytes) {
        for (std::uint8_t& Byte : Bytes)
            Byte = std::uint8_t(Drawn++ % 2);
    });
    QStringList Lines{QStringLiteral("aB1\U00010400c"), QString(), QStringLiteral("\u00df\u00e4")};
    RandomCaseLines(Lines);
    // The draws run a 0, B 1, digit 0, U+10400 1, c 0, then U+00DF 1 and U+00E4 0 on the last
    // line. The letters with 0 become upper case, those with 1 lower case.
    QCOMPARE(Lines, QStringList({QStringLiteral("Ab1\U00010428C"), QString(), QStringLiteral("\u00df\u00c4")}));
    // Five code points on the first line, none on the empty one and two on the last make 7.
    // Counting QChars would give 8.
    QCOMPARE(Drawn, 7);
}

// An empty Opened means that the target must be refused: nothing is opened and one warning
// appears.
void tst_uFunctions::ShellOpen_data()
{
    QTest::addColumn<QString>("Target");
    QTest::addColumn<QString>("Opened");
    QTest::newRow("web page") << "https://example.org/forum/"
                              << "https://example.org/forum/";
    QTest::newRow("mail link") << "mailto:help@example.org?subject=Vornak"
                               << "mailto:help@example.org?subject=Vornak";
    QTest::newRow("existing file") << "present.txt"
                                   << "present.txt";
    QTest::newRow("missing file") << "History-missing.txt"
                                  << "";
    QTest::newRow("empty target") << ""
                                  << "";
}

void tst_uFunctions::ShellOpen()
{
    QFETCH(QString, Target);
    QFETCH(QString, Opened);
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    QFile Present(Dir.filePath(QStringLiteral("present.txt")));
    QVERIFY(Present.open(QIODevice::WriteOnly));
    Present.close();
    const QString OldDir = QDir::currentPath();
    // The file rows use relative names, so they resolve only while the temporary directory is the
    // current one.
    QVERIFY(QDir::setCurrent(Dir.path()));
    TUrlRecorder Recorder({QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("file")});
    const bool Result = ::ShellOpen(Target);
    // Put back before the first check, because a failing check returns at once and would leave the
    // process in a directory that is about to be deleted.
    QDir::setCurrent(OldDir);
    if (Opened.isEmpty()) {
        QVERIFY(!Result);
        QVERIFY(Recorder.Urls.isEmpty());
        QCOMPARE(FMessages.size(), 1);
        QCOMPARE(FMessages[0].Kind, TMessageKind::Warning);
        QCOMPARE(FMessages[0].Text, QStringLiteral("Could not open the following file:\r\n\r\n") + Target);
    } else {
        QVERIFY(Result);
        QVERIFY(FMessages.isEmpty());
        QCOMPARE(Recorder.Urls.size(), 1);
        const QUrl Url = Recorder.Urls[0];
        // File paths are compared in canonical form, since the temporary directory may be reached
        // through a symbolic link and then has two spellings.
        if (Url.isLocalFile())
            QCOMPARE(QFileInfo(Url.toLocalFile()).canonicalFilePath(),
                     QFileInfo(Dir.filePath(Opened)).canonicalFilePath());
        else
            QCOMPARE(Url.toString(), Opened);
    }
}

void tst_uFunctions::MakeDialogFilter_data()
{
    QTest::addColumn<QStringList>("Captions");
    QTest::addColumn<QStringList>("Masks");
    QTest::addColumn<QString>("Filter");
    QTest::newRow("three pairs") << QStringList{"Word list", "Text files", "All files"}
                                 << QStringList{"*.wordlist", "*.txt", "*.*"}
                                 << "Word list (*.wordlist)|*.wordlist|Text files (*.txt)|*.txt|All files (*.*)|*.*";
    // The third mask has no caption, so it is dropped; the shorter list sets the number of pairs.
    QTest::newRow("only the pairs present in both")
        << QStringList{"Word list", "Text files"} << QStringList{"*.wordlist", "*.txt", "*.*"}
        << "Word list (*.wordlist)|*.wordlist|Text files (*.txt)|*.txt";
    QTest::newRow("placeholders in a caption stay")
        << QStringList{"%s files"} << QStringList{"*.x"} << "%s files (*.x)|*.x";
    QTest::newRow("nothing") << QStringList{} << QStringList{"*.txt"} << "";
}

void tst_uFunctions::MakeDialogFilter()
{
    QFETCH(QStringList, Captions);
    QFETCH(QStringList, Masks);
    QFETCH(QString, Filter);
    QCOMPARE(::MakeDialogFilter(Captions, Masks), Filter);
    // The filter string keeps *.* on every platform, but in the name filters that mask becomes
    // AnyFileMask. The loop stops at the shorter list, as the filter string does.
    QStringList NameFilters;
    for (qsizetype I = 0; I < std::min(Captions.size(), Masks.size()); ++I)
        NameFilters.append(
            QStringLiteral("%1 (%2)").arg(Captions[I], Masks[I] == "*.*" ? AnyFileMask : Masks[I]));
    QCOMPARE(DialogNameFilters(Captions, Masks), NameFilters);
}

QTEST_MAIN(tst_uFunctions)
#include "tst_uFunctions.moc"
