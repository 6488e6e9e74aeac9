// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started as a user starts it, in a private program folder: the settings
// file of a first run, the batch switches with their output, their errors and their exit
// status, the start without a display, and the clipboard after the program has ended.
#include "support/ProgramFolder.h"

#include "i18n/uPOFile.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// What Settings.ini starts with after a run on defaults, byte for byte: key order, CRLF line ends
// and the quotes around the delimiter all count. It stops right after "Main=", so the callers
// compare a prefix and leave that value open. A new key or a changed default has to be entered
// here as well.
const QByteArray DefaultGeneral = "[General]\r\n"
                                  "LanguageCode=\r\n"
                                  "BiDiCode=\r\n"
                                  "GeneratorType=1\r\n"
                                  "PasswordLength=10\r\n"
                                  "NumberOfPasswords=5\r\n"
                                  "UseLowerLetters=1\r\n"
                                  "UseUpperLetters=1\r\n"
                                  "UseDigits=1\r\n"
                                  "DoubleDigitProbability=1\r\n"
                                  "NoSimilarChars=1\r\n"
                                  "CustomChars=\r\n"
                                  "CustomFormat=\r\n"
                                  "UseCustomChars=0\r\n"
                                  "UseCustomFormat=0\r\n"
                                  "NumberOfWords=5\r\n"
                                  "WordDelimiter=\"-\"\r\n"
                                  "WordListName=\r\n"
                                  "WordCase=0\r\n"
                                  "AddRandomDigitAndSymbol=0\r\n"
                                  "\r\n"
                                  "[Location]\r\n"
                                  "Main=";

// Settings that no generator can work with: every character source is off.
const QByteArray NoSources = "[General]\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n";

// Copies depth first and stops at the first failure, leaving what was copied so far. A target
// folder may already exist, but a target file may not, since QFile::copy refuses to overwrite.
bool CopyFolder(const QString& From, const QString& To)
{
    if (!QDir().mkpath(To))
        return false;
    // Without NoDotAndDotDot the listing would contain the folder itself, and the recursion would
    // not end.
    for (const QFileInfo& Entry : QDir(From).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString Target = To + u'/' + Entry.fileName();
        // Both branches are negated, so the condition is true when copying this entry failed, be
        // it a folder or a file.
        if (Entry.isDir() ? !CopyFolder(Entry.filePath(), Target) : !QFile::copy(Entry.filePath(), Target))
            return false;
    }
    return true;
}

// Starts the program of Folder on Server's display, presses Key in the first window whose title
// matches Title and waits for the program to end. Empty when it ended, else what went wrong.
QString PressInWindowUntilEnd(const TXvfb& Server, const TProgramFolder& Folder, const char* Title, const char* Key,
                              QProcess& Program)
{
    // An empty QT_QPA_PLATFORM counts as not set in ChoosePlatforms, so the program picks its
    // platform itself and reaches Server through DISPLAY, even when the tests run with a platform
    // of their own.
    Folder.Start(Program, {}, {"DISPLAY=" + Server.Display(), "QT_QPA_PLATFORM="});
    if (!Program.waitForStarted())
        return QStringLiteral("the program did not start");
    const TRunResult Found = Server.FocusWindow(Title);
    // Program may still be running on this return. It belongs to the caller, and QProcess kills a
    // process that is still running when it is destroyed.
    if (Found.ExitCode != 0)
        return QString::fromUtf8(Found.Err);
    Server.Tool("xdotool", {"key", "--clearmodifiers", Key});
    if (Program.waitForFinished(10000))
        return QString();
    // The second wait lets the killed process really end before the caller takes down the folder
    // and the display it was using.
    Program.kill();
    Program.waitForFinished();
    return QStringLiteral("the program did not end after %1").arg(QLatin1String(Key));
}
} // namespace

