// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uWordListStrength.h"

#include "base/uTextFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {
using TChange = std::function<void(TPwdGenWords&)>;

// Words that make every part of the figure count: a word that another continues after a digit,
// one that ends in a symbol, duplicates after the case rule.
std::unique_ptr<TPwdGenWords> Generator()
{
    auto Result = std::make_unique<TPwdGenWords>();
    Result->SetWords(QStringList{"tree", "tree1house", "Tree", "house", "moss!", "fern", "oak", "oaks"});
    Result->SetNumWords(4);
    Result->SetDelimiter(QStringLiteral("-"));
    Result->SetWordCase(pgcLower);
    return Result;
}

bool Same(const TPasswordStrength& A, const TPasswordStrength& B)
{
    return A.Bits == B.Bits && A.Exact == B.Exact;
}
} // namespace

Q_DECLARE_METATYPE(TChange)

class tst_uWordListStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KeptFigureIsTheWorkedOutOne_data();
    void KeptFigureIsTheWorkedOutOne();
    void FigureIsReadFromTheFile();
    void UnusableFileGivesTheWorkedOutFigure_data();
    void UnusableFileGivesTheWorkedOutFigure();
    void KeptFigureTheGeneratorCannotGiveIsWorkedOut_data();
    void KeptFigureTheGeneratorCannotGiveIsWorkedOut();
    void FileKeepsTheNewestFigures();
};

void tst_uWordListStrength::KeptFigureIsTheWorkedOutOne_data()
{
    // Each change must find its own figure, not the one kept for the generator before it.
    QTest::addColumn<TChange>("Change");
    const auto Row = [](const char* Name, TChange Change) { QTest::newRow(Name) << Change; };
    Row("as it is", [](TPwdGenWords&) {});
    Row("one word changed", [](TPwdGenWords& G) {
        G.SetWords(QStringList{"tree", "tree1house", "Tree", "house", "moss!", "fern", "oak", "tree"});
    });
    Row("words split otherwise", [](TPwdGenWords& G) {
        G.SetWords(QStringList{"tre", "etree1house", "Tree", "house", "moss!", "fern", "oak", "oaks"});
    });
    Row("word case", [](TPwdGenWords& G) { G.SetWordCase(pgcRandom); });
    Row("number of words", [](TPwdGenWords& G) { G.SetNumWords(5); });
    Row("delimiter", [](TPwdGenWords& G) { G.SetDelimiter(QString()); });
    Row("digit and symbol", [](TPwdGenWords& G) { G.SetAddRandomDigitAndSymbol(true); });
    Row("template", [](TPwdGenWords& G) { G.SetUsePasswordFormat(true); });
}

void tst_uWordListStrength::KeptFigureIsTheWorkedOutOne()
{
    QFETCH(TChange, Change);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    // The unchanged generator's figure is kept first, so a key that missed a setting would find it.
    KeptGeneratorStrength(*Generator(), File, true);
    const std::unique_ptr<TPwdGenWords> Changed = Generator();
    Change(*Changed);
    const TPasswordStrength Expected = GeneratorStrength(*Changed);
    // Otherwise the row could not tell a key that misses its setting.
    if (QByteArray(QTest::currentDataTag()) != "as it is")
        QVERIFY(!Same(Expected, GeneratorStrength(*Generator())));
    QVERIFY(Same(KeptGeneratorStrength(*Changed, File, true), Expected));
    QVERIFY(Same(KeptGeneratorStrength(*Changed, File, true), Expected));
}

void tst_uWordListStrength::FigureIsReadFromTheFile()
{
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    const TPasswordStrength Worked = KeptGeneratorStrength(*Words, File, true);
    // A figure changed in the file shows that the second call read it instead of working it out.
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(File, Bytes));
    const QByteArray Figure = QByteArray::number(Worked.Bits, 'g', 17);
    QVERIFY(Bytes.contains(' ' + Figure + ' '));
    QVERIFY(WriteFileBytes(File, Bytes.replace(' ' + Figure + ' ', " 12.5 ")));
    QCOMPARE(KeptGeneratorStrength(*Words, File, true).Bits, 12.5);
}

void tst_uWordListStrength::UnusableFileGivesTheWorkedOutFigure_data()
{
    QTest::addColumn<QByteArray>("Content");
    QTest::addColumn<bool>("IsFolder");
    QTest::newRow("garbage") << QByteArray("\x00\xff junk\n\n  \n", 12) << false;
    QTest::newRow("key without figure") << QByteArray("1:x\n") << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
}

void tst_uWordListStrength::UnusableFileGivesTheWorkedOutFigure()
{
    QFETCH(QByteArray, Content);
    QFETCH(bool, IsFolder);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    if (IsFolder)
        QVERIFY(QDir(Folder.path()).mkdir(QStringLiteral("WordListStrength.cache")));
    else
        QVERIFY(WriteFileBytes(File, Content));
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    QVERIFY(Same(KeptGeneratorStrength(*Words, File, true), GeneratorStrength(*Words)));
    QVERIFY(Same(KeptGeneratorStrength(*Words, File, true), GeneratorStrength(*Words)));
}

void tst_uWordListStrength::KeptFigureTheGeneratorCannotGiveIsWorkedOut_data()
{
    QTest::addColumn<QByteArray>("Figure");
    // Four words of eight give at most 16 bits, with the digit and the symbol some more.
    for (const char* Figure : {"x", "nan", "inf", "-inf", "-1", "1e300", "40"})
        QTest::newRow(Figure) << QByteArray(Figure);
}

void tst_uWordListStrength::KeptFigureTheGeneratorCannotGiveIsWorkedOut()
{
    QFETCH(QByteArray, Figure);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    const TPasswordStrength Worked = KeptGeneratorStrength(*Words, File, true);
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(File, Bytes));
    const QByteArray Kept = ' ' + QByteArray::number(Worked.Bits, 'g', 17) + ' ';
    QVERIFY(Bytes.contains(Kept));
    QVERIFY(WriteFileBytes(File, Bytes.replace(Kept, ' ' + Figure + ' ')));
    QVERIFY(Same(KeptGeneratorStrength(*Words, File, true), Worked));
}

void tst_uWordListStrength::FileKeepsTheNewestFigures()
{
    // The file stays small however many settings are tried: the oldest figures go first.
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    constexpr int Kept = 64;
    for (int NumWords = 1; NumWords <= Kept + 6; ++NumWords) {
        Words->SetNumWords(NumWords);
        KeptGeneratorStrength(*Words, File, true);
    }
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(File, Bytes));
    QCOMPARE(Bytes.count('\n'), Kept);
    // The newest is read back; the first one was worked out again (a figure put in its place would show).
    QVERIFY(Bytes.startsWith("2:"));
    QVERIFY(Bytes.contains(":" + QByteArray::number(Kept + 6) + ":"));
    QVERIFY(!Bytes.contains(":1:0:2d "));
}

QTEST_APPLESS_MAIN(tst_uWordListStrength)
#include "tst_uWordListStrength.moc"
