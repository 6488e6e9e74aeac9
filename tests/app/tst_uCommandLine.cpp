// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the parser's reading of switches and options, how the options change the
// parameters of one run, and the built program's switches as a user meets them (standard output,
// the strength, help and version, bad command lines, no GUI library in a batch run).
#include "tst_main_Program.h"

#include "app/uCommandLine.h"
#include "base/uError.h"
#include "storage/uSettings.h"

#include <cmath>

#include <QRegularExpression>

Q_DECLARE_METATYPE(TRunMode)

namespace {
// The shipped site rules in the program folder, where a real one has them.
bool AddSiteRules(const TProgramFolder& Folder)
{
    return QDir(Folder.Path(QString())).mkpath(QStringLiteral("Rules")) &&
           QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Rules/password-rules.json"),
                       Folder.Path(QStringLiteral("Rules/password-rules.json")));
}
} // namespace

class tst_uCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void Parse_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<TRunMode>("Mode");
        QTest::addColumn<QString>("FileName");
        QTest::addColumn<int>("Count");
        QTest::addColumn<QString>("Error");

        const auto Row = [](const char* Name, QStringList Arguments, TRunMode Mode, QString FileName = {},
                            int Count = 0, QString Error = {}) {
            QTest::newRow(Name) << (QStringList{"vornak"} + Arguments) << Mode << FileName << Count << Error;
        };
        Row("nothing: the window", {}, TRunMode::Window);
        Row("window ignores what it does not know", {"-platform", "xcb", "--bogus", "--count", "x"}, TRunMode::Window);
        Row("file", {"--file", "out.txt"}, TRunMode::File, "out.txt");
        Row("file with =", {"--file=out.txt", "--count=7"}, TRunMode::File, "out.txt", 7);
        Row("file name that looks like an option", {"--file", "--count"}, TRunMode::File, "--count");
        Row("file - is standard output", {"--file", "-"}, TRunMode::Stdout, "-");
        Row("file without a name", {"--file"}, TRunMode::File, "", 0, "fmain.snofilename");
        Row("file with an empty name", {"--file="}, TRunMode::File, "", 0, "fmain.snofilename");
        Row("switch counts only first", {"--LANG", "de", "--stdout"}, TRunMode::Window);
        Row("switches compare with case", {"--STDOUT"}, TRunMode::Window);
        Row("stdout with count", {"--stdout", "--count", "12"}, TRunMode::Stdout, "", 12);
        Row("count at the batch limit", {"--stdout", "--count=10000000"}, TRunMode::Stdout, "", 10000000);
        Row("count above it", {"--stdout", "--count=10000001"}, TRunMode::Stdout, "", 0, "ucommandline.svalueoutofrange");
        Row("count zero", {"--stdout", "--count", "0"}, TRunMode::Stdout, "", 0, "ucommandline.svalueoutofrange");
        Row("count not a number", {"--stdout", "--count", "many"}, TRunMode::Stdout, "", 0,
            "ucommandline.svalueoutofrange");
        Row("length above the window's limit", {"--stdout", "--length", "1001"}, TRunMode::Stdout, "", 0,
            "ucommandline.svalueoutofrange");
        Row("missing value", {"--stdout", "--length"}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        Row("empty template", {"--stdout", "--format="}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        Row("unknown option", {"--clipboard", "--colour"}, TRunMode::Clipboard, "", 0, "ucommandline.sunknownoption");
        Row("stray argument", {"--file", "a", "b"}, TRunMode::File, "a", 0, "ucommandline.sunknownoption");
        Row("a later switch is no switch", {"--stdout", "--clipboard"}, TRunMode::Stdout, "", 0,
            "ucommandline.sunknownoption");
        Row("both generators", {"--strength", "--length", "8", "--words", "3"}, TRunMode::Strength, "", 0,
            "ucommandline.sconflictingoptions");
        Row("rules, site and profile after a switch", {"--stdout", "--rules=minlength: 8;", "--profile", "Bank"},
            TRunMode::Stdout);
        Row("rules with the word generator", {"--stdout", "--rules", "minlength: 8;", "--words", "3"}, TRunMode::Stdout,
            "", 0, "ucommandline.sconflictingoptions");
        Row("rules and a site", {"--stdout", "--site", "example.com", "--rules", "minlength: 8;"}, TRunMode::Stdout, "",
            0, "ucommandline.sbothrules");
        Row("empty profile name", {"--stdout", "--profile="}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        Row("language anywhere, any case", {"--stdout", "--lang", "de", "--LANG=fr"}, TRunMode::Stdout);
        Row("help", {"--help"}, TRunMode::Help);
        Row("-h after a switch and an error", {"--stdout", "--bogus", "-h"}, TRunMode::Help);
        Row("version", {"--version"}, TRunMode::Version);
    }
    void Parse()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(TRunMode, Mode);
        QFETCH(QString, FileName);
        QFETCH(int, Count);
        QFETCH(QString, Error);
        const TCommandLine Line = ParseCommandLine(Arguments);
        QCOMPARE(Line.Mode, Mode);
        QCOMPARE(Line.FileName, FileName);
        QCOMPARE(Line.Count.value_or(0), Count);
        QCOMPARE(Line.Error ? Line.Error->Identifier() : QString(), Error);
    }

    void Apply_ChoosesTheGeneratorAndKeepsTheRest()
    {
        TGenerationParameters Saved;
        Saved.GeneratorType = gtWords;
        Saved.WordListName = QStringLiteral("Mine");
        Saved.NumberOfPasswords = 5;

        TGenerationParameters Characters = Saved;
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "--length", "20", "--format", "4-*"}), Characters,
                         QStringLiteral("English"));
        QCOMPARE(Characters.GeneratorType, gtCharacters);
        QCOMPARE(Characters.PasswordLength, 20);
        QVERIFY(Characters.UseCustomFormat);
        QCOMPARE(Characters.CustomFormat, QStringLiteral("4-*"));
        QCOMPARE(Characters.NumberOfPasswords, 5);

        Saved.GeneratorType = gtCharacters;
        TGenerationParameters Words = Saved;
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "--words", "4", "--count", "9"}), Words,
                         QStringLiteral("English"));
        QCOMPARE(Words.GeneratorType, gtWords);
        QCOMPARE(Words.NumberOfWords, 4);
        QCOMPARE(Words.WordListName, QStringLiteral("Mine"));
        QCOMPARE(Words.NumberOfPasswords, 9);

        Saved.WordListName = QStringLiteral("  ");
        TGenerationParameters Shipped = Saved;
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "--words", "4"}), Shipped, QStringLiteral("English"));
        QCOMPARE(Shipped.WordListName, QStringLiteral("English"));
    }

    void ProfileAndRules_LaidOverTheSavedValues()
    {
        QTemporaryDir Folder;
        const QString Profiles = Folder.filePath(QStringLiteral("Profiles.ini"));
        QFile File(Profiles);
        QVERIFY(File.open(QIODevice::WriteOnly));
        File.write("[Bank]\r\nPasswordLength=16\r\nPasswordRules=required: digit;\r\n");
        File.close();
        const QString Sites = QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json");
        const auto Apply = [&](const QStringList& Arguments, QString& PasswordRules) {
            TSavedGeneration Generation{TGenerationKeys(), PasswordRules};
            Generation.Keys.PasswordLength = 10;
            Generation.Keys.NumberOfWords = 4;
            ApplyProfileAndRules(ParseCommandLine(QStringList{"vornak", "--stdout"} + Arguments), Generation, Profiles,
                                 Sites);
            PasswordRules = Generation.PasswordRules;
            return Generation.Keys;
        };

        QString Rules = QStringLiteral("saved");
        TGenerationKeys Keys = Apply({"--profile", "bank"}, Rules);
        QCOMPARE(Keys.PasswordLength, 16);
        QCOMPARE(Keys.NumberOfWords, 4);
        QCOMPARE(Rules, QStringLiteral("required: digit;"));
        Apply({"--profile", "Bank", "--rules", "minlength: 20;"}, Rules);
        QCOMPARE(Rules, QStringLiteral("minlength: 20;"));
        Apply({"--site", "www.PayPal.com"}, Rules);
        QCOMPARE(Rules, QStringLiteral("minlength: 8; maxlength: 20; max-consecutive: 3; required: lower, upper; "
                                       "required: digit, [!@#$%^&*()];"));
        Rules = QStringLiteral("saved");
        QCOMPARE(Apply({"--count", "3"}, Rules).PasswordLength, 10);
        QCOMPARE(Rules, QStringLiteral("saved"));

        for (const QStringList& Missing : {QStringList{"--profile", "Mail"}, QStringList{"--site", "paypal.invalid"}}) {
            try {
                Apply(Missing, Rules);
                QFAIL("applied without an error");
            } catch (const EVornakError& Error) {
                QVERIFY2(Error.Message().contains(Missing[1]), qPrintable(Error.Message()));
            }
        }
    }

    // The built program from here on.

    void Stdout_OneLinePerPasswordWithLineFeeds()
    {
        TProgramFolder Folder;
        for (const QStringList& Switch : {QStringList{"--stdout"}, QStringList{"--file", "-"}}) {
            const TRunResult Run = Folder.Run(Switch + QStringList{"--count", "4", "--length", "12"});
            QCOMPARE(Run.ExitCode, 0);
            QCOMPARE(Run.Err, QByteArray());
            QVERIFY2(QRegularExpression("^([a-zA-Z2-9]{12}\n){4}$").match(QString::fromLatin1(Run.Out)).hasMatch(),
                     Run.Out.constData());
        }
        QVERIFY(!QFile::exists(Folder.Path("-")));
    }

    void Stdout_WordsFromTheListGiven()
    {
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--stdout", "--words", "2", "--wordlist", "Test", "--count", "3"});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY2(QRegularExpression("^((alpha|bravo)-(alpha|bravo)\n){3}$").match(QString::fromLatin1(Run.Out)).hasMatch(),
                 Run.Out.constData());
    }

    void Options_AreNotSaved()
    {
        TProgramFolder Folder;
        QCOMPARE(Folder.Run({"--file", "a.txt", "--count", "2", "--length", "30", "--format", "4-*"}).ExitCode, 0);
        QCOMPARE(Folder.ReadFile("a.txt").count("\r\n"), 2);
        const QByteArray Settings = Folder.ReadFile("Settings.ini");
        QVERIFY(Settings.contains("\r\nPasswordLength=10\r\nNumberOfPasswords=5\r\n"));
        QVERIFY(Settings.contains("\r\nCustomFormat=\r\n"));
    }

    void Strength_NumberFirst()
    {
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--strength", "--length", "20"});
        QCOMPARE(Run.ExitCode, 0);
        const QRegularExpressionMatch Match = QRegularExpression("^(\\d+\\.\\d\\d) bits \\((\\w+( \\w+)?)\\)\n$")
                                                  .match(QString::fromLatin1(Run.Out));
        QVERIFY2(Match.hasMatch(), Run.Out.constData());
        // 20 characters from 55 letters and digits, digits twice as likely.
        QVERIFY(qAbs(Match.captured(1).toDouble() - 114.46) < 0.5);
    }

    void HelpAndVersion_OnStandardOutputWithoutAWindow()
    {
        TProgramFolder Folder;
        const QStringList NoDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};
        const TRunResult Help = Folder.Run({"--help"}, NoDisplay);
        QCOMPARE(Help.ExitCode, 0);
        for (const char* Option : {"--file", "--clipboard", "--stdout", "--strength", "--help", "-h", "--version",
                                   "--count", "--length", "--format", "--words", "--wordlist", "--profile", "--rules",
                                   "--site", "--LANG"})
            QVERIFY2(Help.Out.contains(Option), Option);
        QCOMPARE(Folder.Run({"-h"}, NoDisplay).Out, Help.Out);
        const TRunResult Version = Folder.Run({"--version"}, NoDisplay);
        QCOMPARE(Version.ExitCode, 0);
        QVERIFY2(QRegularExpression("^Vornak \\d+(\\.\\d+)+\n$").match(QString::fromLatin1(Version.Out)).hasMatch(),
                 Version.Out.constData());
        QVERIFY(!QFile::exists(Folder.Path("Settings.ini")));
    }

    void BadCommandLine_ExitTwoAndTouchNothing_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QByteArray>("Named");
        QTest::newRow("unknown") << QStringList{"--file", "out.txt", "--colour"} << QByteArray("--colour");
        QTest::newRow("out of range") << QStringList{"--file", "out.txt", "--count", "0"} << QByteArray("--count");
        QTest::newRow("missing value") << QStringList{"--stdout", "--words"} << QByteArray("--words");
        QTest::newRow("no file name") << QStringList{"--file"} << QByteArray("file name");
    }
    void BadCommandLine_ExitTwoAndTouchNothing()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QByteArray, Named);
        TProgramFolder Folder;
        const QByteArray Hand = "[General]\nPasswordLength = 7\n";
        Folder.WriteFile("Settings.ini", Hand);
        const TRunResult Run = Folder.Run(Arguments);
        QCOMPARE(Run.ExitCode, 2);
        QVERIFY2(Run.Err.contains(Named), Run.Err.constData());
        QCOMPARE(Run.Out, QByteArray());
        QCOMPARE(Folder.ReadFile("Settings.ini"), Hand);
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
    }

    void Batch_LoadsNoGuiLibraryAndSaysNothing()
    {
        TProgramFolder Folder;
#ifdef Q_OS_LINUX
        // The dynamic loader names every library it maps; a dead display and no runtime folder
        // must change nothing.
        const TRunResult Run = Folder.Run({"--stdout", "--count", "2"}, {"LD_DEBUG=files", "DISPLAY=:9999",
                                                                         "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="});
        QCOMPARE(Run.ExitCode, 0);
        QVERIFY(Run.Err.contains("libQt6Core"));
        for (const char* Library : {"libQt6Gui", "libQt6Widgets", "libQt6Svg", "libvornak-window", "platforms/"})
            QVERIFY2(!Run.Err.contains(Library), Library);
#endif
        const TRunResult Quiet = Folder.Run({"--file", "out.txt"}, {"DISPLAY=:9999", "XDG_RUNTIME_DIR=",
                                                                    "QT_QPA_PLATFORM="});
        QCOMPARE(Quiet.ExitCode, 0);
        QCOMPARE(Quiet.Err, QByteArray());
    }

    void Rules_PasswordsThatComplyAndTheirExactCount()
    {
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--stdout", "--count", "40", "--rules",
                                           "minlength: 12; maxlength: 12; required: [#]; "
                                           "required: digit; allowed: lower; max-consecutive: 2"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Err, QByteArray());
        const QStringList Lines = QString::fromLatin1(Run.Out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 40);
        for (const QString& Line : Lines)
            QVERIFY2(QRegularExpression("^(?=.*#)(?=.*\\d)(?!.*(.)\\1\\1)[a-z0-9#]{12}$").match(Line).hasMatch(),
                     qPrintable(Line));
        // Like every option, the rules are for this run only.
        QVERIFY(!Folder.ReadFile("Options.ini").contains("required: [#]"));
        QVERIFY(Folder.ReadFile("Options.ini").contains("[Generator]\r\nPasswordRules=\r\n"));
        // Three characters of a and b with both in them: 2^3 - 2 passwords.
        const TRunResult Strength = Folder.Run({"--strength", "--rules",
                                                "allowed: [ab]; required: [a]; required: [b]; "
                                                "maxlength: 3",
                                                "--length", "9"});
        QCOMPARE(Strength.ExitCode, 0);
        QVERIFY2(Strength.Out.startsWith(QByteArray::number(std::log2(6.0), 'f', 2) + ' '), Strength.Out.constData());
    }

    void SiteProfileAndSavedRules_EndToEnd()
    {
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        const TRunResult Site = Folder.Run({"--stdout", "--site", "login.paypal.com", "--length", "30"});
        QCOMPARE(Site.ExitCode, 0);
        for (const QByteArray& Line : Site.Out.split('\n').mid(0, 5))
            QCOMPARE(Line.size(), 20); // paypal.com allows at most 20

        Folder.WriteFile("Profiles.ini", "[Bank card]\r\nPasswordLength=6\r\nPasswordRules=allowed: digit;\r\n");
        const TRunResult Profile = Folder.Run({"--stdout", "--profile", "bank card", "--count", "3"});
        QCOMPARE(Profile.ExitCode, 0);
        QVERIFY2(QRegularExpression("^(\\d{6}\n){3}$").match(QString::fromLatin1(Profile.Out)).hasMatch(),
                 Profile.Out.constData());

        Folder.WriteFile("Options.ini", "[Generator]\r\nPasswordRules=allowed: [xy]; minlength: 4; maxlength: 4\r\n");
        const TRunResult Saved = Folder.Run({"--stdout", "--count", "2"});
        QVERIFY2(QRegularExpression("^([xy]{4}\n){2}$").match(QString::fromLatin1(Saved.Out)).hasMatch(),
                 Saved.Out.constData());
        QVERIFY(Folder.ReadFile("Options.ini").contains("PasswordRules=allowed: [xy]; minlength: 4; maxlength: 4\r\n"));
    }

    void Rules_MistakesExitTwoAndImpossibleRulesExitOne_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QByteArray>("Message");
        QTest::newRow("unknown profile") << QStringList{"--profile", "Nope"} << 2
                                         << QByteArray("There is no profile named \"Nope\".");
        QTest::newRow("unknown site") << QStringList{"--site", "example.invalid"} << 2
                                      << QByteArray("No password rules are listed for example.invalid");
        QTest::newRow("malformed rules") << QStringList{"--rules", "minlen: 3"} << 2
                                         << QByteArray("Unknown property \"minlen\" at character 1");
        QTest::newRow("rules nobody can meet")
            << QStringList{"--rules", "maxlength: 2; required: [a]; required: [b]; required: [c]"} << 1
            << QByteArray("cannot all appear in a password of length 2");
    }
    void Rules_MistakesExitTwoAndImpossibleRulesExitOne()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(int, ExitCode);
        QFETCH(QByteArray, Message);
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        const QByteArray Hand = "[General]\nPasswordLength = 7\n";
        Folder.WriteFile("Settings.ini", Hand);
        const TRunResult Run = Folder.Run(QStringList{"--file", "out.txt"} + Arguments);
        QCOMPARE(Run.ExitCode, ExitCode);
        QVERIFY2(Run.Err.contains(Message), Run.Err.constData());
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
        if (ExitCode == 2)
            QCOMPARE(Folder.ReadFile("Settings.ini"), Hand);
    }

    void Clipboard_DeadDisplayFailsClearly()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no display to lose");
#endif
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--clipboard"}, {"DISPLAY=:9999", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
        QVERIFY(!Run.Crashed);
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains(":9999"), Run.Err.constData());
        QVERIFY(Folder.RunningCopies().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_uCommandLine)
#include "tst_uCommandLine.moc"