// Each test builds its own program folder, and its own X server where it needs a window or a real
// clipboard, so the tests share no state and can run alone or in any order. They judge the program
// from outside: exit status, standard error, the files it leaves and the clipboard. Where an
// external tool is missing, a test is skipped instead of failed.
class tst_main : public QObject
{
    Q_OBJECT

private slots:
    void FirstBatchRun_WritesTheDefaultSettings()
    {
        TProgramFolder Folder;
        QVERIFY(Folder.IsValid());
        const TRunResult Run = Folder.Run({"--file", "out.txt"});
        QCOMPARE(Run.ExitCode, 0);
        const QByteArray Written = Folder.ReadFile("Settings.ini");
        QVERIFY2(Written.startsWith(DefaultGeneral), Written.constData());
        QVERIFY(Written.endsWith("\r\n"));
        // DefaultGeneral has 22 line ends and the file must have 23. The extra one closes the
        // "Main=" line, so together with the check before it this shows that nothing follows that
        // key.
        QCOMPARE(Written.count("\r\n"), DefaultGeneral.count("\r\n") + 1);
    }

    void SecondBatchRun_LeavesTheUnchangedSettingsFileAlone()
    {
        TProgramFolder Folder;
        QCOMPARE(Folder.Run({"--stdout"}).ExitCode, 0);
        const QByteArray Written = Folder.ReadFile("Settings.ini");
        // The bytes alone cannot tell an untouched file from one rewritten with the same content.
        // A modification time three days back can: a rewrite would move it to now.
        const QDateTime Old = QDateTime::currentDateTime().addDays(-3);
        {
            // ReadWrite, because opening with WriteOnly alone would empty the file. The block
            // closes it before the program runs again.
            QFile File(Folder.Path("Settings.ini"));
            QVERIFY(File.open(QIODevice::ReadWrite));
            QVERIFY(File.setFileTime(Old, QFileDevice::FileModificationTime));
        }
        // Options of the run change nothing that is saved.
        QCOMPARE(Folder.Run({"--stdout", "--count", "2", "--length", "20"}).ExitCode, 0);
        QCOMPARE(Folder.ReadFile("Settings.ini"), Written);
        QCOMPARE(QFileInfo(Folder.Path("Settings.ini")).lastModified(), Old);
    }

    void FirstInteractiveRun_ClosedAtOnce_WritesTheDefaultSettings()
    {
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        TXvfb Server;
        if (Server.Display().isEmpty())
            QSKIP("Xvfb is not installed");
        TProgramFolder Folder;
        QProcess Program;
        // The window's own Close action (Alt+F4), as there is no window manager to ask.
        const QString Failure = PressInWindowUntilEnd(Server, Folder, "^Vornak$", "alt+F4", Program);
        // Closing the window normally matters here: RunWindow saves only after the message loop
        // has ended, so a program that had to be killed would leave no settings file to look at.
        QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
        QCOMPARE(Program.exitCode(), 0);
        const QByteArray Written = Folder.ReadFile("Settings.ini");
        // Only the prefix is compared, as the value after "Main=" may differ once a window has
        // been shown.
        QVERIFY2(Written.startsWith(DefaultGeneral), Written.constData());
    }

