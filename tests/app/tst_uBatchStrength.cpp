// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program: the strength of word passwords is worked out once per list and
// settings and then read by later runs, while a --strength run changes no file.
#include "support/ProgramFolder.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

class tst_uBatchStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KeptOncePerListAndSettings();
    void KeptFigureThatIsNoNumberIsWorkedOut();
    void PipeInPlaceOfTheFileHoldsNoRun();
};

namespace {
// A folder whose settings make word passwords of the test list.
void UseWords(const TProgramFolder& Folder)
{
    Folder.WriteFile(QStringLiteral("Settings.ini"),
                     "[General]\r\nGeneratorType=2\r\nWordListName=Test\r\nNumberOfWords=3\r\n");
}
const QString Kept = QStringLiteral("WordListStrength.cache");
} // namespace

void tst_uBatchStrength::KeptOncePerListAndSettings()
{
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    UseWords(Folder);
    const TRunResult Figure = Folder.Run({QStringLiteral("--strength")});
    QCOMPARE(Figure.ExitCode, 0);
    QVERIFY(!QFile::exists(Folder.Path(Kept)));
    // Two runs that make passwords: the second finds what the first one kept, the list's profile
    // and its chains for the delimiter (a key that changed from process to process would add more
    // lines). Another number of words needs nothing new, another delimiter its chains.
    for (int Round = 0; Round < 2; ++Round)
        QCOMPARE(Folder.Run({QStringLiteral("--stdout")}).ExitCode, 0);
    QCOMPARE(Folder.ReadFile(Kept).count('\n'), 2);
    QCOMPARE(Folder.Run({QStringLiteral("--stdout"), QStringLiteral("--words"), QStringLiteral("4")}).ExitCode, 0);
    QCOMPARE(Folder.ReadFile(Kept).count('\n'), 2);
    QCOMPARE(Folder.Run({QStringLiteral("--stdout"), QStringLiteral("--delimiter"), QStringLiteral("+")}).ExitCode, 0);
    QCOMPARE(Folder.ReadFile(Kept).count('\n'), 3);
    const TRunResult Again = Folder.Run({QStringLiteral("--strength")});
    QCOMPARE(Again.Out, Figure.Out);
    QCOMPARE(Again.Err, Figure.Err);
}

void tst_uBatchStrength::KeptFigureThatIsNoNumberIsWorkedOut()
{
    // Two words of two: 3 bits, weak, however the kept figure was spoilt.
    TProgramFolder Folder;
    UseWords(Folder);
    const TRunResult Figure = Folder.Run({QStringLiteral("--strength")});
    QVERIFY(Figure.Out.startsWith("3.00 "));
    QCOMPARE(Folder.Run({QStringLiteral("--stdout")}).ExitCode, 0);
    // The profile: two distinct words of two drawn, one bit each, lengths that tell nothing.
    const QByteArray Bytes = Folder.ReadFile(Kept);
    QVERIFY(Bytes.contains(" 2 2 1 0 "));
    for (const char* Spoilt : {" 2 2 nan 0 ", " 2 2 inf 0 ", " 2 2 1e300 0 ", " 2 2 x 0 "}) {
        Folder.WriteFile(Kept, QByteArray(Bytes).replace(" 2 2 1 0 ", Spoilt));
        const TRunResult Again = Folder.Run({QStringLiteral("--strength")});
        QCOMPARE(Again.Out, Figure.Out);
    }
}

void tst_uBatchStrength::PipeInPlaceOfTheFileHoldsNoRun()
{
#ifdef Q_OS_UNIX
    TProgramFolder Folder;
    UseWords(Folder);
    QCOMPARE(mkfifo(QFile::encodeName(Folder.Path(Kept)).constData(), 0600), 0);
    for (const char* Mode : {"--stdout", "--strength"}) {
        const TRunResult Run = Folder.Run({QString::fromLatin1(Mode)}, {}, {}, 10000);
        QVERIFY2(!Run.Crashed, "the run waited on the pipe");
        QCOMPARE(Run.ExitCode, 0);
    }
    QVERIFY(!QFileInfo(Folder.Path(Kept)).isFile());
#else
    QSKIP("named pipes are a Unix matter");
#endif
}

QTEST_GUILESS_MAIN(tst_uBatchStrength)
#include "tst_uBatchStrength.moc"
