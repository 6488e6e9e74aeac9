// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uParameterSummary.h"

#include "base/uResourceStrings.h"

#include <QTest>

// Compares the sentence ParameterSummary makes from a set of generation parameters with the exact
// text expected. Characters and Words supply two starting sets, and With changes a copy of one, so
// a table row shows just what differs from its start. The table feeds a single comparing method,
// which runs once per row. The last test swaps resource strings instead of parameters; those
// strings are shared by the whole program, so they are put back after every run. Declaring the
// metatype lets a parameter set be a column of the table.
Q_DECLARE_METATYPE(TGenerationParameters)

class tst_uParameterSummary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and every row, so the German texts of
    // FollowsTheLanguage cannot leak into the English comparisons, even when a check fails
    // halfway.
    void cleanup() { ResetAllResourceStrings(); }
    void SaysWhatTheParametersMake_data();
    void SaysWhatTheParametersMake();
    void FollowsTheLanguage();
};

namespace {
// GeneratorType is not set, so the rows built on this rely on its default meaning characters, and
// on the other switches being off by default.
TGenerationParameters Characters()
{
    TGenerationParameters Parameters;
    Parameters.PasswordLength = 16;
    Parameters.UseLowerLetters = true;
    Parameters.UseDigits = true;
    return Parameters;
}

TGenerationParameters Words()
{
    TGenerationParameters Parameters;
    Parameters.GeneratorType = gtWords;
    Parameters.NumberOfWords = 5;
    Parameters.WordListName = QStringLiteral("English");
    Parameters.WordDelimiter = QStringLiteral("-");
    return Parameters;
}

// Parameters comes in by value: Apply gets a reference to that copy, and the set passed in stays
// as it was.
template <typename Change> TGenerationParameters With(TGenerationParameters Parameters, Change Apply)
{
    Apply(Parameters);
    return Parameters;
}
} // namespace

// Qt Test pairs this with the test by the _data suffix. The column types and names here must match
// the QFETCH lines there.
void tst_uParameterSummary::SaysWhatTheParametersMake_data()
{
    QTest::addColumn<TGenerationParameters>("Parameters");
    QTest::addColumn<QString>("Summary");
    QTest::newRow("classes") << Characters() << "16 characters (lower letters, digits)";
    QTest::newRow("every switch") << With(Characters(),
                                          [](auto& P) {
                                              // Doubling the digits rewords the digits entry
                                              // instead of adding one of its own. The order of the
                                              // parts comes from the summary, not from these
                                              // assignments.
                                              P.UseUpperLetters = P.DoubleDigitProbability = P.NoSimilarChars = true;
                                              P.UseCustomChars = P.UseCustomFormat = true;
                                              P.CustomChars = QStringLiteral("#$");
                                              P.CustomFormat = QStringLiteral("4-*-4");
                                              P.ExcludedCharacters = QStringLiteral("O0");
                                          })
                                  << "16 characters (lower letters, upper letters, digits twice as likely, no "
                                     "look-alikes, custom \"#$\", format \"4-*-4\", never \"O0\")";
    // What is unticked or empty is not kept in force, so it is not named.
    QTest::newRow("unticked custom parts") << With(Characters(),
                                                   [](auto& P) {
                                                       P.CustomChars = QStringLiteral("#$");
                                                       P.CustomFormat = QStringLiteral("4-*-4");
                                                   })
                                           << "16 characters (lower letters, digits)";
    QTest::newRow("symbols, every kind") << With(Characters(), [](auto& P) { P.UseSymbols = P.EveryClass = true; })
                                         << "16 characters (lower letters, digits, symbols, every chosen kind at least once)";
    // With no class left the brackets say so, rather than standing empty.
    QTest::newRow("nothing chosen") << With(Characters(), [](auto& P) { P.UseLowerLetters = P.UseDigits = false; })
                                    << "16 characters (none chosen)";
    // Lower letters and digits are still on here but go unnamed. The length stays the chosen 16
    // although the rules ask for at least 20: the summary does not apply the rules to it.
    QTest::newRow("rules replace the classes")
        << With(Characters(), [](auto& P) { P.PasswordRules = QStringLiteral("minlength: 20; required: digit"); })
        << "16 characters (by the rules \"minlength: 20; required: digit\")";
    // Once a site is set, its name stands in for the text of the rules.
    QTest::newRow("a site's rules by the site's name") << With(Characters(),
                                                              [](auto& P) {
                                                                  P.PasswordRules = QStringLiteral("minlength: 8");
                                                                  P.PasswordSite = QStringLiteral("example.com");
                                                              })
                                                       << "16 characters (by the rules of example.com)";
    QTest::newRow("words without some characters")
        << With(Words(), [](auto& P) { P.ExcludedCharacters = QStringLiteral("xyz"); })
        << "5 words of the list \"English\" (joined by \"-\", never \"xyz\")";
    QTest::newRow("words") << Words() << "5 words of the list \"English\" (joined by \"-\")";
    // A count of 1 takes the singular, here and for words below.
    QTest::newRow("one character") << With(Characters(), [](auto& P) { P.PasswordLength = 1; })
                                   << "1 character (lower letters, digits)";
    QTest::newRow("one word") << With(Words(), [](auto& P) { P.NumberOfWords = 1; })
                              << "1 word of the list \"English\" (joined by \"-\")";
    QTest::newRow("words with case and extras") << With(Words(),
                                                        [](auto& P) {
                                                            P.WordCase = pgcCapitalize;
                                                            P.AddRandomDigitAndSymbol = true;
                                                            // Rules do not apply to words, so this text must
                                                            // leave no trace in the summary.
                                                            P.PasswordRules = QStringLiteral("minlength: 5");
                                                        })
                                                << "5 words of the list \"English\" (joined by \"-\", case: "
                                                   "Capitalize words, a digit and a symbol added)";
}

void tst_uParameterSummary::SaysWhatTheParametersMake()
{
    QFETCH(TGenerationParameters, Parameters);
    QFETCH(QString, Summary);
    QCOMPARE(ParameterSummary(Parameters), Summary);
}

void tst_uParameterSummary::FollowsTheLanguage()
{
    // The number replaces %s, so 16 gives "16 Zeichen". The key must exist, as the result of the
    // lookup is used unchecked.
    FindResourceString(QStringLiteral("ugenerationfields.ssummarylength"))->SetText(QStringLiteral("%s Zeichen"));
    FindResourceString(QStringLiteral("ugenerationfields.ssummarylower"))->SetText(QStringLiteral("Kleinbuchstaben"));
    FindResourceString(QStringLiteral("ugenerationfields.ssummarydigits"))->SetText(QStringLiteral("Ziffern"));
    QCOMPARE(ParameterSummary(Characters()), QStringLiteral("16 Zeichen (Kleinbuchstaben, Ziffern)"));
}

// The class is declared in a source file, so the moc output has to be included below it.
QTEST_MAIN(tst_uParameterSummary)
#include "tst_uParameterSummary.moc"