    void FileSwitch_WritesTheListFormatAndKeepsTheLoadedSettings()
    {
        TProgramFolder Folder;
        // Non-default values, hand-edited forms and missing keys: the run writes back what it loaded.
        Folder.WriteFile("Settings.ini", "[General]\nPasswordLength = 7\nNumberOfPasswords=3\nUseDigits=0\n"
                                         "CustomChars=\xC3\xA4\nUseCustomChars=1\nWordDelimiter=_\n");
        // Longer than anything the run writes: three lines of seven characters take 27 bytes, or
        // 48 if every character were the two-byte letter. Old bytes left behind would therefore
        // show up after the last line end.
        Folder.WriteFile("out.txt", QByteArray(5000, 'x'));
        const TRunResult Run = Folder.Run({"--file", "out.txt"});
        QCOMPARE(Run.ExitCode, 0);
        // Seven characters are weak, which the run says in one line; it is no error.
        QVERIFY2(Run.Err.startsWith("Vornak: Warning:") && Run.Err.count('\n') == 1, Run.Err.constData());

        const QByteArray Out = Folder.ReadFile("out.txt");
        // Decoded before matching, because the pattern counts seven characters while the custom
        // letter takes two bytes in UTF-8.
        const QString Text = QString::fromUtf8(Out);
        const QRegularExpression Line(QString::fromUtf8("^[a-zA-Z\xC3\xA4]{7}$"));
        const QStringList Lines = Text.split(QStringLiteral("\r\n"));
        // Every password ends with CRLF, the last one too, so three passwords split into four
        // parts with an empty fourth. Without the final line end there would be three parts.
        QCOMPARE(Lines.size(), 4);
        QVERIFY(Lines.last().isEmpty());
        for (int I = 0; I < 3; ++I)
            QVERIFY2(Line.match(Lines[I]).hasMatch(), qPrintable(Lines[I]));
        // The output starts with the first password, not with a UTF-8 byte order mark.
        QVERIFY(!Out.startsWith("\xEF\xBB\xBF"));

        const QByteArray Settings = Folder.ReadFile("Settings.ini");
        // The input had bare line feeds, spaces around one equals sign and no letter switches. The
        // saved form has CRLF and no spaces, and the missing switches appear with their default 1.
        // The leading line end pins the match to whole lines.
        QVERIFY(Settings.contains("\r\nPasswordLength=7\r\nNumberOfPasswords=3\r\nUseLowerLetters=1\r\n"
                                  "UseUpperLetters=1\r\nUseDigits=0\r\n"));
        QVERIFY(Settings.contains("\r\nCustomChars=\xC3\xA4\r\n"));
        QVERIFY(Settings.contains("\r\nUseCustomChars=1\r\n"));
        // The delimiter was given without quotes and is saved with them.
        QVERIFY(Settings.contains("\r\nWordDelimiter=\"_\"\r\n"));
    }

    void FileSwitch_WordsFromTheWordsFolder()
    {
        TProgramFolder Folder;
        Folder.WriteFile("Settings.ini", "[General]\r\nGeneratorType=2\r\nWordListName=Test\r\nNumberOfWords=3\r\n"
                                         "WordDelimiter=\".\"\r\nNumberOfPasswords=1\r\n");
        const TRunResult Run = Folder.Run({"--file", "words.txt"});
        QCOMPARE(Run.ExitCode, 0);
        const QByteArray Out = Folder.ReadFile("words.txt");
        // Two words each followed by the delimiter, then one without it, such as
        // "alpha.bravo.alpha", and a single line end. The words can only be those two, so another
        // list would not match.
        QVERIFY2(
            QRegularExpression("^((alpha|bravo)\\.){2}(alpha|bravo)\r\n$").match(QString::fromUtf8(Out)).hasMatch(),
            Out.constData());
    }

