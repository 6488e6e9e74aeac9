// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program, in each shipped language: --check --hibp tells for each password read
// whether the offline breach list holds it and how often it was seen, and refuses a list that is
// missing, not one, or out of order, as a fault of the run; beside another switch it is a bad
// command line.
#include "support/ProgramFolder.h"

#include "base/uFormat.h"
#include "i18n/uPOFile.h"

#include <QCryptographicHash>

namespace {
// The expected wording is read from the same .po catalogue that AddCatalogues copies beside the
// program, so a changed translation needs no change here.
QString Text(const QString& Language, const char* Key, const char* English)
{
    // For "en" no catalogue is loaded: File stays empty, and Translate has only the English
    // argument to go by. That argument must therefore match the program's own wording.
    TPOFile File;
    if (Language != QLatin1String("en"))
        File.LoadFromFile(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po");
    return File.Translate(QLatin1String(Key), QLatin1String(English));
}

// One entry of the list: the SHA-1 of the password as 40 upper-case hex digits, a colon, the count
// and CRLF.
QByteArray Line(const char* Password, int Count)
{
    return QCryptographicHash::hash(Password, QCryptographicHash::Sha1).toHex().toUpper() + ':' +
           QByteArray::number(Count) + "\r\n";
}

// "password" seen 3861493 times and "hunter2" 52579 times among made-up entries, in the order of the hashes.
QByteArray BreachList()
{
    QList<QByteArray> Lines{Line("password", 3861493), Line("hunter2", 52579)};
    // The filler entries are the numbers as text, each with its own count: "0" was seen once,
    // "499" 500 times. With the two real ones the list has 502 lines.
    for (int I = 0; I < 500; ++I)
        Lines << Line(QByteArray::number(I).constData(), I + 1);
    // Each line begins with a hash of the same width, so sorting whole lines bytewise sorts them
    // by hash. Without this the list would be out of order, which the program refuses.
    std::sort(Lines.begin(), Lines.end());
    return Lines.join();
}

// English has no catalogue to copy. The target folder is made first, as QFile::copy does not
// create it.
void AddCatalogues(const TProgramFolder& Folder)
{
    QDir().mkpath(Folder.Path("Languages"));
    for (const char* Language : {"de", "fr"})
        QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po",
                    Folder.Path(QStringLiteral("Languages/Vornak.") + Language + ".po"));
}

// Runs the program of Folder with Input on its standard input.
TRunResult RunWithInput(const TProgramFolder& Folder, const QStringList& Arguments, const QByteArray& Input)
{
    QProcess Process;
    Folder.Start(Process, Arguments);
    Process.write(Input);
    // Closing the channel gives the program its end of input once the written bytes are out; a
    // program that reads to the end would otherwise wait until the timeout.
    Process.closeWriteChannel();
    TRunResult Result;
    if (!Process.waitForFinished(30000)) {
        Process.kill();
        // The second wait lets the killed process end before its exit code and output are
        // collected.
        Process.waitForFinished();
        Result.Crashed = true;
    }
    Result.ExitCode = Process.exitCode();
    Result.Out = Process.readAllStandardOutput();
    Result.Err = Process.readAllStandardError();
    return Result;
}

// Each code serves as row name, as value of --LANG and, except for "en", as part of the
// catalogue's file name.
const QStringList Languages{"en", "de", "fr"};
} // namespace

