// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the parser's reading of switches and options, how the options change the
// parameters of one run, and the built program's switches as a user meets them (standard output,
// the strength, help and version, bad command lines, no GUI library in a batch run).
#include "support/NeverDrawn.h"
#include "support/ProgramFolder.h"

#include "app/uCommandLine.h"
#include "base/uError.h"
#include "storage/uSettings.h"

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// Checks the command line at two levels. The first tests call the parser and the two functions
// that lay its result over generation settings, and compare the values they leave. The later tests
// start the built program in a folder of their own and judge it by exit code, standard output,
// standard error and the files left behind. Across them 0 stands for a finished run, 2 for a
// mistake in what the user wrote and 1 for a run that could not be carried out. Table tests pair a
// slot with a slot of the same name ending in _data, whose columns are fetched by name. The run
// mode is declared a metatype because one of those columns holds it.
Q_DECLARE_METATYPE(TRunMode)

namespace {
// The value an option's field holds as text, empty when the option was not given.
QString GivenValue(const TCommandLine& Line, const TOptionSpec& Spec)
{
    // Spec.Field is a variant of member pointers, so the visitor learns at compile time what kind
    // of field the option writes. An optional bool that was switched off gives "false", which
    // differs from the empty text of one that was not given; a plain bool has no such third state.
    return std::visit(
        [&](auto Member) -> QString {
            using TMember = decltype(Member);
            // The branches must be if constexpr: the number conversion in the last one would not
            // compile for a QString field, and a discarded branch is not instantiated. A field
            // type that is new to the variant falls into that last branch, so it has to be an
            // optional number or get a branch here.
            if constexpr (std::is_same_v<TMember, bool TRunOptions::*>)
                return Line.*Member ? QStringLiteral("true") : QString();
            else if constexpr (std::is_same_v<TMember, std::optional<bool> TRunOptions::*>)
                return (Line.*Member) ? QString::fromLatin1(*(Line.*Member) ? "true" : "false") : QString();
            else if constexpr (std::is_same_v<TMember, std::optional<QString> TRunOptions::*>)
                return (Line.*Member).value_or(QString());
            else
                return (Line.*Member) ? QString::number(*(Line.*Member)) : QString();
        },
        Spec.Field);
}

// The shipped site rules in the program folder, where a real one has them.
bool AddSiteRules(const TProgramFolder& Folder)
{
    // The folder is made first because QFile::copy creates no directories. The copy fails when the
    // target exists, so this works once per program folder, and callers wrap it in QVERIFY to stop
    // a test that would otherwise run without site rules.
    return QDir(Folder.Path(QString())).mkpath(QStringLiteral("Rules")) &&
           QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/Rules/password-rules.json"),
                       Folder.Path(QStringLiteral("Rules/password-rules.json")));
}
} // namespace

