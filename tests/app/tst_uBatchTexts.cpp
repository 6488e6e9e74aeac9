// SPDX-License-Identifier: GPL-3.0-or-later
// Through the built program, in each shipped language: what its texts say is what it does. The help
// names the --file value as the --file line does, states the strength bands with their thresholds,
// and shows a template example that the program itself makes at the length given; --LANG stands
// anywhere, more than once, and a language no catalogue has is said.
#include "support/ProgramFolder.h"

#include "base/uFormat.h"
#include "i18n/uPOFile.h"

namespace {
// The catalogue of Language as shipped; empty for English.
TPOFile Catalogue(const QString& Language)
{
    TPOFile File;
    if (Language != QLatin1String("en"))
        File.LoadFromFile(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po");
    return File;
}

// English is the fallback for a key the catalogue lacks. For "en" the catalogue is empty, so the
// wording written in this test is what the program is held to; a changed English text has to be
// changed here too.
QString Text(const TPOFile& File, const char* Key, const char* English)
{
    return File.Translate(QLatin1String(Key), QLatin1String(English));
}

// Gives the program the same German and French files that Catalogue() reads, so that both sides of
// a comparison come from one source. It has to be called before the first run that uses either
// language.
void AddCatalogues(const TProgramFolder& Folder)
{
    // QFile::copy makes no folders, so the target folder must exist first.
    QDir().mkpath(Folder.Path("Languages"));
    for (const char* Language : {"de", "fr"})
        QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages/Vornak.") + Language + ".po",
                    Folder.Path(QStringLiteral("Languages/Vornak.") + Language + ".po"));
}

// The help as one line of words: wrapping breaks lines anywhere.
QString FlatHelp(const TProgramFolder& Folder, const QString& Language)
{
    // simplified() turns each line break and its indent into one space, so a phrase is found
    // wherever it was wrapped. A template broken in its middle would still be missed, and the 200
    // columns make such breaks rarer.
    const TRunResult Help = Folder.Run({"--LANG", Language, "--help"}, {"COLUMNS=200"});
    return QString::fromUtf8(Help.Out).simplified();
}
} // namespace

