// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uGenerationParameters.h"

#include "base/uError.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Fills in TGenerationParameters by hand, lets CreateGenerator build a generator from them, and
// checks the passwords, the strength figure or the message of the refusal. In the tests with an
// Error column an empty text means that creation has to succeed, and any other text is the exact
// message expected. Word tests take their parameters from WordsOf, which writes the list into a
// folder owned by the test; that folder has to last until the generator has been created.
class tst_uGenerationParameters : public QObject
{
    Q_OBJECT

private slots:
    void ReportsProgressAndStopsWhenCancelled();
    void ExclusionWithinPasswordRules_data();
    void ExclusionWithinPasswordRules();
    void EveryClass_data();
    void EveryClass();
    void SymbolsAlone();
    void ExclusionLeavesOutWords_data();
    void ExclusionLeavesOutWords();
    void ExclusionRefusesWhatWouldShowIt_data();
    void ExclusionRefusesWhatWouldShowIt();
};

namespace {
// Word parameters over a list file with these words.
TGenerationParameters WordsOf(const QTemporaryDir& Dir, const QByteArray& Words)
{
    const QString File = Dir.filePath(QStringLiteral("List.txt"));
    // Out is closed when the function returns, so the list is on disk before a generator is
    // created from the parameters. The name is fixed: a second list needs another folder, or it
    // would overwrite the first.
    QFile Out(File);
    if (Out.open(QIODevice::WriteOnly))
        Out.write(Words);
    TGenerationParameters Parameters;
    Parameters.GeneratorType = gtWords;
    Parameters.WordListName = File;
    Parameters.NumberOfWords = 3;
    Parameters.WordDelimiter = QStringLiteral(" ");
    return Parameters;
}
} // namespace

void tst_uGenerationParameters::ReportsProgressAndStopsWhenCancelled()
{
    TGenerationParameters Parameters;
    Parameters.UseDigits = true;
    Parameters.PasswordLength = 8;
    const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
    // Control holds a pointer to this flag and the progress function a reference to Reports, so
    // both have to outlive the calls that use Control.
    std::atomic<bool> Cancel = false;
    QList<std::pair<std::int64_t, std::int64_t>> Reports;
    TGenerationControl Control;
    Control.Cancel = &Cancel;
    Control.Progress = [&](std::int64_t Done, std::int64_t Total) { Reports.append({Done, Total}); };
    // The sink below raises this, compares it with 3 and stores the outcome in Cancel: false after
    // the first and second password, true after the third.
    int Made = 0;
    // Cancelled from the sink after the third password: nothing more is made or reported.
    const bool Finished = GeneratePasswords(
        *Generator, 10, [&](const QString&) { Cancel = ++Made == 3; }, Control);
    QVERIFY(!Finished);
    QCOMPARE(Made, 3);
    // The third password had already been handed over when the flag was set, so it is still
    // reported, and the total stays at the 10 asked for.
    QCOMPARE(Reports, (QList<std::pair<std::int64_t, std::int64_t>>{{1, 10}, {2, 10}, {3, 10}}));

    // The flag is still set from the first run and would stop the next one too.
    Cancel = false;
    Reports.clear();
    // Four passwords are joined by three line breaks, with none behind the last.
    QCOMPARE(GeneratePasswordText(*Generator, 4, u"\n", Control).count(u'\n'), 3);
    QCOMPARE(Reports.last(), (std::pair<std::int64_t, std::int64_t>{4, 4}));
}

void tst_uGenerationParameters::ExclusionWithinPasswordRules_data()
{
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QString>("Error");
    // The exclusion leaves 9 as the one digit that can meet the rule; the next row leaves none.
    QTest::newRow("part of the required digits") << "012345678"
                                                 << "";
    QTest::newRow("all of the required digits")
        << "0123456789"
        << "A character class that the password rules require has no character left to draw from.";
}

