// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program: the strength of word passwords is worked out once per list and
// settings and then read by later runs, while a --strength run changes no file.
#include "support/ProgramFolder.h"

class tst_uBatchStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KeptOncePerListAndSettings();
};

void tst_uBatchStrength::KeptOncePerListAndSettings()
{
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    Folder.WriteFile(QStringLiteral("Settings.ini"),
                     "[General]\r\nGeneratorType=2\r\nWordListName=Test\r\nNumberOfWords=3\r\n");
    const QString Kept = QStringLiteral("WordListStrength.cache");
    const TRunResult Figure = Folder.Run({QStringLiteral("--strength")});
    QCOMPARE(Figure.ExitCode, 0);
    QVERIFY(!QFile::exists(Folder.Path(Kept)));
    // Two runs that make passwords: the second finds the first one's figure (a key that changed
    // from process to process would add a second line).
    for (int Round = 0; Round < 2; ++Round)
        QCOMPARE(Folder.Run({QStringLiteral("--stdout")}).ExitCode, 0);
    QCOMPARE(Folder.ReadFile(Kept).count('\n'), 1);
    QCOMPARE(Folder.Run({QStringLiteral("--stdout"), QStringLiteral("--words"), QStringLiteral("4")}).ExitCode, 0);
    QCOMPARE(Folder.ReadFile(Kept).count('\n'), 2);
    const TRunResult Again = Folder.Run({QStringLiteral("--strength")});
    QCOMPARE(Again.Out, Figure.Out);
    QCOMPARE(Again.Err, Figure.Err);
}

QTEST_GUILESS_MAIN(tst_uBatchStrength)
#include "tst_uBatchStrength.moc"