// Each test that starts the program makes its own TProgramFolder, so no settings or catalogues
// pass from one test or row to the next.
class tst_uBatchTexts : public QObject
{
    Q_OBJECT
private slots:
    void Help_SaysWhatTheProgramDoes_data()
    {
        QTest::addColumn<QString>("Language");
        for (const char* Language : {"en", "de", "fr"})
            QTest::newRow(Language) << QString::fromLatin1(Language);
    }
    // Expected wording is built from the catalogue the program itself loads, so a reworded
    // translation passes as long as the parts of the help still agree with each other.
    void Help_SaysWhatTheProgramDoes()
    {
        QFETCH(QString, Language);
        TProgramFolder Folder;
        AddCatalogues(Folder);
        const TPOFile File = Catalogue(Language);
        const QString Help = FlatHelp(Folder, Language);

        // The usage line calls the value of --file what the line of --file calls it.
        const QString FileLine =
            FormatMessage(Text(File, "uconfig.scommandlinehelp_generatetofile",
                               "%s <filename> - generate passwords and store them in the specified file."),
                          {"--file"});
        QVERIFY2(Help.contains(FileLine), qPrintable(Help));
        // Takes what stands between the first < and the next >: the English line "--file
        // <filename> - generate ..." gives "filename", so the usage line must contain "--file
        // <filename> | --stdout".
        const QString Value = FileLine.section(u'<', 1).section(u'>', 0, 0);
        QVERIFY2(Help.contains("--file <" + Value + "> | --stdout"), qPrintable(Value));

        // The bands with their thresholds, in the words the strength lines use.
        const QString Weak = Text(File, "fmain.sstrengthweak", "weak");
        const QString VeryStrong = Text(File, "fmain.sstrengthverystrong", "very strong");
        // In English this makes "weak below 50 bits", and the next one "very strong from 100
        // bits". The two thresholds are written out here, so moving a band in the program means
        // changing them here as well.
        const QString Below = FormatMessage(Text(File, "ustrengthbands.sbandbelow", "%s below %s bits"), {Weak, "50"});
        const QString From =
            FormatMessage(Text(File, "ustrengthbands.sbandfrom", "%s from %s bits"), {VeryStrong, "100"});
        QVERIFY2(Help.contains(Below) && Help.contains(From), qPrintable(Help));
        QVERIFY2(Help.contains("keepassxc-cli estimate"), qPrintable(Help));

        // Each template example stands with its length, and the program makes that shape at that length.
        const struct
        {
            // Counts the characters the template places, without its own signs: 16 with "4-*-4"
            // gives 4 + 8 + 4 letters, 18 characters with the two dashes. 32 with the second
            // template gives 38, with four dashes and two braces.
            const char* Length;
            const char* Template;
            const char* Shown;
        } Examples[] = {{"16", "4-*-4", "abcd-efghijkl-mnop"},
                        {"32", "{8-4-4-4-12}", "{abcdefgh-ijkl-mnop-qrst-uvwxyz012345}"}};
        // Each search starts where the one before it matched, so length, template and shown result
        // must come in this order, and the second example cannot be met by the text of the first.
        qsizetype After = 0;
        for (const auto& Example : Examples) {
            const qsizetype Length = Help.indexOf(QStringLiteral("--length ") + Example.Length, After);
            const qsizetype Template = Help.indexOf(QLatin1String(Example.Template), Length);
            const qsizetype Shown = Help.indexOf(QLatin1String(Example.Shown), Template);
            // indexOf() gives -1 for a missing text, and a search from -1 starts at the last
            // character, so Length is tested on its own. The limit of 60 characters makes sure the
            // three belong to one example and were not found far apart.
            QVERIFY2(Length >= 0 && Template > Length && Shown > Template && Shown - Length < 60, Example.Template);
            After = Shown;
            // These switches together have to leave nothing but letters in the password, because
            // the loop below takes every other character for a part of the template.
            const TRunResult Run = Folder.Run({"--stdout", "-N", "1", "-L", Example.Length, "--format",
                                               Example.Template, "-l", "-A", "-0", "--similar", "-q"});
            QCOMPARE(Run.ExitCode, 0);
            const QString Made = QString::fromUtf8(Run.Out).trimmed();
            const QString Wanted = QLatin1String(Example.Shown);
            // The sizes are compared first because a mismatch ends the test here; the loop can
            // then use positions of Made in Wanted.
            QCOMPARE(Made.size(), Wanted.size());
            // Only the shape is compared, as the password is random. The shown text of the second
            // example runs on into digits after z, where the program puts letters, hence
            // isLetter() on one side and isLetterOrNumber() on the other.
            for (qsizetype I = 0; I < Made.size(); ++I)
                QVERIFY2(Made[I].isLetter() == Wanted[I].isLetterOrNumber(), qPrintable(Made));
        }
    }

    // Uses both spellings, "--LANG de" and "--LANG=fr", in one command line. The unknown list
    // "Nope" is there to make the program print a translated message, which shows the language
    // that won.
    void Language_RepeatedAnywhereTheLastOneSpeaks()
    {
        TProgramFolder Folder;
        AddCatalogues(Folder);
        const TRunResult Run =
            Folder.Run({"--LANG", "de", "--LANG=fr", "--stdout", "-N", "1", "-W", "2", "-w", "Nope"});
        QCOMPARE(Run.ExitCode, 2);
        const QString French = Text(Catalogue("fr"), "ubatch.sunknownwordlist", "");
        // From the first placeholder on, the printed message holds real values instead of the
        // catalogue's %s, so only the text before it can be compared.
        QVERIFY2(QString::fromUtf8(Run.Err).contains(French.left(French.indexOf(u'%'))), Run.Err.constData());
        // The same pair of languages without the bad list: repeating --LANG is no error in itself,
        // and standard output holds only the one password asked for.
        const TRunResult Passwords = Folder.Run({"--LANG", "de", "--LANG=fr", "--stdout", "-N", "1"});
        QCOMPARE(Passwords.ExitCode, 0);
        QCOMPARE(Passwords.Out.count('\n'), 1);
    }

