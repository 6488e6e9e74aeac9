// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program: the word list a batch run takes, named on the command line (a list
// by its name in any letter case, a file by its path) or saved in the settings, and what the run
// says, in each shipped language, when it is not there.
#include "support/ProgramFolder.h"

#include "base/uFormat.h"
#include "i18n/uPOFile.h"

#include <QDir>

namespace {
// The message of Key in Language ("en": the English text), with Arguments put in.
QString Message(const QString& Language, const char* Key, const char* English, const QStringList& Arguments)
{
    QString Text = QLatin1String(English);
    if (Language != QLatin1String("en")) {
        TPOFile Catalogue;
        if (Catalogue.LoadFromFile(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po"))
            Text = Catalogue.Translate(QLatin1String(Key), QString());
    }
    return FormatMessage(Text, Arguments);
}

// A program folder with the shipped catalogues and word lists beside the test's own list.
void AddShippedFiles(const TProgramFolder& Folder)
{
    QDir().mkpath(Folder.Path("Languages"));
    for (const char* Language : {"de", "fr"})
        QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po",
                    Folder.Path(QStringLiteral("Languages/Vornak.") + Language + ".po"));
    for (const char* List : {"English", "German", "French"})
        QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Words/") + List + ".wordlist",
                    Folder.Path(QStringLiteral("Words/") + List + ".wordlist"));
}

// The message for an unknown list up to the lists found (their order among equal names in another
// case is the file system's).
QString UnknownList(const QString& Language, const QString& Name)
{
    const QString Text = Message(Language, "ubatch.sunknownwordlist",
                                 "There is no word list named \"%s\". The lists found: %s.", {Name, "\x01"});
    return Text.left(Text.indexOf(u'\x01'));
}

const QStringList Languages{"en", "de", "fr"};
} // namespace

class tst_uBatchWordLists : public QObject
{
    Q_OBJECT
private slots:
    void SavedListGone_AFaultNamingTheFile_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QString>("Saved");
        QTest::addColumn<QString>("Resolved");
        for (const QString& Language : Languages) {
            QTest::addRow("%s, a path", qPrintable(Language)) << Language << "/tmp/nonexistent/list.txt"
                                                              << "/tmp/nonexistent/list.txt";
            QTest::addRow("%s, a name", qPrintable(Language)) << Language << "Gone"
                                                              << "Words/Gone.wordlist";
        }
    }
    void SavedListGone_AFaultNamingTheFile()
    {
        QFETCH(QString, Language);
        QFETCH(QString, Saved);
        QFETCH(QString, Resolved);
        TProgramFolder Folder;
        AddShippedFiles(Folder);
        const QByteArray Settings = "[General]\r\nGeneratorType=2\r\nWordListName=" + Saved.toUtf8() + "\r\n";
        Folder.WriteFile("Settings.ini", Settings);
        const TRunResult Run = Folder.Run({"--LANG", Language, "--file", "out.txt"});
        // The command line was fine: a fault of the run, not a bad command line.
        QCOMPARE(Run.ExitCode, 1);
        const QString Path = Resolved.startsWith(u'/') ? Resolved : QDir::toNativeSeparators(Folder.Path(Resolved));
        const QString Expected =
            Message(Language, "fmain.swordlistfilenotfound", "Word list file not found: %s", {Path});
        QVERIFY2(QString::fromUtf8(Run.Err).contains(Expected), Run.Err.constData());
        QVERIFY2(!Run.Err.contains("Test"), Run.Err.constData());
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
        QCOMPARE(Folder.ReadFile("Settings.ini"), Settings);
    }

    void NamedOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<QString>("List");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QString>("Said");
        for (const QString& Language : Languages) {
            const QByteArray L = Language.toLatin1();
            QTest::addRow("%s, a name in another case", L.constData()) << Language << "test" << 0 << QString();
            QTest::addRow("%s, a path", L.constData()) << Language << "./w.txt" << 0 << QString();
            QTest::addRow("%s, a missing file", L.constData())
                << Language << "./missing.txt" << 2
                << Message(Language, "fmain.swordlistfilenotfound", "Word list file not found: %s", {"./missing.txt"});
            // A bare file name names a list of the Words folder, whatever the current folder holds.
            QTest::addRow("%s, a bare file name is a name", L.constData())
                << Language << "w.txt" << 2 << UnknownList(Language, "w.txt");
#ifndef Q_OS_WIN
            // Windows' file systems cannot hold two such files in one folder.
            QTest::addRow("%s, two lists that differ in case only", L.constData())
                << Language << "Test2" << 2 << UnknownList(Language, "Test2");
#endif
        }
    }
    void NamedOnTheCommandLine()
    {
        QFETCH(QString, Language);
        QFETCH(QString, List);
        QFETCH(int, ExitCode);
        QFETCH(QString, Said);
        TProgramFolder Folder;
        AddShippedFiles(Folder);
        Folder.WriteFile("w.txt", "charlie\r\ndelta\r\n");
        Folder.WriteFile("Words/TEST2.wordlist", "echo\r\n");
        Folder.WriteFile("Words/test2.wordlist", "foxtrot\r\n");
        const TRunResult Run = Folder.Run({"--LANG", Language, "--stdout", "-N", "4", "-W", "2", "-w", List, "-q"});
        QCOMPARE(Run.ExitCode, ExitCode);
        if (ExitCode != 0) {
            QVERIFY2(QString::fromUtf8(Run.Err).contains(Said), Run.Err.constData());
            QCOMPARE(Run.Out, QByteArray());
            return;
        }
        const QString Words = List == QLatin1String("test") ? QStringLiteral("(alpha|bravo)") : "(charlie|delta)";
        const QRegularExpression Line(QStringLiteral("^") + Words + "-" + Words + "$");
        const QStringList Lines = QString::fromUtf8(Run.Out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 4);
        for (const QString& Password : Lines)
            QVERIFY2(Line.match(Password).hasMatch(), qPrintable(Password));
    }
};

QTEST_GUILESS_MAIN(tst_uBatchWordLists)
#include "tst_uBatchWordLists.moc"
