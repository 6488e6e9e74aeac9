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

// The lines of the file, each split into its fields.
QList<QByteArrayList> KeptLines(const QString& File)
{
    QByteArray Bytes;
    QList<QByteArrayList> Lines;
    if (ReadFileBytes(File, Bytes))
        for (const QByteArray& Line : Bytes.split('\n'))
            if (!Line.isEmpty())
                Lines.append(Line.split(' '));
    return Lines;
}

void WriteKeptLines(const QString& File, const QList<QByteArrayList>& Lines)
{
    QByteArray Bytes;
    for (const QByteArrayList& Line : Lines)
        Bytes += Line.join(' ') + '\n';
    QVERIFY(WriteFileBytes(File, Bytes));
}

// The index of the profile line, the one of seven fields; -1 when there is none.
qsizetype ProfileLine(const QList<QByteArrayList>& Lines)
{
    for (qsizetype Line = 0; Line < Lines.size(); ++Line)
        if (Lines[Line].size() == 7)
            return Line;
    return -1;
}
} // namespace

Q_DECLARE_METATYPE(TChange)

class tst_uWordListStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KeptFigureIsTheWorkedOutOne_data();
    void KeptFigureIsTheWorkedOutOne();
    void ProfileIsReadFromTheFile_data();
    void ProfileIsReadFromTheFile();
    void UnusableFileGivesTheWorkedOutFigure_data();
    void UnusableFileGivesTheWorkedOutFigure();
    void KeptValuesTheListCannotHaveAreWorkedOut_data();
    void KeptValuesTheListCannotHaveAreWorkedOut();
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

void tst_uWordListStrength::ProfileIsReadFromTheFile_data()
{
    // Neither the number of words nor the digit option is part of what is kept: every row finds
    // the profile the first call kept.
    QTest::addColumn<int>("NumWords");
    QTest::addColumn<bool>("DigitAndSymbol");
    QTest::newRow("as kept") << 4 << false;
    QTest::newRow("more words") << 5 << false;
    QTest::newRow("digit and symbol") << 4 << true;
}

void tst_uWordListStrength::ProfileIsReadFromTheFile()
{
    QFETCH(int, NumWords);
    QFETCH(bool, DigitAndSymbol);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    KeptGeneratorStrength(*Generator(), File, true);
    // Word bits changed in the file show that the call read them instead of working them out:
    // the figure moves by half a bit per word.
    const QList<QByteArrayList> Lines = KeptLines(File);
    const qsizetype Profile = ProfileLine(Lines);
    QVERIFY(Profile >= 0);
    QList<QByteArrayList> Changed = Lines;
    Changed[Profile][3] = QByteArray::number(Lines[Profile][3].toDouble() - 0.5, 'g', 17);
    WriteKeptLines(File, Changed);
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    Words->SetNumWords(NumWords);
    Words->SetAddRandomDigitAndSymbol(DigitAndSymbol);
    const double Expected = GeneratorStrength(*Words).Bits - 0.5 * NumWords;
    QVERIFY(qFuzzyCompare(KeptGeneratorStrength(*Words, File, true).Bits, Expected));
    QCOMPARE(KeptLines(File).size(), Lines.size());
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

void tst_uWordListStrength::KeptValuesTheListCannotHaveAreWorkedOut_data()
{
    // The field of the profile line (counting the key as 0), or of the chains line when negative.
    QTest::addColumn<int>("Field");
    QTest::addColumn<QByteArray>("Value");
    // Seven distinct words of eight: at most log2 7 bits a word.
    for (const char* Bits : {"x", "nan", "inf", "-inf", "-1", "1e300", "2.9"})
        QTest::addRow("word bits %s", Bits) << 3 << QByteArray(Bits);
    QTest::newRow("no distinct words") << 1 << QByteArray("0");
    QTest::newRow("more distinct words than drawn") << 1 << QByteArray("9");
    QTest::newRow("other words drawn") << 2 << QByteArray("7");
    QTest::newRow("length bits above word bits") << 4 << QByteArray("2.8");
    QTest::newRow("length bits not a number") << 4 << QByteArray("nan");
    QTest::newRow("a flag that is none") << 5 << QByteArray("11x1");
    QTest::newRow("characters cut") << 6 << QByteArray("006");
    QTest::newRow("characters not hex") << 6 << QByteArray("00zz");
    QTest::newRow("no prefix chain") << -1 << QByteArray("0");
    QTest::newRow("a chain longer than the words") << -1 << QByteArray("8");
    QTest::newRow("suffix chain below 0") << -2 << QByteArray("-1");
}

void tst_uWordListStrength::KeptValuesTheListCannotHaveAreWorkedOut()
{
    QFETCH(int, Field);
    QFETCH(QByteArray, Value);
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    // With the digit and the symbol every kept value counts in the figure.
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    Words->SetAddRandomDigitAndSymbol(true);
    const TPasswordStrength Worked = KeptGeneratorStrength(*Words, File, true);
    QList<QByteArrayList> Lines = KeptLines(File);
    const qsizetype Profile = ProfileLine(Lines);
    QVERIFY(Profile >= 0 && Lines.size() == 2);
    if (Field > 0)
        Lines[Profile][Field] = Value;
    else
        Lines[1 - Profile][-Field] = Value;
    WriteKeptLines(File, Lines);
    QVERIFY(Same(KeptGeneratorStrength(*Words, File, true), Worked));
}

void tst_uWordListStrength::FileKeepsTheNewestFigures()
{
    // The file stays small however many delimiters are tried: the oldest lines go first.
    QTemporaryDir Folder;
    const QString File = Folder.filePath(QStringLiteral("WordListStrength.cache"));
    const std::unique_ptr<TPwdGenWords> Words = Generator();
    constexpr int Kept = 64;
    for (int Delimiter = 0; Delimiter < Kept + 6; ++Delimiter) {
        Words->SetDelimiter(QStringLiteral("=%1=").arg(Delimiter));
        KeptGeneratorStrength(*Words, File, true);
    }
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(File, Bytes));
    QCOMPARE(Bytes.count('\n'), Kept);
    QVERIFY(Bytes.contains(":" + QStringLiteral("=%1=").arg(Kept + 5).toUtf8().toHex() + " "));
    QVERIFY(!Bytes.contains(":" + QByteArray("=0=").toHex() + " "));
}

QTEST_APPLESS_MAIN(tst_uWordListStrength)
#include "tst_uWordListStrength.moc"