class tst_uBatchBreachList : public QObject
{
    Q_OBJECT
private slots:
    void Check_TellsWhetherAndHowOftenEachWasSeen_data()
    {
        QTest::addColumn<QString>("Language");
        for (const QString& Language : Languages)
            QTest::newRow(qPrintable(Language)) << Language;
    }
    void Check_TellsWhetherAndHowOftenEachWasSeen()
    {
        QFETCH(QString, Language);
        TProgramFolder Folder;
        AddCatalogues(Folder);
        Folder.WriteFile("pwned.txt", BreachList());
#ifdef Q_OS_WIN
        QSKIP("the Windows build has no strength estimator for --check");
#endif
        // A password that is not listed stands between two that are, and the order is not that of
        // the list, so each answer must be matched to its own input line. CRLF must not become
        // part of a password, or its hash would not be found.
        const TRunResult Run = RunWithInput(Folder, {"--LANG", Language, "--check", "--hibp", "pwned.txt"},
                                            "hunter2\r\nnot-in-any-breach-Qx7\r\npassword\r\n");
        QCOMPARE(Run.ExitCode, 0);
        const QStringList Lines = QString::fromUtf8(Run.Out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 3);
        const QString Seen = Text(Language, "upasswordcheck.sbreached", "in the breach list (count: %s)");
        const QString NotSeen = Text(Language, "upasswordcheck.snotbreached", "not in the breach list");
        // Only the number at the start and the verdict at the end are compared; what stands
        // between them is left open. The count is expected as plain digits, "52579", without a
        // thousands separator in any language.
        QVERIFY2(Lines[0].startsWith("1") && Lines[0].endsWith("; " + FormatMessage(Seen, {"52579"})),
                 qPrintable(Lines[0]));
        QVERIFY2(Lines[1].startsWith("2") && Lines[1].endsWith("; " + NotSeen), qPrintable(Lines[1]));
        QVERIFY2(Lines[2].startsWith("3") && Lines[2].endsWith("; " + FormatMessage(Seen, {"3861493"})),
                 qPrintable(Lines[2]));
        // The answers refer to a password by its position, and neither stream may repeat the
        // password itself.
        QVERIFY2(!Run.Out.contains("hunter2") && !Run.Err.contains("hunter2"), Run.Out.constData());
    }

    void Refused_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QByteArray>("List");
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QString>("Said");
        const QByteArray Good = BreachList();
        QByteArray Lower = Good;
        Lower.replace(Good.size() / 2, 40, Good.mid(Good.size() / 2, 40).toLower());
        for (const QString& Language : Languages) {
            const QByteArray L = Language.toLatin1();
            // The empty list tells Refused to write no file. Of the message only the part before
            // the first % is kept, in English up to the opening quote, because the name and the
            // system's reason follow.
            QTest::addRow("%s, missing", L.constData())
                << Language << QByteArray() << QStringList{"--check", "--hibp", "missing.txt"} << 1
                << Text(Language, "ubreachlist.scannotopenbreachlist", "The breach list \"%s\" cannot be read: %s")
                       .section(u'%', 0, 0);
            // Plain passwords in place of hash and count, so the very first line is already
            // refused.
            QTest::addRow("%s, not the list", L.constData())
                << Language << QByteArray("123456\r\npassword\r\n") << QStringList{"--check", "--hibp", "pwned.txt"}
                << 1 << FormatMessage(Text(Language, "ubreachlist.sbreachlistmalformed", ""), {"1", "pwned.txt"});
            // The list is a good one here, so the refusal can only come from the switches. It ends
            // with 2, as a bad command line, where the faults of the list end with 1.
            QTest::addRow("%s, beside --stdout", L.constData())
                << Language << Good << QStringList{"--stdout", "--hibp", "pwned.txt"} << 2
                << FormatMessage(Text(Language, "ucommandline.sonlywithcheck", "The option %s belongs to %s."),
                                 {"--hibp", "--check"});
        }
    }
    void Refused()
    {
        QFETCH(QString, Language);
        QFETCH(QByteArray, List);
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QString, Said);
        TProgramFolder Folder;
        AddCatalogues(Folder);
        // An empty List means that pwned.txt is not created at all.
        if (!List.isEmpty())
            Folder.WriteFile("pwned.txt", List);
        const TRunResult Run = RunWithInput(Folder, QStringList{"--LANG", Language} + Arguments, "password\n");
        QCOMPARE(Run.ExitCode, ExitCode);
        QVERIFY2(QString::fromUtf8(Run.Err).contains(Said), Run.Err.constData());
        // A refused run must not have printed any answer before it failed.
        QCOMPARE(Run.Out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(tst_uBatchBreachList)
#include "tst_uBatchBreachList.moc"