void tst_uGenerationParameters::ExclusionWithinPasswordRules()
{
    QFETCH(QString, Excluded);
    QFETCH(QString, Error);
    TGenerationParameters Parameters;
    Parameters.PasswordRules = QStringLiteral("required: lower; required: digit");
    Parameters.ExcludedCharacters = Excluded;
    Parameters.PasswordLength = 12;
    try {
        const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
        // Reached when creation succeeded, so a row that expects a refusal fails here.
        QVERIFY2(Error.isEmpty(), "no error");
        const QString Password = GeneratePasswordText(*Generator, 1, u"");
        QCOMPARE(Password.size(), 12);
        // The rules require a digit and 9 is the one left, so it has to appear whatever else is
        // drawn.
        QVERIFY2(Password.contains(u'9'), qPrintable(Password));
    } catch (const EVornakError& Failure) {
        // For a row that expects success Error is empty, so an unexpected refusal fails here and
        // shows its message.
        QCOMPARE(Failure.Message(), Error);
    }
}

void tst_uGenerationParameters::EveryClass_data()
{
    QTest::addColumn<QString>("Classes");
    QTest::addColumn<QString>("Custom");
    QTest::addColumn<int>("Length");
    QTest::addColumn<QString>("Format");
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QString>("Rules");
    QTest::addColumn<QString>("Error");
    // The places are filled in by the rows: the characters needed first, then those available.
    const QString TooShort =
        QStringLiteral("A password with every chosen class at least once needs at least %1 characters, one "
                       "for each class (the custom characters outside the chosen classes count as one "
                       "more), but the length is %2.");
    const QString TooFewInGroups =
        QStringLiteral("A password with every chosen class at least once needs at least %1 characters in the "
                       "groups of the format template, one for each class (the custom characters outside the chosen "
                       "classes count as one more), but the groups hold %2.");
    // Classes by letter: l lower, u upper, d digits, y symbols.
    QTest::newRow("four classes in four characters") << "ludy"
                                                     << "" << 4 << ""
                                                     << ""
                                                     << ""
                                                     << "";
    QTest::newRow("four classes in three") << "ludy"
                                           << "" << 3 << ""
                                           << ""
                                           << "" << TooShort.arg(4).arg(3);
    // The euro sign belongs to no chosen class and forms a second kind beside the lower-case
    // letters, so one character is too few for two kinds.
    QTest::newRow("custom characters outside the classes are a kind") << "l" << QStringLiteral(u"\u20AC") << 1 << ""
                                                                      << ""
                                                                      << "" << TooShort.arg(2).arg(1);
    // The custom "a" counts as a lower-case letter, which leaves a single kind, and one character
    // is enough.
    QTest::newRow("custom characters inside a class are not") << "l"
                                                              << "a" << 1 << ""
                                                              << ""
                                                              << ""
                                                              << "";
    // The length is 10, but the group of the template shows two characters, too few for three
    // classes. The next row shows three and passes.
    QTest::newRow("a template whose groups hold too few") << "lud"
                                                          << "" << 10 << "2-"
                                                          << ""
                                                          << "" << TooFewInGroups.arg(3).arg(2);
    QTest::newRow("a template whose groups hold enough") << "lud"
                                                         << "" << 10 << "3-"
                                                         << ""
                                                         << ""
                                                         << "";
    // A greater length would not help here, as no digit is left to draw, so the message speaks of
    // the exclusion and not of the length.
    QTest::newRow("a class the exclusion empties")
        << "ld"
        << "" << 8 << ""
        << "0123456789"
        << ""
        << "No password can hold every chosen class at least once: the excluded characters take all characters of "
           "a chosen class.";
    // Four classes cannot fit into one character, yet the row expects success: with password rules
    // set, the chosen classes no longer count.
    QTest::newRow("password rules take over") << "ludy"
                                              << "" << 1 << ""
                                              << ""
                                              << "allowed: lower"
                                              << "";
}