    void Language_NoCatalogueIsSaidAndTheRunGoesOnInEnglish_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        // The language as the warning must spell it, region included ("nl_NL"). Empty means that
        // nothing at all may be said.
        QTest::addColumn<QString>("Warned");
        QTest::newRow("--LANG xx") << QStringList{"--LANG", "xx", "--stdout"} << "xx";
        QTest::newRow("--LANG=nl_NL after the switch") << QStringList{"--stdout", "--LANG=nl_NL"} << "nl_NL";
        QTest::newRow("quiet") << QStringList{"--LANG", "xx", "--stdout", "-q"} << "";
        QTest::newRow("English is built in") << QStringList{"--LANG", "en_GB", "--stdout"} << "";
        QTest::newRow("a language there is") << QStringList{"--LANG", "de", "--stdout"} << "";
    }
    void Language_NoCatalogueIsSaidAndTheRunGoesOnInEnglish()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Warned);
        TProgramFolder Folder;
        AddCatalogues(Folder);
        const TRunResult Run = Folder.Run(Arguments + QStringList{"-N", "2", "-L", "20"});
        // A missing translation does not fail the run: the exit code stays 0 and both passwords
        // come out.
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Out.count('\n'), 2);
        const QByteArray Warning = Warned.isEmpty() ? QByteArray()
                                                    : "Vornak: Warning: there is no translation for the language \"" +
                                                          Warned.toUtf8() + "\"; the texts are in English.\n";
        // The whole error output is compared, so any further message fails the row, also in the
        // rows that expect silence.
        QCOMPARE(Run.Err, Warning);
    }

    // Count and Seconds rise together, so each language shows both halves of the sentence in the
    // singular and in the plural. Seconds of 0 turns clearing off and has an ending of its own.
    void Clipboard_TheNoteSpeaksOfOneOrMany_data()
    {
        QTest::addColumn<QString>("Language");
        QTest::addColumn<int>("Count");
        QTest::addColumn<int>("Seconds");
        QTest::addColumn<QString>("Note");
        QTest::newRow("en, one") << "en" << 1 << 1 << "1 password is on the clipboard; it is cleared in 1 second.";
        QTest::newRow("en, two") << "en" << 2 << 2 << "2 passwords are on the clipboard; it is cleared in 2 seconds.";
        QTest::newRow("en, kept") << "en" << 1 << 0 << "1 password is on the clipboard; it is not cleared.";
        QTest::newRow("de, one") << "de" << 1 << 1
                                 << "1 Passwort ist in der Zwischenablage; sie wird in 1 Sekunde geleert.";
        QTest::newRow("de, two") << "de" << 2 << 2
                                 << "2 Passwörter sind in der Zwischenablage; sie wird in 2 Sekunden geleert.";
        QTest::newRow("fr, one") << "fr" << 1 << 1
                                 << "1 mot de passe est dans le presse-papiers ; il sera vidé dans 1 seconde.";
        QTest::newRow("fr, two") << "fr" << 2 << 2
                                 << "2 mots de passe sont dans le presse-papiers ; il sera vidé dans 2 secondes.";
    }
    void Clipboard_TheNoteSpeaksOfOneOrMany()
    {
        QFETCH(QString, Language);
        QFETCH(int, Count);
        QFETCH(int, Seconds);
        QFETCH(QString, Note);
#ifndef Q_OS_LINUX
        // Skips at run time instead of leaving the code out, so the rest of the function must
        // still compile on other systems.
        QSKIP("the X11 holder and script(1) are Linux's");
#endif
        if (!HasPrograms({"script", "xclip", "Xvfb"}))
            QSKIP("script, xclip or Xvfb is not installed");
        // A virtual X server of the test's own: the clipboard of the desktop is left alone, and
        // the server can be stopped at the end.
        TXvfb X;
        if (X.Display().isEmpty())
            QSKIP("Xvfb is not available");
        TProgramFolder Folder;
        AddCatalogues(Folder);
        // Has to be written before the program starts, as the run takes the number of seconds from
        // it.
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=" + QByteArray::number(Seconds) + "\r\n");
        // The note is for a terminal: script(1) gives the run one.
        QProcess Terminal;
        Folder.StartOnTerminal(Terminal, "--LANG " + Language + " --clipboard -L 12 -N " + QString::number(Count),
                               X.Display());
        QVERIFY(Terminal.waitForFinished(30000));
        QCOMPARE(Terminal.exitCode(), 0);
        // A terminal carries standard output and error as one stream, so the note is looked for
        // within everything the run printed.
        const QString Said = QString::fromUtf8(Terminal.readAllStandardOutput());
        QVERIFY2(Said.contains(Note), qPrintable(Said));
        // On X11 the content of a clipboard lives in the process that offers it, so a copy of the
        // program can outlast the run, above all in the row that never clears. Stopping the server
        // ends its connection, and the wait makes sure that no copy is still running from Folder
        // when Folder is destroyed.
        X.Stop();
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 10000));
    }
};

// The test itself opens no window and needs no display; only the programs it starts use the X
// server.
QTEST_GUILESS_MAIN(tst_uBatchTexts)
#include "tst_uBatchTexts.moc"