// Qt Test runs the private slots in the order they stand, and calls a _data slot before its
// partner to fill the table. A new check needs no registration beyond being a private slot here.
class tst_uCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void Parse_data()
    {
        // The order of the columns is the order in which Row streams its values, and each streamed
        // type has to match its column, so both places change together.
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<TRunMode>("Mode");
        QTest::addColumn<QString>("FileName");
        QTest::addColumn<int>("Count");
        QTest::addColumn<QString>("Error");

        // Puts the program name in front, because the parser takes the full argument list as main
        // receives it. The defaults describe a clean line: no file name, no count and no error.
        const auto Row = [](const char* Name, QStringList Arguments, TRunMode Mode, QString FileName = {},
                            int Count = 0, QString Error = {}) {
            QTest::newRow(Name) << (QStringList{"vornak"} + Arguments) << Mode << FileName << Count << Error;
        };
        Row("nothing: the window", {}, TRunMode::Window);
        // Covers the forms Qt accepts: a value in the next argument, a value after an equals sign
        // behind two dashes, and a flag without a value. None of them may be reported while the
        // mode is the window.
        Row("Qt's options reach Qt", {"-platform", "xcb", "--style=Fusion", "-reverse", "-qwindowgeometry", "9x9"},
            TRunMode::Window);
        // Letting Qt's options through must not let everything through: the two arguments before
        // it pass, --bogus is still reported.
        Row("unknown option without a switch", {"-platform", "xcb", "--bogus"}, TRunMode::Window, {}, 0,
            "ucommandline.sunknownoption");
        // The count is read as 3 although the line is refused, so an error does not mean that the
        // fields are empty. A caller has to look at Error before it uses any of them.
        Row("run option without a switch", {"--count", "3"}, TRunMode::Window, {}, 3, "ucommandline.sneedsswitch");
        Row("short run option without a switch", {"-n"}, TRunMode::Window, {}, 0, "ucommandline.sneedsswitch");
        Row("a word without a switch", {"out.txt"}, TRunMode::Window, {}, 0, "ucommandline.sunknownoption");
        // The same -platform that passes for the window is unknown once a batch switch has been
        // read.
        Row("Qt's options only for the window", {"--stdout", "-platform", "xcb"}, TRunMode::Stdout, {}, 0,
            "ucommandline.sunknownoption");
        Row("file", {"--file", "out.txt"}, TRunMode::File, "out.txt");
        Row("file with =", {"--file=out.txt", "--count=7"}, TRunMode::File, "out.txt", 7);
        // Whatever follows --file is its value, even when it looks like an option. Here --count
        // becomes the file name and no count is set.
        Row("file name that looks like an option", {"--file", "--count"}, TRunMode::File, "--count");
        // The mode turns into standard output, while FileName keeps the dash the user wrote.
        Row("file - is standard output", {"--file", "-"}, TRunMode::Stdout, "-");
        // A missing name and an empty one end in the same error, and the mode stays File in both
        // cases.
        Row("file without a name", {"--file"}, TRunMode::File, "", 0, "fmain.snofilename");
        Row("file with an empty name", {"--file="}, TRunMode::File, "", 0, "fmain.snofilename");
        // The switch has to come first, but a language with its value may stand before it. The
        // parser must step over both words, or "de" would be taken for a stray argument.
        Row("language before the switch", {"--LANG", "de", "--stdout", "-N", "4"}, TRunMode::Stdout, "", 4);
        Row("language with = before the switch", {"--lang=de", "--file", "x"}, TRunMode::File, "x");
        Row("languages repeated before the switch", {"--LANG", "de", "--LANG=fr", "--stdout", "-N", "1"},
            TRunMode::Stdout, "", 1);
        // A language at the very end without a value is tolerated, unlike a run option in the same
        // place, which gives the missing value error.
        Row("a last language without a value", {"--stdout", "--LANG"}, TRunMode::Stdout);
        // The batch switches are compared with case, while the language option is accepted as
        // --lang and --LANG alike.
        Row("switches compare with case", {"--STDOUT"}, TRunMode::Window, {}, 0, "ucommandline.sunknownoption");
        // The first switch settles the mode. A second one is not a change of mode but an unknown
        // option.
        Row("a later switch is no switch", {"--stdout", "--clipboard"}, TRunMode::Stdout, "", 0,
            "ucommandline.sunknownoption");
        // The stray word comes first, so --file is not in the switch's place any more and the mode
        // remains the window.
        Row("switch after an argument", {"out.txt", "--file"}, TRunMode::Window, "", 0, "ucommandline.sunknownoption");
        Row("stdout with count", {"--stdout", "--count", "12"}, TRunMode::Stdout, "", 12);
        Row("short count", {"--stdout", "-N", "12"}, TRunMode::Stdout, "", 12);
        // A value may be written directly on its short letter when that letter stands alone: -N12
        // is read as -N 12.
        Row("short value written on", {"--stdout", "-N12"}, TRunMode::Stdout, "", 12);
        Row("short switches together, a value after", {"--stdout", "-lUnA0B", "-N", "3"}, TRunMode::Stdout, "", 3);
        // One unknown letter refuses the group, even though the letters before it are valid.
        Row("a group with an unknown letter", {"--stdout", "-lUz"}, TRunMode::Stdout, "", 0,
            "ucommandline.sunknownoption");
        // -N3 alone would be a count, but behind another letter it is not split into option and
        // value. The whole argument is refused and no count is set.
        Row("a group with a value in the middle", {"--stdout", "-lN3"}, TRunMode::Stdout, "", 0,
            "ucommandline.sunknownoption");
        // The limit itself is accepted and one more is refused. The refused row expects a count of
        // 0, so a value out of range is not stored and not cut down to the limit.
        Row("count at the batch limit", {"--stdout", "--count=10000000"}, TRunMode::Stdout, "", 10000000);
        Row("count above it", {"--stdout", "--count=10000001"}, TRunMode::Stdout, "", 0,
            "ucommandline.svalueoutofrange");
        Row("count zero", {"--stdout", "--count", "0"}, TRunMode::Stdout, "", 0, "ucommandline.svalueoutofrange");
        // Numbers are decimal: what the settings file would read in another base is refused.
        for (const char* Other : {"0x10", "$10", "x10", "&10", "%10", " 10", "10 ", "1e3", "+"})
            Row(qPrintable(QStringLiteral("count written as \"%1\"").arg(QLatin1String(Other))),
                {"--stdout", "-N", Other}, TRunMode::Stdout, "", 0, "ucommandline.svalueoutofrange");
        // The sign is accepted in front of digits; the lone "+" in the list above is not a number.
        Row("count with a plus sign", {"--stdout", "-N", "+7"}, TRunMode::Stdout, "", 7);
        // Leading zeros do not turn the number into an octal one: 007 is plain 7.
        Row("length with leading zeros", {"--stdout", "-N", "007"}, TRunMode::Stdout, "", 7);
        Row("count not a number", {"--stdout", "--count", "many"}, TRunMode::Stdout, "", 0,
            "ucommandline.svalueoutofrange");
        Row("length above the window's limit", {"--stdout", "--length", "1001"}, TRunMode::Stdout, "", 0,
            "ucommandline.svalueoutofrange");
        Row("missing value", {"--stdout", "--length"}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        // An empty template counts as a missing value, but an empty delimiter is a meaningful
        // choice, namely words written together. The parser therefore cannot treat all empty
        // values alike.
        Row("empty template", {"--stdout", "--format="}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        Row("empty delimiter is a value", {"--stdout", "--delimiter="}, TRunMode::Stdout);
        Row("unknown case", {"--stdout", "--case", "camel"}, TRunMode::Stdout, "", 0, "ucommandline.sunknownchoice");
        Row("a switch takes no value", {"--stdout", "--lower=yes"}, TRunMode::Stdout, "", 0, "ucommandline.snovalue");
        Row("unknown option", {"--clipboard", "--colour"}, TRunMode::Clipboard, "", 0, "ucommandline.sunknownoption");
        Row("stray argument", {"--file", "a", "b"}, TRunMode::File, "a", 0, "ucommandline.sunknownoption");
        // --length belongs to the character generator and --words to the word generator. The
        // parser refuses the pair instead of letting the later one win.
        Row("both generators", {"--strength", "--length", "8", "--words", "3"}, TRunMode::Strength, "", 0,
            "ucommandline.sconflictingoptions");
        // The conflict is found by the generator an option belongs to, so a toggle and a choice
        // clash just as --length and --words do.
        Row("a character class beside a word case", {"--stdout", "--no-upper", "-C", "upper"}, TRunMode::Stdout, "", 0,
            "ucommandline.sconflictingoptions");
        Row("rules, site and profile after a switch", {"--stdout", "--rules=minlength: 8;", "--profile", "Bank"},
            TRunMode::Stdout);
        Row("rules with the word generator", {"--stdout", "--rules", "minlength: 8;", "--words", "3"}, TRunMode::Stdout,
            "", 0, "ucommandline.sconflictingoptions");
        // Both options name a source of password rules, which is why this pair has an error of its
        // own and not the one for conflicting generators.
        Row("rules and a site", {"--stdout", "--site", "example.com", "--rules", "minlength: 8;"}, TRunMode::Stdout, "",
            0, "ucommandline.sbothrules");
        Row("empty profile name", {"--stdout", "--profile="}, TRunMode::Stdout, "", 0, "ucommandline.smissingvalue");
        Row("language anywhere, any case", {"--stdout", "--lang", "de", "--LANG=fr"}, TRunMode::Stdout);
        Row("check", {"--check", "--rules", "minlength: 8"}, TRunMode::Check);
        Row("a breach list beside --check", {"--check", "--hibp", "pwned.txt"}, TRunMode::Check);
        // --hibp is a known option with a valid value here, so the error is about the switch
        // beside it and not about the option.
        Row("a breach list beside another switch", {"--stdout", "--hibp=pwned.txt"}, TRunMode::Stdout, "", 0,
            "ucommandline.sonlywithcheck");
        // The general error for a stray argument names that argument. A password must not be
        // repeated in a message, so this case has its own identifier.
        Row("check never takes a password argument", {"--check", "hunter2"}, TRunMode::Check, "", 0,
            "ucommandline.scheckreadsinput");
        Row("help", {"--help"}, TRunMode::Help);
        // Help wins over a mistake that was read before it: the mode is Help and no error is left,
        // so a user who adds -h to a failing line gets the help.
        Row("-h after a switch and an error", {"--stdout", "--bogus", "-h"}, TRunMode::Help);
        // Help also lifts the rule that a run option needs a switch before it.
        Row("help after a run option without a switch", {"--length", "5", "--help"}, TRunMode::Help);
        Row("version", {"--version"}, TRunMode::Version);
        Row("-V", {"-V"}, TRunMode::Version);
    }
    // Compares the mode, the file name, the count and the error for each row. The other fields are
    // left to the test below, which walks the option table.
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
        // 0 can stand for "not given" because the parser refuses a count of 0, so no accepted line
        // has that value.
        QCOMPARE(Line.Count.value_or(0), Count);
        // Errors are compared by identifier, not by text, so rewording or translating a message
        // does not break the table. An empty identifier means that the line has no error.
        QCOMPARE(Line.Error ? Line.Error->Identifier() : QString(), Error);
    }

    // Every option of the table, by each of its names, sets its own field and no other one.
    void Parse_EachOptionSetsItsOwnField()
    {
        // The table drives the test, so an option added to it is covered without a change here,
        // provided the sample values below fit it.
        for (const TOptionSpec& Spec : RunOptionSpecs()) {
            QStringList Names{LongOptionName(Spec)};
            if (Spec.ShortName)
                Names << ShortOptionName(Spec.ShortName);
            // A toggle has a long name that switches it off. A separate short letter for the same
            // purpose exists just for some, hence the second test below.
            if (IsToggle(Spec))
                Names << NegatedOptionName(Spec);
            if (Spec.NegatedShort)
                Names << ShortOptionName(Spec.NegatedShort);
            for (const QString& Name : Names) {
                // Decides whether this name should leave "false" behind. The long form shows it by
                // its prefix, a short letter does not, so the letter is compared with the one in
                // the table: -A must give "false" though nothing in its spelling says so.
                const bool Negated = Name.startsWith(QLatin1String("--no-")) ||
                                     (Spec.NegatedShort && Name == ShortOptionName(Spec.NegatedShort));
                // Options that belong to --check are refused beside another switch, so the switch
                // is picked from the table entry.
                QStringList Arguments{"vornak", Spec.Generator == TOptionGenerator::Check ? "--check" : "--stdout",
                                      Name};
                // An empty ValueName marks an option without a value, so nothing may follow it.
                // Otherwise the sample has to be valid for the kind: a known choice, a number
                // within the range, or free text. A choice option without "upper", or a range
                // without 7, would need its own sample.
                if (*Spec.ValueName)
                    Arguments << (Spec.Choices   ? QStringLiteral("upper")
                                  : Spec.Maximum ? QStringLiteral("7")
                                                 : QStringLiteral("xyz"));
                const TCommandLine Line = ParseCommandLine(Arguments);
                QVERIFY2(!Line.Error, qPrintable(Name + u' ' + Line.ErrorText()));
                // The inner loop visits the whole table for each name, so an entry that points to
                // another option's field is caught from both sides.
                for (const TOptionSpec& Other : RunOptionSpecs()) {
                    const QString Given = GivenValue(Line, Other);
                    // Entries are told apart by address. This works because both loops walk one
                    // and the same table; if RunOptionSpecs handed out copies, the option's own
                    // entry would be taken for another.
                    if (&Other != &Spec) {
                        QVERIFY2(Given.isEmpty(), qPrintable(Name + QStringLiteral(" set ") + Other.Name));
                        continue;
                    }
                    // Must mirror the samples chosen above. A choice is held as a number, and
                    // "upper" is expected as 2; 7 and xyz come back as they were written.
                    const QString Expected = !*Spec.ValueName ? (Negated ? "false" : "true")
                                             : Spec.Choices   ? "2"
                                             : Spec.Maximum   ? "7"
                                                              : "xyz";
                    QCOMPARE(Given, Expected);
                }
            }
        }
    }

    // ApplyCommandLine changes the parameters it is given in place. Each block copies Saved first,
    // so what one command line does cannot leak into the next block.
    void Apply_ChoosesTheGeneratorAndKeepsTheRest()
    {
        TGenerationParameters Saved;
        // The saved generator is the word one, so --length has to switch it. If the saved choice
        // were kept, the length would have no effect on the run.
        Saved.GeneratorType = gtWords;
        Saved.WordListName = QStringLiteral("Mine");
        Saved.NumberOfPasswords = 5;

        TGenerationParameters Characters = Saved;
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "--length", "20", "--format", "4-*"}), Characters,
                         QStringLiteral("English"));
        QCOMPARE(Characters.GeneratorType, gtCharacters);
        QCOMPARE(Characters.PasswordLength, 20);
        // A template given on the command line also turns on its use; the text alone would be
        // ignored while the saved flag is off.
        QVERIFY(Characters.UseCustomFormat);
        QCOMPARE(Characters.CustomFormat, QStringLiteral("4-*"));
        // No --count was given, so the saved 5 stays. An option that is absent must leave its
        // parameter alone.
        QCOMPARE(Characters.NumberOfPasswords, 5);

        // The same check the other way round: now the saved generator is the character one and
        // --words must switch it.
        Saved.GeneratorType = gtCharacters;
        TGenerationParameters Words = Saved;
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "--words", "4", "--count", "9"}), Words,
                         QStringLiteral("English"));
        QCOMPARE(Words.GeneratorType, gtWords);
        QCOMPARE(Words.NumberOfWords, 4);
        // The third argument, English, is a fallback. The saved list has a name, so it is kept.
        QCOMPARE(Words.WordListName, QStringLiteral("Mine"));
        QCOMPARE(Words.NumberOfPasswords, 9);

        TGenerationParameters Classes = Saved;
        // In the group -lA the first letter turns lower case on and the second turns upper case
        // off. Neither -c nor -x is followed by a flag here, yet -c must also switch the use of
        // custom characters on.
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "-lA", "--no-digits", "--double-digits", "-B", "-c",
                                           "#$", "-x", "ab"}),
                         Classes, QStringLiteral("English"));
        QCOMPARE(Classes.GeneratorType, 1);
        QVERIFY(Classes.UseLowerLetters && !Classes.UseUpperLetters && !Classes.UseDigits);
        QVERIFY(Classes.DoubleDigitProbability && Classes.NoSimilarChars && Classes.UseCustomChars);
        QCOMPARE(Classes.CustomChars, QStringLiteral("#$"));
        QCOMPARE(Classes.ExcludedCharacters, QStringLiteral("ab"));

        TGenerationParameters Phrase = Saved;
        // There is no --words in this line: options of the word generator are enough to choose it.
        // The empty argument after -d is a value and must clear the delimiter instead of counting
        // as not given.
        ApplyCommandLine(ParseCommandLine({"vornak", "--stdout", "-d", "", "-C", "Capitalize", "--digit-and-symbol"}),
                         Phrase, QStringLiteral("English"));
        QCOMPARE(Phrase.GeneratorType, 2);
        QCOMPARE(Phrase.WordDelimiter, QString());
        QCOMPARE(Phrase.WordCase, pgcCapitalize);
        QVERIFY(Phrase.AddRandomDigitAndSymbol);

        // A list name made of spaces counts as no name, so the fallback is used.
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
        // Closed before the profile is read, since the written bytes may still sit in the buffer
        // of the open file.
        File.close();
        // The real rule list is read here, so the expected text below follows that file: when its
        // paypal.com entry changes, this test has to change too.
        const QString Sites = QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json");
        // PasswordRules goes in as the saved rule text and comes back as the resulting one, while
        // the keys are the return value. Calls that reuse the variable therefore start from the
        // rules the call before them left.
        const auto Apply = [&](const QStringList& Arguments, QString& PasswordRules) {
            TSavedGeneration Generation{TGenerationKeys(), {}};
            Generation.Beside.PasswordRules = PasswordRules;
            Generation.Keys.PasswordLength = 10;
            Generation.Keys.NumberOfWords = 4;
            ApplyProfileAndRules(ParseCommandLine(QStringList{"vornak", "--stdout"} + Arguments), Generation, Profiles,
                                 Sites);
            PasswordRules = Generation.Beside.PasswordRules;
            return Generation.Keys;
        };

        QString Rules = QStringLiteral("saved");
        // The section is [Bank] and the option says bank, so profile names match without regard to
        // case. The profile holds a length and no number of words: 10 becomes 16 and the saved 4
        // stays.
        TGenerationKeys Keys = Apply({"--profile", "bank"}, Rules);
        QCOMPARE(Keys.PasswordLength, 16);
        QCOMPARE(Keys.NumberOfWords, 4);
        QCOMPARE(Rules, QStringLiteral("required: digit;"));
        // Rules written on the command line win over those the profile brings along.
        Apply({"--profile", "Bank", "--rules", "minlength: 20;"}, Rules);
        QCOMPARE(Rules, QStringLiteral("minlength: 20;"));
        // The site is found although it is written with www and capitals, and its rules replace
        // the text left by the call before.
        Apply({"--site", "www.PayPal.com"}, Rules);
        QCOMPARE(Rules, QStringLiteral("minlength: 8; maxlength: 20; max-consecutive: 3; required: lower, upper; "
                                       "required: digit, [!@#$%^&*()];"));
        Rules = QStringLiteral("saved");
        // With neither a profile nor rules on the line nothing may be touched, not even the saved
        // rule text.
        QCOMPARE(Apply({"--count", "3"}, Rules).PasswordLength, 10);
        QCOMPARE(Rules, QStringLiteral("saved"));

        // Both mistakes are reported by an exception. Missing[1] is the name the user wrote, and
        // the message has to hold it so that the user sees which value was not found.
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
            // Each password must be 12 characters long and end in a bare line feed; a carriage
            // return would not fit the pattern. The digits 0 and 1 are left out of the class, so
            // the default character set must not produce them.
            QVERIFY2(QRegularExpression("^([a-zA-Z2-9]{12}\n){4}$").match(QString::fromLatin1(Run.Out)).hasMatch(),
                     Run.Out.constData());
        }
        // The dash means standard output, so no file of that name may appear.
        QVERIFY(!QFile::exists(Folder.Path("-")));
    }

    void Stdout_WordsFromTheListGiven()
    {
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run({"--stdout", "--words", "2", "--wordlist", "Test", "--count", "3"});
        QCOMPARE(Run.ExitCode, 0);
        // The list named Test holds just these two words. The pattern also fixes the default
        // delimiter, a dash, and the default of unchanged letter case.
        QVERIFY2(
            QRegularExpression("^((alpha|bravo)-(alpha|bravo)\n){3}$").match(QString::fromLatin1(Run.Out)).hasMatch(),
            Run.Out.constData());
    }

    void Options_AreNotSaved()
    {
        TProgramFolder Folder;
        QCOMPARE(Folder.Run({"--file", "a.txt", "--count", "2", "--length", "30", "--format", "4-*"}).ExitCode, 0);
        // A file gets carriage return and line feed after each password, where standard output
        // gets a line feed alone.
        QCOMPARE(Folder.ReadFile("a.txt").count("\r\n"), 2);
        const QByteArray Settings = Folder.ReadFile("Settings.ini");
        // The run does write the settings file, but with the defaults 10 and 5 and not with the 30
        // and 2 of this run. The options must reach the generator without going through what is
        // saved.
        QVERIFY(Settings.contains("\r\nPasswordLength=10\r\nNumberOfPasswords=5\r\n"));
        QVERIFY(Settings.contains("\r\nCustomFormat=\r\n"));
    }

    void Strength_NumberFirst()
    {
        TProgramFolder Folder;
        // The expected value can be worked out from 47 letters of weight 1 and the 8 digits 2 to 9
        // of weight 2. The weights add up to 63, so one character is worth log2(63) - 16/63, about
        // 5.723 bits, and 20 give 114.46. Equal weights would give 20 * log2(55), about 115.63,
        // which lies outside the tolerance of 0.5.
        const TRunResult Run = Folder.Run({"--strength", "--length", "20"});
        QCOMPARE(Run.ExitCode, 0);
        const QRegularExpressionMatch Match =
            QRegularExpression("^(\\d+\\.\\d\\d) bits \\((\\w+( \\w+)?)\\)\n$").match(QString::fromLatin1(Run.Out));
        QVERIFY2(Match.hasMatch(), Run.Out.constData());
        // 20 characters from 55 letters and digits, digits twice as likely.
        QVERIFY(qAbs(Match.captured(1).toDouble() - 114.46) < 0.5);
    }

    void HelpAndVersion_OnStandardOutputWithoutAWindow()
    {
        TProgramFolder Folder;
        // COLUMNS is set to nothing so that the width of the terminal the tests run in does not
        // change the text. NoDisplay shows that help needs no window system.
        const TRunResult Help = Folder.Run({"--help"}, NoDisplay + QStringList{"COLUMNS="});
        QCOMPARE(Help.ExitCode, 0);
        for (const char* Option : {"--file", "--clipboard", "--stdout", "--strength", "--check", "--help", "-h",
                                   "--version", "-V", "--LANG", "Usage:", "Exit status:", "4-*-4"})
            QVERIFY2(Help.Out.contains(Option), Option);
        // The space after the name makes sure that a longer option which begins alike is not taken
        // for this one. An option added to the table without a help line fails here.
        for (const TOptionSpec& Spec : RunOptionSpecs())
            QVERIFY2(Help.Out.contains(LongOptionName(Spec).toUtf8() + ' '), Spec.Name);
        // Not a terminal: 80 columns; COLUMNS when it is set.
        for (const auto& [Columns, Width] : {std::pair{QString(), 80}, std::pair{QStringLiteral("50"), 50}}) {
            // An empty COLUMNS must behave as if it were not set, hence 80. A line may be wider
            // when it holds no space once its indent is trimmed, because a single word cannot be
            // wrapped.
            const TRunResult Wrapped = Folder.Run({"--help"}, NoDisplay + QStringList{"COLUMNS=" + Columns});
            for (const QByteArray& Line : Wrapped.Out.split('\n'))
                QVERIFY2(Line.size() <= Width || !Line.trimmed().contains(' '), Line.constData());
        }
        QCOMPARE(Folder.Run({"-h"}, NoDisplay).Out, Help.Out);
        const TRunResult Version = Folder.Run({"--version"}, NoDisplay);
        QCOMPARE(Version.ExitCode, 0);
        QVERIFY2(QRegularExpression("^Vornak \\d+(\\.\\d+)+\n$").match(QString::fromLatin1(Version.Out)).hasMatch(),
                 Version.Out.constData());
        // Neither help nor version may leave a settings file behind, although several runs have
        // been made in this folder.
        QVERIFY(!QFile::exists(Folder.Path("Settings.ini")));
    }

    void BadCommandLine_ExitTwoAndTouchNothing_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        // Named is text that must appear in the error output, so each row checks that the message
        // points to the argument at fault and not merely that the run failed.
        QTest::addColumn<QByteArray>("Named");
        QTest::newRow("unknown") << QStringList{"--file", "out.txt", "--colour"} << QByteArray("--colour");
        QTest::newRow("out of range") << QStringList{"--file", "out.txt", "--count", "0"} << QByteArray("--count");
        QTest::newRow("missing value") << QStringList{"--stdout", "--words"} << QByteArray("--words");
        QTest::newRow("no file name") << QStringList{"--file"} << QByteArray("file name");
        QTest::newRow("run option without a switch") << QStringList{"--length", "20"} << QByteArray("--length");
        QTest::newRow("short option without a switch") << QStringList{"-n", "5"} << QByteArray("-n");
        QTest::newRow("typo, no switch") << QStringList{"--stodut"} << QByteArray("--stodut");
        QTest::newRow("switch in capitals") << QStringList{"--FILE", "out.txt"} << QByteArray("--FILE");
        QTest::newRow("switch with one dash") << QStringList{"-file", "out.txt"} << QByteArray("-file");
        QTest::newRow("switch not first") << QStringList{"out.txt", "--file"} << QByteArray("out.txt");
        // The word list is unknown only after the program has looked for the lists, yet it is
        // still a mistake of the command line, and the message offers the lists there are.
        QTest::newRow("unknown word list, the lists found")
            << QStringList{"--file", "out.txt", "-w", "Nope"} << QByteArray("The lists found: Test.");
        QTest::newRow("template beside rules")
            << QStringList{"--file", "out.txt", "--format", "4-*", "--rules", "minlength: 9"}
            << QByteArray("--format cannot shape passwords made by the password rules \"minlength: 9\"");
        QTest::newRow("unknown case") << QStringList{"--file", "out.txt", "--case", "camel"} << QByteArray("camel");
        // Of a group, the message names the first letter as an option of its own.
        QTest::newRow("grouped short options without a switch") << QStringList{"-lUn"} << QByteArray("-l");
        QTest::newRow("a password as an argument of --check, not repeated")
            << QStringList{"--check", "hunter2"} << QByteArray("never from the command line");
    }
    void BadCommandLine_ExitTwoAndTouchNothing()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QByteArray, Named);
        TProgramFolder Folder;
        // Written with bare line feeds and spaces around the equals sign, unlike the form the
        // program writes. Any rewriting of the file would therefore change its bytes, even with
        // equal values.
        const QByteArray Hand = "[General]\nPasswordLength = 7\n";
        Folder.WriteFile("Settings.ini", Hand);
        const TRunResult Run = Folder.Run(Arguments);
        QCOMPARE(Run.ExitCode, 2);
        QVERIFY2(Run.Err.contains(Named), Run.Err.constData());
        QCOMPARE(Run.Out, QByteArray());
        QCOMPARE(Folder.ReadFile("Settings.ini"), Hand);
        // The error has to be found before the output file is opened, or a mistyped line could
        // empty a file that was there.
        QVERIFY(!QFile::exists(Folder.Path("out.txt")));
        QVERIFY(!QFile::exists(Folder.Path("Options.ini")));
        // The message speaks of what the user typed and does not show the folder the program
        // stands in.
        QVERIFY2(!Run.Err.contains(Folder.Path(QString()).toUtf8()), Run.Err.constData());
        QVERIFY2(!Run.Err.contains("hunter2"), Run.Err.constData());
    }

    void FormatBesideSavedRules_ExitTwo()
    {
        TProgramFolder Folder;
        // The rules come from the saved options this time, not from the line. The template is
        // still what the user asked for and cannot be met, so the exit code is 2 and the message
        // quotes the saved rules.
        Folder.WriteFile("Options.ini", "[Generator]\r\nPasswordRules=allowed: digit;\r\n");
        const TRunResult Run = Folder.Run({"--stdout", "--format", "4-*"});
        QCOMPARE(Run.ExitCode, 2);
        QVERIFY2(Run.Err.contains("\"allowed: digit;\""), Run.Err.constData());
        QCOMPARE(Run.Out, QByteArray());
    }

    void LanguageAnywhere_TheBatchRunsInIt()
    {
        TProgramFolder Folder;
        // The language comes first and the switch after it, and the run must still be a batch run
        // with all its options in effect.
        const TRunResult Before = Folder.Run({"--LANG", "de", "--stdout", "-N", "3", "-L", "8"});
        QCOMPARE(Before.ExitCode, 0);
        QCOMPARE(Before.Out.count('\n'), 3);
        // The trailing --LANG has no value. The built program has to accept it as the parser does
        // and still print both passwords.
        const TRunResult Trailing = Folder.Run({"--stdout", "-N", "2", "--LANG"});
        QCOMPARE(Trailing.ExitCode, 0);
        QCOMPARE(Trailing.Out.count('\n'), 2);
    }

    // What a profile holds reaches the generator through the same rule: of the custom characters
    // and the word delimiter only what shows and can be typed is drawn.
    void Characters_ProfileKeepsOnlyDrawable()
    {
        TProgramFolder Folder;
        QString Hidden;
        // Surrogates are left out because a lone one cannot be written as UTF-8, and codes up to
        // the space because line breaks and other controls would upset the line of the profile
        // file instead of reaching the generator.
        for (const TNeverDrawn& Character : NeverDrawn)
            if (!QChar::isSurrogate(Character.CodePoint) && Character.CodePoint > 0x20)
                Hidden += Character.Text();
        // All character classes are off, so the generator can draw from the custom characters
        // alone. After filtering, a and b must be what is left of them.
        Folder.WriteFile("Profiles.ini", (QStringLiteral("[Bank]\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\n"
                                                         "UseDigits=0\r\nUseCustomChars=1\r\nCustomChars=ab") +
                                          Hidden + QStringLiteral("\r\nPasswordLength=40\r\n"))
                                             .toUtf8());
        const TRunResult Run = Folder.Run({"--stdout", "--profile", "Bank", "-N", "50", "-q"});
        QCOMPARE(Run.ExitCode, 0);
        const QString Drawn = QString::fromUtf8(Run.Out).remove(u'\n');
        // 50 passwords of 40 characters make 2000 draws, so a hidden character left in the set
        // would almost surely show. The exact size also reveals one that takes two UTF-16 units.
        QCOMPARE(Drawn.size(), 50 * 40);
        for (const QChar Ch : Drawn)
            QVERIFY2(Ch == u'a' || Ch == u'b', qPrintable(QString::number(Ch.unicode(), 16)));
    }

    void Characters_ExcludedNeverDrawnAndCountedExactly_data()
    {
        // Each row must begin with -L and its value, because the test reads the length from the
        // second argument. Bits is the strength before it is cut to two decimals.
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QString>("Allowed");
        QTest::addColumn<double>("Bits");
        // Lower case without the five vowels: 21 letters, 16 each.
        QTest::newRow("character set") << QStringList{"-L", "16", "-l", "-A", "-0", "--similar", "-x", "aeiou"}
                                       << "bcdfghjklmnpqrstvwxyz" << 16 * std::log2(21.0);
        // The excluded # is taken out of the custom characters as well: three are left, and 10 *
        // log2(3) is about 15.8496 bits.
        QTest::newRow("custom characters too")
            << QStringList{"-L", "10", "--no-lower", "-A", "-0", "-c", "abc#", "-x", "#"} << "abc"
            << 10 * std::log2(3.0);
        // Four groups of 2 grouped characters out of digits without 0 and 1.
        QTest::newRow("template") << QStringList{"-L",        "8",  "--no-lower", "-A",       "-n",
                                                 "--similar", "-x", "01",         "--format", "2-2-2-2"}
                                  << "-23456789" << 8 * std::log2(8.0);
        // Rules: "ab" and required "b" without "b" leaves "a" only... here [abc] without c: 2^4 - 1.
        QTest::newRow("rules") << QStringList{"-L", "4", "--rules", "allowed: [abc]; required: [bc]", "-x", "c"} << "ab"
                               << std::log2(15.0);
    }
    void Characters_ExcludedNeverDrawnAndCountedExactly()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QString, Allowed);
        QFETCH(double, Bits);
        TProgramFolder Folder;
        const TRunResult Run = Folder.Run(QStringList{"--stdout", "-N", "200", "-q"} + Arguments);
        QCOMPARE(Run.ExitCode, 0);
        const QString Drawn = QString::fromUtf8(Run.Out).remove(u'\n');
        // A template adds its three dashes to each password: 200 * 8 drawn characters and 200 * 3
        // dashes make 2200. The dash is therefore part of that row's allowed set, though it adds
        // nothing to the strength.
        QCOMPARE(Drawn.size(), 200 * Arguments[1].toInt() + (Arguments.contains("--format") ? 600 : 0));
        for (const QChar Ch : Drawn)
            QVERIFY2(Allowed.contains(Ch), qPrintable(QString(Ch)));
        // The same arguments go to the strength report, so the figure has to be counted over the
        // set the passwords were really drawn from.
        const TRunResult Strength = Folder.Run(QStringList{"--strength"} + Arguments);
        QCOMPARE(Strength.ExitCode, 0);
        // The program cuts the figure and does not round it up: 15.8496 must show as 15.84, not
        // 15.85. The 1e-7 keeps an exact value such as 24 bits from being cut to 23.99 by
        // floating-point error. The space at the end closes the number.
        QVERIFY2(Strength.Out.startsWith(QByteArray::number(std::floor(Bits * 100 + 1e-7) / 100, 'f', 2) + ' '),
                 Strength.Out.constData());
    }

    void Site_WebAddressQuietAndVerbose()
    {
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        // The address has a scheme, capitals, a dot after the host, a port, a path and a query.
        // All of that must be stripped before the site is looked up.
        const TRunResult Address =
            Folder.Run({"--stdout", "--site", "https://www.PayPal.com.:443/signin?x=1", "-L", "30"});
        QCOMPARE(Address.ExitCode, 0);
        QCOMPARE(Address.Out.split('\n').first().size(), 20);
        // The site allows 20 characters and 30 were asked for. The passwords are shortened and the
        // run succeeds, but the user is told on standard error, away from the passwords.
        QVERIFY2(Address.Err.contains("hold the length to 20 characters (30 were asked)"), Address.Err.constData());
        // -q drops this note; the shortened run remains a success.
        const TRunResult Quiet = Folder.Run({"--stdout", "--site", "paypal.com", "-L", "30", "-q"});
        QCOMPARE(Quiet.ExitCode, 0);
        QCOMPARE(Quiet.Err, QByteArray());
        // -v reports on standard error too, so the password on standard output can still be piped
        // on. The parameters are written as options, in the form a user could type again.
        const TRunResult Verbose = Folder.Run({"--stdout", "-N", "1", "-L", "12", "-x", "xyz", "-v"});
        QCOMPARE(Verbose.ExitCode, 0);
        QVERIFY2(Verbose.Err.contains("Parameters: --length 12 --count 1 ") &&
                     Verbose.Err.contains("--exclude xyz") && Verbose.Err.contains("Strength: ") &&
                     Verbose.Err.contains(" bits ("),
                 Verbose.Err.constData());
    }

    // The saved "Do not include" is read back, applied to a batch run, and saved again as it was.
    void SavedExclusion_AppliedAndKept()
    {
        TProgramFolder Folder;
        // Excludes the whole lower case alphabet, so 50 passwords of 20 characters would show a
        // forgotten exclusion at once.
        const QByteArray Saved = "[Generator]\r\nExcludedCharacters=abcdefghijklmnopqrstuvwxyz\r\n";
        Folder.WriteFile(QStringLiteral("Options.ini"), Saved);
        const TRunResult Run = Folder.Run({"--stdout", "-N", "50", "-L", "20"});
        QCOMPARE(Run.ExitCode, 0);
        QCOMPARE(Run.Out.count('\n'), 50);
        QVERIFY2(!QString::fromUtf8(Run.Out).contains(QRegularExpression(QStringLiteral("[a-z]"))), Run.Out.constData());
        // mid(13) drops "[Generator]" and its line end, 11 + 2 characters. The program may write
        // other keys between the section and this one, so only the key's own line is looked for.
        QVERIFY2(Folder.ReadFile(QStringLiteral("Options.ini")).contains(Saved.mid(13)),
                 Folder.ReadFile(QStringLiteral("Options.ini")).constData());
    }

    // -x goes with -W: words that hold one are left out, -v says how many are left, and a
    // delimiter that holds one is a bad command line.
    void Exclusion_OfWordPasswords()
    {
        TProgramFolder Folder;
        // The list holds alpha and bravo. Excluding l removes alpha, so a single word is left and
        // each password is the same known text.
        const TRunResult Run = Folder.Run({"--stdout", "-W", "3", "-w", "Test", "-x", "l", "-d", ".", "-v", "-N", "20"});
        QCOMPARE(Run.ExitCode, 0);
        for (const QByteArray& Line : Run.Out.split('\n'))
            QVERIFY2(Line.isEmpty() || Line == "bravo.bravo.bravo", Line.constData());
        QVERIFY2(Run.Err.contains("Parameters: --count 20 --words 3 --delimiter . --wordlist Test --case none "
                                  "--no-digit-and-symbol --exclude l") &&
                     Run.Err.contains("Words: 1 of the 2 words of the list hold none of the characters not to include."),
                 Run.Err.constData());
        // The delimiter is fixed text that would appear in the password, so it cannot simply lose
        // the excluded character. The line contradicts itself, which makes it exit code 2.
        const TRunResult Delimiter = Folder.Run({"--stdout", "-W", "3", "-w", "Test", "-x", "#", "-d", " # "});
        QCOMPARE(Delimiter.ExitCode, 2);
        QVERIFY2(Delimiter.Err.contains("The word delimiter \" # \" holds \"#\""), Delimiter.Err.constData());
        // Both words hold an a. The line is well formed but nothing can be drawn, hence 1 and not
        // 2.
        const TRunResult None = Folder.Run({"--stdout", "-W", "3", "-w", "Test", "-x", "a"});
        QCOMPARE(None.ExitCode, 1);
        QVERIFY2(None.Err.contains("no word is left to draw"), None.Err.constData());
    }

    // Exclusion holds under rules also where the look-alikes go: a required class that exclusion
    // leaves with look-alikes only keeps those, never the excluded characters.
    void Exclusion_UnderRulesWithoutLookAlikes()
    {
        TProgramFolder Folder;
        // -x takes 2 to 9 away and -B would take 0 and 1 as look-alikes, which would leave the
        // required digit class empty. The exclusion is strict, while the look-alike filter gives
        // way for that class.
        const TRunResult Run = Folder.Run(
            {"--stdout", "-N", "200", "--rules", "required: digit; allowed: lower, digit", "-x", "23456789", "-B"});
        QCOMPARE(Run.ExitCode, 0);
        const QStringList Passwords = QString::fromUtf8(Run.Out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(Passwords.size(), 200);
        // i, l and o are missing from the letters because the look-alike filter still holds for
        // them. At least one 0 or 1 must appear, since a digit is required.
        const QRegularExpression Allowed(QStringLiteral("^[a-hjkmnp-z01]*[01][a-hjkmnp-z01]*$"));
        for (const QString& Password : Passwords)
            QVERIFY2(Allowed.match(Password).hasMatch(), qPrintable(Password));
    }

    void Strength_ChangesNoFileAndMakesNoFolder()
    {
        TProgramFolder Folder;
        const QByteArray Hand = "[General]\nPasswordLength = 7\n";
        Folder.WriteFile("Settings.ini", Hand);
        // --strength reads the hand-written settings but writes nothing back, unlike a run that
        // makes passwords.
        QCOMPARE(Folder.Run({"--strength"}).ExitCode, 0);
        QCOMPARE(Folder.ReadFile("Settings.ini"), Hand);
        QVERIFY(!QFile::exists(Folder.Path("Options.ini")));
        // An installed program's storage folder is not made by a question.
        QTemporaryDir Config;
        // Moves the storage to a folder below XDG_CONFIG_HOME. It is written after the first half
        // of the test because that half relies on the settings beside the program.
        Folder.WriteFile("Storage.ini", "#XDGCONFIG##APPVENDOR#/#APPNAME#");
        QCOMPARE(Folder.Run({"--strength"}, {"XDG_CONFIG_HOME=" + Config.path()}).ExitCode, 0);
        QVERIFY(QDir(Config.path()).isEmpty());
    }

    void Faults_ControlsInMessagesEscaped_data()
    {
        // Terminal controls: the first sequence sets the window title and ends with a bell, the
        // second clears the screen. Each row places them in a value that an error message quotes.
        const QString Escape = QStringLiteral("\x1B]0;owned\x07\x1B[2J");
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<QByteArray>("Options");
        QTest::newRow("unknown option") << QStringList{"--stdout", QStringLiteral("--x") + Escape} << QByteArray();
        QTest::newRow("--site") << QStringList{"--stdout", "--site", Escape + QStringLiteral("example.com")}
                                << QByteArray();
        QTest::newRow("--profile") << QStringList{"--stdout", "--profile", Escape} << QByteArray();
        QTest::newRow("-w") << QStringList{"--stdout", "-w", QStringLiteral("x") + Escape} << QByteArray();
        // Here the controls come from a saved file instead of an argument, so escaping the
        // arguments alone would not be enough.
        QTest::newRow("a rule of Options.ini")
            << QStringList{"--stdout"}
            << (QStringLiteral("[Generator]\r\nPasswordRules=minlength: ") + Escape + "\r\n").toUtf8();
    }

    // A value echoed in a message reaches the terminal with its controls written as \xHH.
    void Faults_ControlsInMessagesEscaped()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(QByteArray, Options);
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        if (!Options.isEmpty())
            Folder.WriteFile("Options.ini", Options);
        const TRunResult Run = Folder.Run(Arguments);
        // The rows fail for different reasons, so any code but 0 will do.
        QVERIFY(Run.ExitCode != 0);
        // Should this fail, the output is percent-encoded, so that the controls do not act on the
        // terminal that shows the test report.
        QVERIFY2(!Run.Err.contains('\x1B') && !Run.Err.contains('\x07'), Run.Err.toPercentEncoding().constData());
        // The value must still be shown in its escaped form; leaving it out would pass the check
        // above.
        QVERIFY2(Run.Err.contains("\\x1B"), Run.Err.constData());
    }

    void Faults_SettingsFileThatIsNoFile_data()
    {
        // Reason is the text expected after the path, which for a loop is the system's own
        // wording.
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QString>("Kind");
        QTest::addColumn<QString>("Reason");
        QTest::newRow("Settings.ini a folder") << "Settings.ini"
                                               << "folder"
                                               << "Not a regular file";
        QTest::newRow("Settings.ini a link loop") << "Settings.ini"
                                                  << "loop"
                                                  << "Too many levels of symbolic links";
        QTest::newRow("Options.ini a link loop") << "Options.ini"
                                                 << "loop"
                                                 << "Too many levels of symbolic links";
    }

    // Not taken for a missing file and its defaults: the run ends with an error that names it.
    void Faults_SettingsFileThatIsNoFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("the link loop is made with POSIX links");