void tst_uGenerationParameters::EveryClass()
{
    QFETCH(QString, Classes);
    QFETCH(QString, Custom);
    QFETCH(int, Length);
    QFETCH(QString, Format);
    QFETCH(QString, Excluded);
    QFETCH(QString, Rules);
    QFETCH(QString, Error);
    TGenerationParameters Parameters;
    Parameters.UseLowerLetters = Classes.contains(u'l');
    Parameters.UseUpperLetters = Classes.contains(u'u');
    Parameters.UseDigits = Classes.contains(u'd');
    Parameters.UseSymbols = Classes.contains(u'y');
    // Custom characters and the template are switched on by having a text, so an empty column
    // leaves them out.
    Parameters.UseCustomChars = !Custom.isEmpty();
    Parameters.CustomChars = Custom;
    Parameters.UseCustomFormat = !Format.isEmpty();
    Parameters.CustomFormat = Format;
    Parameters.ExcludedCharacters = Excluded;
    Parameters.PasswordRules = Rules;
    Parameters.PasswordLength = Length;
    Parameters.EveryClass = true;
    try {
        const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
        QVERIFY2(Error.isEmpty(), "no error");
        QVERIFY(!GeneratePasswordText(*Generator, 1, u"").isEmpty());
        // A password that has to hold every class still needs an exact figure, above 0 even for
        // the rows of one character.
        const TPasswordStrength Strength = GeneratorStrength(*Generator);
        QVERIFY(Strength.Exact);
        QVERIFY(Strength.Bits > 0.0);
    } catch (const EVornakError& Failure) {
        QCOMPARE(Failure.Message(), Error);
    }
}

void tst_uGenerationParameters::SymbolsAlone()
{
    TGenerationParameters Parameters;
    Parameters.UseSymbols = true;
    Parameters.PasswordLength = 200;
    const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
    const QString Password = GeneratePasswordText(*Generator, 1, u"");
    QCOMPARE(Password.size(), 200);
    // Characters such as + and $ are symbols in Unicode and not punctuation, so both categories
    // are accepted.
    for (const QChar Ch : Password)
        QVERIFY2(Ch.isPunct() || Ch.isSymbol(), qPrintable(Password));
    // The set has 32 symbols, which is log2(32) = 5 bits for each of the 200 characters.
    QCOMPARE(GeneratorStrength(*Generator).Bits, 200.0 * 5.0);
}

void tst_uGenerationParameters::ExclusionLeavesOutWords_data()
{
    QTest::addColumn<int>("Case");
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QStringList>("Left");
    const QByteArray List = "apple\nBerry\ncherry\nfig\nkiwi\n";
    // The small "r" takes out Berry and cherry as they are spelt in the list.
    QTest::newRow("as the words stand") << int(pgcNone) << "r" << QStringList{"apple", "fig", "kiwi"};
    // The words are matched as they will be written: no listed word but Berry gives a capital B in
    // upper case.
    QTest::newRow("in upper case") << int(pgcUpper) << "B" << QStringList{"APPLE", "CHERRY", "FIG", "KIWI"};
    // With random case a word may come out in either form, so "a" drops apple although its
    // upper-case form would not hold it. The next row shows the same for a capital.
    QTest::newRow("in random case, either form") << int(pgcRandom) << "a" << QStringList{"berry", "cherry", "fig", "kiwi"};
    QTest::newRow("random case, capital") << int(pgcRandom) << "F" << QStringList{"apple", "berry", "cherry", "kiwi"};
}

void tst_uGenerationParameters::ExclusionLeavesOutWords()
{
    QFETCH(int, Case);
    QFETCH(QString, Excluded);
    QFETCH(QStringList, Left);
    QTemporaryDir Dir;
    TGenerationParameters Parameters = WordsOf(Dir, "apple\nBerry\ncherry\nfig\nkiwi\n");
    Parameters.WordCase = TPwdGenCase(Case);
    Parameters.ExcludedCharacters = Excluded;
    Parameters.AddRandomDigitAndSymbol = true;
    const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
    const QString Passwords = GeneratePasswordText(*Generator, 300, u"\n");
    // Splits at blanks, digits, punctuation and symbols, which also cuts off the added digit and
    // symbol, so that bare words are left to compare.
    for (const QString& Word : Passwords.split(QRegularExpression(QStringLiteral("[\\s\\d\\p{P}\\p{S}]+")),
                                               Qt::SkipEmptyParts))
        QVERIFY2(Left.contains(Word, Qt::CaseInsensitive), qPrintable(Word));
    // Looks for the excluded character in the exact case given, over the whole text and not word
    // by word.
    for (const QChar Ch : Excluded)
        QVERIFY2(!Passwords.contains(Ch), qPrintable(Passwords.left(200)));

    // The figure counts the words that are left, as a list of only them would give it.
    const auto& Words = dynamic_cast<const TPwdGenWords&>(*Generator);
    QCOMPARE(Words.Words().size(), Left.size());
    // The number of words in the file stays at 5, although Words holds fewer after the exclusion.
    QCOMPARE(Words.ListedWords(), 5);
    QByteArray LeftLines;
    for (const QStringView Word : Words.Words())
        LeftLines += Word.toUtf8() + '\n';
    // A folder of its own, because WordsOf would otherwise overwrite the first list, which is read
    // again at the end of this test.
    QTemporaryDir Other;
    TGenerationParameters Only = WordsOf(Other, LeftLines);
    Only.WordCase = Parameters.WordCase;
    Only.AddRandomDigitAndSymbol = true;
    Only.ExcludedCharacters = Excluded;
    QCOMPARE(GeneratorStrength(*Generator).Bits, GeneratorStrength(*CreateGenerator(Only)).Bits);
    // Without the exclusion all five words can be drawn and the figure has to be higher. The
    // generator made earlier is still asked for the filtered one.
    Parameters.ExcludedCharacters.clear();
    QVERIFY(GeneratorStrength(*Generator).Bits < GeneratorStrength(*CreateGenerator(Parameters)).Bits);
}