    // Message is the part of the error that must appear somewhere on standard error, so a row need
    // not give the whole text.
    void BatchErrors_ExitNonZeroAndLeaveTheFilesAlone_data()
    {
        QTest::addColumn<QByteArray>("SettingsFile");
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Message");
        QTest::newRow("no character sources")
            << NoSources << QStringList{"--file", "out.txt"}
            << "Selected parameters do not allow any characters to be used for generation of passwords.";
        QTest::newRow("word list missing")
            << QByteArray("[General]\r\nGeneratorType=2\r\nWordListName=Nope\r\n") << QStringList{"--file", "out.txt"}
            << "Word list file not found: ";
        QTest::newRow("folder does not exist")
            << QByteArray("[General]\r\nPasswordLength=12\r\n") << QStringList{"--file", "no/such/folder/out.txt"}
            << "no/such/folder/out.txt";
        QTest::newRow("no file name") << QByteArray("[General]\r\n") << QStringList{"--file"}
                                      << "No file name was given";
        // The expected text is the generator's complaint, not the one about a desktop session that
        // NoDisplay_FileWorksAndTheWindowExplainsItself looks for.
        QTest::newRow("clipboard, no character sources")
            << NoSources << QStringList{"--clipboard"} << "Selected parameters do not allow";
    }
    void BatchErrors_ExitNonZeroAndLeaveTheFilesAlone()
    {
        QFETCH(QByteArray, SettingsFile);
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Message);
        TProgramFolder Folder;
        Folder.WriteFile("Settings.ini", SettingsFile);
        // The output file exists before the run, so a program that emptied it before knowing
        // whether it had passwords to write would be noticed.
        Folder.WriteFile("out.txt", "old content\r\n");
        // On the offscreen platform the message goes to standard error only: a box would wait forever.
        const TRunResult Run = Folder.Run(Arguments, {"QT_QPA_PLATFORM=offscreen"}, {}, 10000);
        // Checked on its own, since a crash must not pass as the nonzero status that an orderly
        // error gives.
        QVERIFY(!Run.Crashed);
        QVERIFY(Run.ExitCode != 0);
        QVERIFY2(QString::fromLocal8Bit(Run.Err).contains(Message), Run.Err.constData());
        // The settings of these rows lack most keys, and a save would have filled them in. Equal
        // bytes therefore show that no save took place.
        QCOMPARE(Folder.ReadFile("Settings.ini"), SettingsFile);
        QCOMPARE(Folder.ReadFile("out.txt"), QByteArray("old content\r\n"));
    }

    // The rows give the order of precedence: the saved setting, then the switch, then LANG. An
    // empty Expected stands for the built-in English text. The last row relies on there being no
    // Dutch catalogue among the shipped ones and needs another language once there is one.
    void Language_TheStartSpeaksTheChosenLanguage_data()
    {
        QTest::addColumn<QString>("Setting");
        QTest::addColumn<QStringList>("Switches");
        QTest::addColumn<QString>("Lang");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("LANG") << "" << QStringList{} << "de_DE.UTF-8"
                              << "de";
        QTest::newRow("switch over LANG") << "" << QStringList{"--LANG=fr"} << "de_DE.UTF-8"
                                          << "fr";
        // Together with the row before it this covers both spellings of the switch: upper case
        // with an equals sign, and lower case with the value as a separate argument.
        QTest::newRow("setting over switch and LANG") << "fr" << QStringList{"--lang", "de"} << "de_DE.UTF-8"
                                                      << "fr";
        QTest::newRow("DEFAULT setting") << "Default" << QStringList{"--LANG=fr"} << "de_DE.UTF-8"
                                         << "";
        QTest::newRow("no such language") << "" << QStringList{} << "nl_NL.UTF-8"
                                          << "";
    }
    void Language_TheStartSpeaksTheChosenLanguage()
    {
        // The catalogues as shipped, beside the program; the pipeline's first error tells the language.
        QFETCH(QString, Setting);
        QFETCH(QStringList, Switches);
        QFETCH(QString, Lang);
        QFETCH(QString, Expected);
        TProgramFolder Folder;
        QVERIFY(CopyFolder(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages"), Folder.Path("Languages")));
        // With every character source off the run has to fail, and its message is the text whose
        // language is looked at.
        Folder.WriteFile("Settings.ini", "[General]\r\nLanguageCode=" + Setting.toUtf8() +
                                             "\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n");
        // LC_ALL, LC_MESSAGES and LANGUAGE normally take precedence over LANG. They are emptied so
        // that the environment of whoever runs the tests cannot decide the language.
        const TRunResult Run = Folder.Run(
            QStringList{"--file", "out.txt"} + Switches,
            {"QT_QPA_PLATFORM=offscreen", "LANG=" + Lang, "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="}, {}, 10000);
        QVERIFY(!Run.Crashed);
        QVERIFY(Run.ExitCode != 0);
        QString Message = QStringLiteral("Selected parameters do not allow any characters to be used for generation "
                                         "of passwords.");
        if (!Expected.isEmpty()) {
            // The expected text comes from the same catalogue the program reads, so a reworded
            // translation needs no change here.
            TPOFile Catalogue;
            QVERIFY(Catalogue.LoadFromFile(Folder.Path("Languages/Vornak." + Expected + ".po")));
            Message = Catalogue.Translate(QStringLiteral("fmain.snopasswordcharacters"), QString());
        }
        QVERIFY2(QString::fromUtf8(Run.Err).contains(Message), Run.Err.constData());
    }

    void Language_WithNoListSavedTheWordsAreOfTheLanguage_data()
    {
        QTest::addColumn<QStringList>("Switches");
        QTest::addColumn<QString>("List");
        QTest::newRow("--LANG de") << QStringList{"--LANG", "de"} << "German";
        QTest::newRow("--LANG=fr") << QStringList{"--LANG=fr"} << "French";
        QTest::newRow("no translation") << QStringList{} << "English";
        // In this row the name has a second use: the test body saves "Test" as the list name,
        // while for the other names it saves an empty one.
        QTest::newRow("a list named in the settings stays") << QStringList{"--LANG", "de"} << "Test";
    }
    void Language_WithNoListSavedTheWordsAreOfTheLanguage()
    {
        QFETCH(QStringList, Switches);
        QFETCH(QString, List);
        TProgramFolder Folder;
        QVERIFY(CopyFolder(QStringLiteral(VORNAK_PROGRAM_DIR "/Languages"), Folder.Path("Languages")));
        // All three lists are present in every row, so choosing the wrong language yields
        // passwords from the wrong list and not an error about a missing file.
        for (const char* Shipped : {"English", "German", "French"})
            QVERIFY(QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Words/") + QLatin1String(Shipped) + ".wordlist",
                                Folder.Path("Words/" + QLatin1String(Shipped) + ".wordlist")));
        const QByteArray Saved = List == QLatin1String("Test") ? "Test" : "";
        // 25 passwords of four words give 100 words to look up, so a few words common to two lists
        // cannot hide a wrong choice. With a space as delimiter, a word containing a hyphen is not
        // cut in two by the split below.
        Folder.WriteFile("Settings.ini", "[General]\r\nGeneratorType=2\r\nNumberOfWords=4\r\nNumberOfPasswords=25\r\n"
                                         "WordDelimiter=\" \"\r\nWordListName=" +
                                             Saved + "\r\n");
        const TRunResult Run =
            Folder.Run(QStringList{"--file", "out.txt"} + Switches, {"LANG=C", "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="});
        QCOMPARE(Run.ExitCode, 0);
        QSet<QString> Known;
        // Trimming also removes the carriage return that splitting at the line feed leaves on
        // lines ending in CRLF. Blank lines and lines starting with "###" are not taken as words.
        for (const QByteArray& Line : Folder.ReadFile("Words/" + List + ".wordlist").split('\n'))
            if (!Line.trimmed().isEmpty() && !Line.startsWith("###"))
                Known.insert(QString::fromUtf8(Line.trimmed()));
        // SkipEmptyParts drops the empty part after the final line end, so the count is 25 and not
        // 26.
        const QStringList Lines = QString::fromUtf8(Folder.ReadFile("out.txt")).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 25);
        for (const QString& Line : Lines)
            for (const QString& Word : Line.split(u' '))
                QVERIFY2(Known.contains(Word), qPrintable(Line));
        // Nothing is saved for it: the next run follows its language again.
        QVERIFY(Folder.ReadFile("Settings.ini").contains("\r\nWordListName=" + Saved + "\r\n"));
    }

    void UnreadableSettings_EndTheStartWithoutSaving()
    {
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            QSKIP("setpriv is not installed");
        TProgramFolder Folder;
        const QByteArray Original = "[General]\r\nPasswordLength=12\r\n";
        Folder.WriteFile("Settings.ini", Original);
        // Write permission alone: the file is there, but reading it fails.
        QFile::setPermissions(Folder.Path("Settings.ini"), QFileDevice::WriteOwner);
        // Root could read it anyway: run as an unprivileged user.
        const TRunResult Run = Folder.Run({"--file", "out.txt"}, {"HOME=/tmp"}, AsNobody);
        // Restored before the file is compared below, because the test itself may run as a user
        // who could not read it otherwise.
        QFile::setPermissions(Folder.Path("Settings.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!Run.Crashed);
        QVERIFY(Run.ExitCode != 0);
        QVERIFY2(Run.Err.contains("Settings.ini"), Run.Err.constData());
        QCOMPARE(Folder.ReadFile("Settings.ini"), Original);
        // Had the run carried on with default settings instead of ending, this file would exist.
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
    }

    void UnreadableOptions_TheWindowShowsTheErrorAndSavesNothing()
    {
#ifdef Q_OS_UNIX
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("xdotool is not installed");
        TXvfb Server;
        if (Server.Display().isEmpty())
            QSKIP("Xvfb is not installed");
        TProgramFolder Folder;
        // A named pipe: reading it would wait for a writer, so the window would never come.
        const QString Pipe = Folder.Path("Options.ini");
        // QFile::encodeName gives the path in the file system's encoding, which the POSIX call
        // expects.
        QCOMPARE(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
        QProcess Program;
        // The error box, the only window: Return answers it and the start ends.
        const QString Failure = PressInWindowUntilEnd(Server, Folder, "[Vv]ornak", "Return", Program);
        QVERIFY2(Failure.isEmpty(), qPrintable(Failure));
        // The status RunWindow returns when start-up failed. The error takes it past
        // SaveProgramState, which is why no settings file may exist at the end of this test.
        QCOMPARE(Program.exitCode(), 1);
        const QString Err = QString::fromUtf8(Program.readAllStandardError());
        QVERIFY2(Err.contains(QStringLiteral("Cannot read the options file \"%1\"").arg(Pipe)), qPrintable(Err));
        // Still there and still no regular file: the program has neither removed the pipe nor put
        // a saved options file in its place.
        QVERIFY(QFileInfo(Pipe).exists() && !QFileInfo(Pipe).isFile());
        QVERIFY(!QFile::exists(Folder.Path("Settings.ini")));
#else
        QSKIP("Named pipes are POSIX");
#endif
    }

    void StaleWindowLibrary_IsRefusedWithAMessage()
    {
        TProgramFolder Folder;
        // Found by pattern, as the prefix and suffix of a library's file name differ between
        // platforms. Exactly one match is required, so that the file replaced below is the one the
        // program loads.
        const QStringList Window = QDir(Folder.Path(".")).entryList({QStringLiteral("*vornak-window*")});
        QCOMPARE(Window.size(), 1);
        // Removed first because QFile::copy does not overwrite.
        QVERIFY(QFile::remove(Folder.Path(Window.first())));
        QVERIFY(QFile::copy(QStringLiteral(VORNAK_STALE_WINDOW_LIBRARY), Folder.Path(Window.first())));
        // The window start on Qt's offscreen platform: nothing of the stale table may be called.
        const TRunResult Run = Folder.Run({}, {"QT_QPA_PLATFORM=offscreen"}, {}, 10000);
        // The stale table carries version 3 where the program expects 2, and all its entries are
        // null. Calling one instead of refusing the library would end in a crash.
        QVERIFY(!Run.Crashed);
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains("belongs to another version of the program"), Run.Err.constData());
        QVERIFY(!QFile::exists(Folder.Path("Settings.ini")));
    }

    // An empty Message marks the row that must succeed without a display; the others must fail
    // with that text.
    void NoDisplay_FileWorksAndTheWindowExplainsItself_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Message");
        QTest::newRow("--file") << QStringList{"--file", "out.txt"} << "";
#ifndef Q_OS_WIN // a Windows session always has its desktop
        QTest::newRow("no switch") << QStringList{} << "needs a desktop session";
        QTest::newRow("--clipboard") << QStringList{"--clipboard"} << "The clipboard needs a desktop session";
#endif
    }
    void NoDisplay_FileWorksAndTheWindowExplainsItself()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Message);
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run(Arguments, NoDisplay, {}, 10000);
        QVERIFY(!Run.Crashed);
        if (Message.isEmpty()) {
            QCOMPARE(Run.ExitCode, 0);
            // One line end for each password, and five passwords is the default when no settings
            // file exists.
            QCOMPARE(Folder.ReadFile("out.txt").count("\r\n"), 5);
            QVERIFY(QFile::exists(Folder.Path("Settings.ini")));
            return;
        }
        QVERIFY(Run.ExitCode != 0);
        QVERIFY2(Run.Err.contains(Message.toUtf8()), Run.Err.constData());
        // The error also has to name the switch that works without a display.
        QVERIFY(Run.Err.contains("--file NAME"));
        QVERIFY(!QFile::exists(Folder.Path("Settings.ini")));
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
    }

    void ClipboardSwitch_TextOutlivesTheProgram()
    {
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("xclip is not installed");
        TXvfb Server;
        if (Server.Display().isEmpty())
            QSKIP("Xvfb is not installed");
        TProgramFolder Folder;
        Folder.WriteFile("Settings.ini", "[General]\r\nNumberOfPasswords=3\r\nPasswordLength=12\r\n");
        const TRunResult Run = Folder.Run({"--clipboard"}, {"DISPLAY=" + Server.Display(), "QT_QPA_PLATFORM="});
        QVERIFY(!Run.Crashed);
        QCOMPARE(Run.ExitCode, 0);

        // The started program has already ended here, so the text can only come from the process
        // it left behind as owner of the clipboard.
        const TRunResult Paste = Server.Tool("xclip", {"-o", "-selection", "clipboard"});
        QCOMPARE(Paste.ExitCode, 0);
        // Unlike the output of --file, the list has no line end after its last password. The
        // digits start at 2 because similar characters are left out by default.
        QVERIFY2(QRegularExpression("^[a-zA-Z2-9]{12}\r\n[a-zA-Z2-9]{12}\r\n[a-zA-Z2-9]{12}$")
                     .match(QString::fromUtf8(Paste.Out))
                     .hasMatch(),
                 Paste.Out.constData());
        // TARGETS is the X11 request for the list of formats the clipboard owner offers.
        const TRunResult Targets = Server.Tool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
        QVERIFY(Targets.Out.contains("x-kde-passwordManagerHint"));
        const TRunResult Hint =
            Server.Tool("xclip", {"-o", "-selection", "clipboard", "-t", "x-kde-passwordManagerHint"});
        QCOMPARE(Hint.Out, QByteArray("secret"));
        // The holder must be seen running first. Otherwise the empty list awaited below could also
        // mean that there never was one.
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().size() == 1; }));

        // Another program takes the clipboard: the holder goes.
        Server.Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }));
        // The holder must not clear or retake the clipboard on its way out, which would lose the
        // other program's text.
        QCOMPARE(Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out, QByteArray("other text"));
    }

    // An X11 selection is served by its owner over the connection to the server. Once the server
    // is gone the holder has nobody left to serve, and it must end instead of staying behind with
    // the passwords in memory.
    void ClipboardHolder_EndsWithTheDisplay()
    {
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("xclip is not installed");
        TXvfb Server;
        if (Server.Display().isEmpty())
            QSKIP("Xvfb is not installed");
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--clipboard"}, {"DISPLAY=" + Server.Display(), "QT_QPA_PLATFORM="});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().size() == 1; }));
        Server.Stop();
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }));
    }
};

// The test process creates no GUI application, so it runs without a display of its own. The
// windows belong to the programs it starts.
QTEST_GUILESS_MAIN(tst_main)
#include "tst_main.moc"