#endif
        QFETCH(QString, Name);
        QFETCH(QString, Kind);
        QFETCH(QString, Reason);
        TProgramFolder Folder;
        if (Kind == QLatin1String("folder")) {
            QVERIFY(QDir(Folder.Path(QString())).mkdir(Name));
        } else {
            // Two links that point at each other. The targets are plain names, resolved from the
            // folder the link is in. An existence test reports such a link as missing, which is
            // how it could be mistaken for a first run with defaults.
            QVERIFY(QFile::link(Name + QStringLiteral(".loop"), Folder.Path(Name)));
            QVERIFY(QFile::link(Name, Folder.Path(Name + QStringLiteral(".loop"))));
        }
        const TRunResult Run = Folder.Run({"--stdout"});
        QCOMPARE(Run.ExitCode, 1);
        // The fault must be found before any password is printed.
        QVERIFY(Run.Out.isEmpty());
        const QString Err = QString::fromUtf8(Run.Err);
        // The message has to give the full path, a closing quote and the reason, so that the user
        // knows which file to mend.
        QVERIFY2(Err.contains(Folder.Path(Name) + QStringLiteral("\": ") + Reason), qPrintable(Err));
    }

    void Faults_ExitOneOnStandardErrorOnly()
    {
        TProgramFolder Folder;
        // A folder where Profiles.ini belongs cannot be read: a fault, not a mistake of the command line.
        QVERIFY(QDir(Folder.Path(QString())).mkdir(QStringLiteral("Profiles.ini")));
        // Compare an unknown profile in a readable file, which is exit code 2: there the user
        // chose a wrong name, here the program cannot tell which names exist.
        const TRunResult Profiles = Folder.Run({"--stdout", "--profile", "Bank"});
        QCOMPARE(Profiles.ExitCode, 1);
        QVERIFY2(Profiles.Err.contains("Profiles.ini"), Profiles.Err.constData());
    }

    void Check_EstimatesWithoutEchoingThePasswords()
    {
        TProgramFolder Folder;
        QProcess Process;
        Folder.Start(Process, {"--check", "--rules", "minlength: 12; required: digit; allowed: ascii-printable"});
        // Four passwords with different endings: carriage return and line feed, a line feed, an
        // empty line, and a last one that the end of input closes. Each has to be counted as one.
        Process.write("password\r\nCorrect-Horse-Battery-Staple-42\n\nzzzzzzzzzzzzzzz");
        // Ends the input. Without it the program would go on waiting for another line and the test
        // would run into its timeout.
        Process.closeWriteChannel();
        QVERIFY(Process.waitForFinished(30000));
#ifdef Q_OS_WIN
        // The Windows build has no zxcvbn: it says so, and writes none of the passwords.
        QCOMPARE(Process.exitCode(), 1);
        QVERIFY(Process.readAllStandardError().contains("no strength estimator"));
        QVERIFY(Process.readAllStandardOutput().isEmpty());
        return;
#endif
        QCOMPARE(Process.exitCode(), 0);
        const QByteArray Out = Process.readAllStandardOutput();
        const QList<QByteArray> Lines = Out.trimmed().split('\n');
        QCOMPARE(Lines.size(), 4);
        // The password is too short and has no digit either, but the pattern ends after the
        // length, so the report names the first rule that fails and stops there.
        QVERIFY2(
            QRegularExpression(
                "^1: \\d+\\.\\d bits, about 10\\^\\d+\\.\\d guesses \\(weak\\); fails: shorter than minlength: 12$")
                .match(QString::fromUtf8(Lines[0]))
                .hasMatch(),
            Lines[0].constData());
        QVERIFY2(Lines[1].startsWith("2: ") && Lines[1].endsWith("; complies"), Lines[1].constData());
        // The empty line is a password of its own with 0.0 bits. Skipping it would shift the
        // numbers of the lines after it.
        QVERIFY2(Lines[2].startsWith("3: 0.0 bits"), Lines[2].constData());
        // Long enough, but without a digit. The class is spelled out as the characters it stands
        // for.
        QVERIFY2(Lines[3].endsWith("fails: holds none of required: [0123456789]"), Lines[3].constData());
        for (const char* Secret : {"password", "Horse", "zzz"})
            QVERIFY2(!Out.contains(Secret) && !Process.readAllStandardError().contains(Secret), Secret);
        // The estimate is zxcvbn's: a dictionary word is far weaker than its length suggests.
        const double Weak = Lines[0].split(' ')[1].toDouble();
        // Eight lower case letters drawn at random would be worth about 37.6 bits, so a value
        // below 20 shows that the word was recognised.
        QVERIFY2(Weak < 20, Lines[0].constData());
    }

    void Check_OnATerminalShowsNothingTyped_data()
    {
        QTest::addColumn<QString>("Action");
        QTest::newRow("input ended") << "end";
        QTest::newRow("Ctrl+C while asked") << "interrupt";
    }

    // As passwd does: the echo is off while a password is typed, and on again after the run,
    // also one that Ctrl+C ended; the prompt goes to standard error.
    void Check_OnATerminalShowsNothingTyped()
    {
#ifndef Q_OS_LINUX
        QSKIP("the terminal is a Linux pty");
#endif
        // The program has to see a real terminal, which QProcess with its pipes does not give. A
        // Python script runs it on a pty, types, and reports what was shown as JSON.
        const QString Python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (Python.isEmpty())
            QSKIP("python3 is not installed");
        QFETCH(QString, Action);
        TProgramFolder Folder;
        QProcess Terminal;
        Terminal.start(Python,
                       {QStringLiteral(VORNAK_FIXTURES_DIR "/app/check_on_terminal.py"), Folder.Program(), Action});
        QVERIFY2(Terminal.waitForFinished(60000), "the terminal run did not end within a minute");
        const QJsonObject Result = QJsonDocument::fromJson(Terminal.readAllStandardOutput()).object();
        const QString Shown = Result.value(QStringLiteral("shown")).toString();
        QVERIFY2(Shown.startsWith(QStringLiteral("Password to check: \r\n1: ")), qPrintable(Shown));
        // After the first result the program asks again, so the prompt appears a second time.
        QVERIFY2(Shown.contains(QStringLiteral("guesses (weak)\r\nPassword to check: ")), qPrintable(Shown));
        QVERIFY2(!Shown.contains(QStringLiteral("hunter2")), qPrintable(Shown));
        // The default of true makes a missing entry count as echo on. If the script fails and
        // returns nothing, the test fails too instead of passing by accident; the false default on
        // the next line works the same way.
        QVERIFY(!Result.value(QStringLiteral("echo_while_asked")).toBool(true));
        QVERIFY2(Result.value(QStringLiteral("echo_after")).toBool(), qPrintable(Shown));
    }

    // A line of a gibibyte is rated without being estimated, in a few hundred megabytes of
    // address space; a NUL is a character of the password, not its end.
    void Check_LongLineAndNul()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