void tst_uGenerationParameters::ExclusionRefusesWhatWouldShowIt_data()
{
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<bool>("DigitAndSymbol");
    QTest::addColumn<QString>("Error");
    // Both x and the hyphen are excluded, but the message names just the one that the delimiter
    // holds.
    QTest::newRow("in the delimiter") << "x-" << "-" << false
                                      << "The word delimiter \"-\" holds \"-\", one of the characters not to include.";
    QTest::newRow("every digit") << "0123456789" << " " << true
                                 << "The characters not to include (\"0123456789\") leave no digit to add to the words.";
    // Both "tree" and "leaf" hold an e, so nothing is left of the list.
    QTest::newRow("every word") << "ae" << " " << false
                                << "Every word of the list holds one of the characters not to include (\"ae\"): no "
                                   "word is left to draw.";
    QTest::newRow("some digits") << "012345678" << " " << true << "";
}

void tst_uGenerationParameters::ExclusionRefusesWhatWouldShowIt()
{
    QFETCH(QString, Excluded);
    QFETCH(QString, Delimiter);
    QFETCH(bool, DigitAndSymbol);
    QFETCH(QString, Error);
    QTemporaryDir Dir;
    TGenerationParameters Parameters = WordsOf(Dir, "tree\nleaf\n");
    Parameters.ExcludedCharacters = Excluded;
    Parameters.WordDelimiter = Delimiter;
    Parameters.AddRandomDigitAndSymbol = DigitAndSymbol;
    // Stays empty when nothing is thrown, so one comparison below serves the rows with and without
    // a refusal.
    QString Message;
    try {
        // The generator is a temporary, which lives until the end of this statement and so through
        // the making of the text.
        const QString Password = GeneratePasswordText(*CreateGenerator(Parameters), 50, u"\n");
        // Reached by the row that leaves the digit 9: each added digit has to be a 9, and an
        // excluded one must not turn up among the 50 passwords.
        QVERIFY2(!Password.contains(QRegularExpression(QStringLiteral("[0-8]"))) && Password.contains(u'9'),
                 qPrintable(Password));
    } catch (const EVornakError& Failure) {
        Message = Failure.Message();
    }
    QCOMPARE(Message, Error);
    // ExclusionProblem is expected to stay silent about a list that loses all its words, although
    // CreateGenerator refuses it; the other refusals it has to report too.
    QCOMPARE(ExclusionProblem(Parameters).isEmpty(), Error.isEmpty() || Error.startsWith(QLatin1String("Every word")));

    // A template's own character that is excluded would be in every password.
    TGenerationParameters Characters;
    Characters.UseLowerLetters = true;
    Characters.PasswordLength = 8;
    Characters.UseCustomFormat = true;
    Characters.CustomFormat = QStringLiteral("{4-4}");
    Characters.ExcludedCharacters = QStringLiteral("}");
    QVERIFY(!ExclusionProblem(Characters).isEmpty());
    // The 4 and the * are excluded here, but the 4 in this template stands for a group and is not
    // written into the password, so there is nothing to refuse.
    Characters.ExcludedCharacters = QStringLiteral("4*");
    QVERIFY(ExclusionProblem(Characters).isEmpty());
}

QTEST_GUILESS_MAIN(tst_uGenerationParameters)
#include "tst_uGenerationParameters.moc"