#ifndef Q_OS_LINUX
        QSKIP("the input is made by a POSIX shell");
#endif
        TProgramFolder Folder;
        QProcess Shell;
        // The shell makes four lines: ab, a NUL and cd; then ab; then a gibibyte of the letter a;
        // then the text handed over as $1. The memory limit is set inside the second half of the
        // pipe, so it binds the program and not the tools that feed it. As that half is the last
        // of the pipe, its exit code becomes the shell's.
        Shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("{ printf 'ab\\000cd\\nab\\n'; head -c 1073741824 /dev/zero | tr '\\0' a; "
                                    "printf '\\n%s\\n' \"$1\"; } | { ulimit -v 600000; exec \"$0\" --check; }"),
                     Folder.Program(), QString(1024, u'\u00e9')});
        QVERIFY2(Shell.waitForFinished(60000), "--check of a gibibyte line did not end within a minute");
        QCOMPARE(Shell.exitStatus(), QProcess::NormalExit);
        const QByteArray Err = Shell.readAllStandardError();
        QVERIFY2(Shell.exitCode() == 0, Err.constData());
        const QList<QByteArray> Lines = Shell.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(Lines.size(), 4);
        QVERIFY2(Lines[0].startsWith("1: ") && Lines[1].startsWith("2: "), Lines[0].constData());
        // If reading stopped at the NUL, both lines would be ab and rate the same. The margin of 5
        // bits shows that all five characters were counted.
        QVERIFY2(Lines[0].split(' ')[1].toDouble() > Lines[1].split(' ')[1].toDouble() + 5, Lines[0].constData());
        // Such a line gets an answer of its own and the run still ends with 0, so one absurd line
        // does not stop the check of those after it.
        QCOMPARE(Lines[2], QByteArray("3: too long to estimate (more than 1024 characters)"));
        // 1024 characters of two bytes each are not too long.
        QVERIFY2(Lines[3].startsWith("4: ") && Lines[3].contains("bits"), Lines[3].constData());
    }

    // On a terminal the run says how many passwords it copied and when they go; in a pipe it is silent.
    void Clipboard_OnATerminalSaysWhatItCopied()
    {
#ifndef Q_OS_LINUX
        QSKIP("the X11 holder and script(1) are Linux's");
#endif
        if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            QSKIP("script or xclip is not installed");
        // A display of its own keeps the test away from the clipboard of whoever runs it.
        TXvfb X;
        if (X.Display().isEmpty())
            QSKIP("Xvfb is not available");
        TProgramFolder Folder;
        QProcess Terminal;
        Folder.StartOnTerminal(Terminal, QStringLiteral("--clipboard -N 3 -L 12"), X.Display());
        QVERIFY(Terminal.waitForFinished(30000));
        const QByteArray Said = Terminal.readAllStandardOutput();
        QCOMPARE(Terminal.exitCode(), 0);
        QVERIFY2(Said.contains("3 passwords are on the clipboard; it is cleared in 30 seconds."), Said.constData());
        // Three passwords are joined by two line feeds with none at the end, so pasting a single
        // one would not bring a line break along.
        QCOMPARE(X.Tool("xclip", {"-o", "-selection", "clipboard"}).Out.count('\n'), 2);

        // Standard error is a pipe this time, so the note must not appear. QT_QPA_PLATFORM is
        // emptied so that a platform set for the tests does not keep the run from using this
        // display.
        const TRunResult Piped = Folder.Run({"--clipboard", "-N", "2"}, {"DISPLAY=" + X.Display(), "QT_QPA_PLATFORM="});
        QCOMPARE(Piped.ExitCode, 0);
        QCOMPARE(Piped.Err, QByteArray());
        // An X11 clipboard lives in the process that offers it, so a copy of the program stays
        // behind to serve the passwords. It has to end by itself once its display is gone.
        X.Stop();
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 10000));
    }

    void Window_QtOptionsReachQt()
    {
#ifndef Q_OS_LINUX
        QSKIP("without a display only Linux refuses to start a window");
#endif
        TProgramFolder Folder;
        QProcess Process;
        // Without a display Qt starts only when -platform reaches it; a window that is up stays.
        Folder.Start(Process, {"--LANG", "de", "-platform", "offscreen", "-style", "Fusion", "-reverse"}, NoDisplay);
        QVERIFY(Process.waitForStarted());
        // waitForFinished returning false is the good case: the program is still running after
        // three seconds, so the window came up. A refused platform or an unknown option would have
        // ended it by then.
        QVERIFY2(!Process.waitForFinished(3000), Process.readAllStandardError().constData());
        // A window does not close by itself, so the process is ended here before its QProcess
        // object goes.
        Process.kill();
        Process.waitForFinished();
    }

    void Batch_LoadsNoGuiLibraryAndSaysNothing()
    {
        TProgramFolder Folder;
#ifdef Q_OS_LINUX
        // The dynamic loader names every library it maps; a dead display and no runtime folder
        // must change nothing.
        const TRunResult Run = Folder.Run({"--stdout", "--count", "2"},
                                          {"LD_DEBUG=files", "DISPLAY=:9999", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="});
        QCOMPARE(Run.ExitCode, 0);
        // Proves that the loader's trace is really in the output. Without this, an empty trace
        // would satisfy the checks below that no window library was loaded.
        QVERIFY(Run.Err.contains("libQt6Core"));
        for (const char* Library :
             {"libQt6Gui", "libQt6Widgets", "libQt6Svg", "libvornak-window", "platforms/", "libzxcvbn"})
            QVERIFY2(!Run.Err.contains(Library), Library);
#endif
        // Run without the loader trace, so that standard error holds what the program itself says,
        // which must be nothing even with a dead display.
        const TRunResult Quiet =
            Folder.Run({"--file", "out.txt"}, {"DISPLAY=:9999", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="});
        QCOMPARE(Quiet.ExitCode, 0);
        QCOMPARE(Quiet.Err, QByteArray());
    }

    void Rules_PasswordsThatComplyAndTheirExactCount()
    {
        TProgramFolder Folder;
        // The required # is not among the allowed characters, yet it must appear, so required
        // classes add to what may be drawn.
        const TRunResult Run = Folder.Run({"--stdout", "--count", "40", "-L", "12", "--rules",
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
        // The run does save the options, with the rule text still empty. Rules from the line must
        // not slip into the saved ones.
        QVERIFY(Folder.ReadFile("Options.ini").contains("[Generator]\r\nPasswordRules=\r\n"));
        // Three characters of a and b with both in them: 2^3 - 2 passwords.
        const TRunResult Strength = Folder.Run({"--strength", "--rules",
                                                "allowed: [ab]; required: [a]; required: [b]; "
                                                "maxlength: 3",
                                                "--length", "9"});
        // maxlength cuts the 9 asked for down to 3. Of the 8 strings of a and b, aaa and bbb lack
        // one of the required letters, so 6 are left and log2(6) shows as 2.58. Counting 3 *
        // log2(2) = 3 bits would overstate it.
        QCOMPARE(Strength.ExitCode, 0);
        QVERIFY2(Strength.Out.startsWith(QByteArray::number(std::log2(6.0), 'f', 2) + ' '), Strength.Out.constData());
    }

    void SiteProfileAndSavedRules_EndToEnd()
    {
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        // The list is entered under paypal.com, so a host below it has to fall back to the rules
        // of its parent domain.
        const TRunResult Site = Folder.Run({"--stdout", "--site", "login.paypal.com", "--length", "30"});
        QCOMPARE(Site.ExitCode, 0);
        // The default count is 5, and mid leaves out the empty piece after the last line feed.
        for (const QByteArray& Line : Site.Out.split('\n').mid(0, 5))
            QCOMPARE(Line.size(), 20); // paypal.com allows at most 20

        Folder.WriteFile("Profiles.ini", "[Bank card]\r\nPasswordLength=6\r\nPasswordRules=allowed: digit;\r\n");
        // The name of the profile has a space and other capitals in the file, and is found all the
        // same.
        const TRunResult Profile = Folder.Run({"--stdout", "--profile", "bank card", "--count", "3"});
        QCOMPARE(Profile.ExitCode, 0);
        QVERIFY2(QRegularExpression("^(\\d{6}\n){3}$").match(QString::fromLatin1(Profile.Out)).hasMatch(),
                 Profile.Out.constData());

        // Replaces the whole file, which the runs above have already written. minlength and
        // maxlength of 4 must override the saved length.
        Folder.WriteFile("Options.ini", "[Generator]\r\nPasswordRules=allowed: [xy]; minlength: 4; maxlength: 4\r\n");
        const TRunResult Saved = Folder.Run({"--stdout", "--count", "2"});
        QVERIFY2(QRegularExpression("^([xy]{4}\n){2}$").match(QString::fromLatin1(Saved.Out)).hasMatch(),
                 Saved.Out.constData());
        // The run writes the options again, and the saved rules must come out of it word for word.
        QVERIFY(Folder.ReadFile("Options.ini").contains("PasswordRules=allowed: [xy]; minlength: 4; maxlength: 4\r\n"));
    }

    // A site the window chose: its rules as the shipped list has them now, as the window shows them;
    // the rule text saved beside it only when the list no longer has the site.
    void SavedSite_GeneratesByTheRulesTheWindowShows()
    {
        TProgramFolder Folder;
        QVERIFY(AddSiteRules(Folder));
        // The saved text allows digits alone, while the site's own rules ask for letters of both
        // cases. The output therefore shows which of the two was used.
        Folder.WriteFile("Options.ini", "[Generator]\r\nPasswordRules=allowed: digit;\r\nPasswordSite=paypal.com\r\n");
        const TRunResult Site = Folder.Run({"--stdout", "--count", "5", "--length", "30"});
        QCOMPARE(Site.ExitCode, 0);
        QVERIFY2(
            QRegularExpression("^(?=.*[a-z])(?=.*[A-Z])[^\n]{20}\n").match(QString::fromLatin1(Site.Out)).hasMatch(),
            Site.Out.constData());
        // Rules typed on the command line beat the saved site as well as the saved text.
        const TRunResult Typed = Folder.Run({"--stdout", "--count", "2", "--rules", "allowed: [xy]; maxlength: 3"});
        QVERIFY2(QRegularExpression("^([xy]{3}\n){2}$").match(QString::fromLatin1(Typed.Out)).hasMatch(),
                 Typed.Out.constData());

        Folder.WriteFile("Options.ini",
                         "[Generator]\r\nPasswordRules=allowed: digit;\r\nPasswordSite=gone.invalid\r\n");
        // The list has no such site, so the text saved beside it applies and the passwords are
        // digits of the asked length. An unknown site that was saved is no error, unlike one given
        // with --site.
        const TRunResult Gone = Folder.Run({"--stdout", "--count", "2", "--length", "6"});
        QCOMPARE(Gone.ExitCode, 0);
        QVERIFY2(QRegularExpression("^(\\d{6}\n){2}$").match(QString::fromLatin1(Gone.Out)).hasMatch(),
                 Gone.Out.constData());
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
        // Three different required characters cannot fit into two places. Each rule is correct by
        // itself, so this is not a mistake of writing but a run that cannot be done, hence 1.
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
        // Only for a mistake of the command line must the settings be left as they are. The
        // impossible rules are exempt from this check.
        if (ExitCode == 2)
            QCOMPARE(Folder.ReadFile("Settings.ini"), Hand);
    }

    void Clipboard_DeadDisplayFailsClearly()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no display to lose");
#endif
        TProgramFolder Folder;
        // WAYLAND_DISPLAY is emptied too, or Qt could find a working session there instead of the
        // dead X11 display.
        const TRunResult Run = Folder.Run({"--clipboard"}, {"DISPLAY=:9999", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
        // Qt ends a GUI program with an abort when it cannot reach its display, so the program has
        // to notice the dead one first and exit with its own message.
        QVERIFY(!Run.Crashed);
        QCOMPARE(Run.ExitCode, 1);
        QVERIFY2(Run.Err.contains(":9999"), Run.Err.constData());
        // The copy that would hold the clipboard must not be left running after the failure.
        QVERIFY(Folder.RunningCopies().isEmpty());
    }
};

// Uses a core application without a GUI, so the tests themselves need no display. The moc file is
// included below because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_uCommandLine)
#include "tst_uCommandLine.moc"
