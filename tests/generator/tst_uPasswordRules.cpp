// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uPasswordRules.h"

#include "base/uError.h"

#include <QTest>
#include <algorithm>

namespace {

// The 94 characters from ! (0x21) to ~ (0x7E), so without the space. The four constants below add
// up to the same set: 10 + 26 + 26 + 32 = 94.
const QString Printable = TCharSet::Range(u'!', u'~').Characters();
const QString Digits = QStringLiteral("0123456789");
const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString Special = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");

// The table writes sets in any order; a set reads back in ascending order.
QString Sorted(QString Text)
{
    // Text is a copy, so the caller's string keeps its order. Taking and returning a QString by
    // value also lets std::transform in ParsesValidTexts() use this function directly.
    std::sort(Text.begin(), Text.end());
    return Text;
}

// Keeps the sets in the order they have in Rules.Required, so a comparison with the expected list
// also checks their number and order.
QStringList RequiredTexts(const TPasswordRules& Rules)
{
    QStringList Texts;
    for (const TCharSet& Set : Rules.Required)
        Texts.append(Set.Characters());
    return Texts;
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data. Valid texts
// are compared field by field with the parsed rules, invalid ones by the complete error message,
// so a change to the parser's wording or to its character positions fails here.
class tst_uPasswordRules : public QObject
{
    Q_OBJECT

private slots:
    void ParsesValidTexts_data();
    void ParsesValidTexts();
    void RejectsInvalidTexts_data();
    void RejectsInvalidTexts();
};

void tst_uPasswordRules::ParsesValidTexts_data()
{
    // Rows stream their values in by position, so they must follow this column order and these
    // types.
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QStringList>("Required");
    QTest::addColumn<QString>("Allowed");
    QTest::addColumn<int>("MinLength"); // -1: not given
    QTest::addColumn<int>("MaxLength");
    QTest::addColumn<int>("MaxConsecutive");

    QTest::newRow("empty text: printable without space") << "" << QStringList() << Printable << -1 << -1 << -1;
    QTest::newRow("only blanks") << " \t\r\n\f" << QStringList() << Printable << -1 << -1 << -1;
    // Nothing is given for allowed, so it becomes the union of the required sets: 10 digits, 32
    // special characters and 52 letters, which are all 94 of Printable. The comma joins upper and
    // lower into one set, while repeated required properties stay separate sets.
    QTest::newRow("database example")
        << "minlength: 8; maxlength: 15; required: digit; required: special; required: upper,lower;"
        << QStringList{Digits, Special, Upper + Lower} << Printable << 8 << 15 << -1;
    // What is required is also allowed: upper stands only under required, yet the expected set
    // contains it.
    QTest::newRow("required and allowed together, no final semicolon")
        << "required: upper; required: [!#$%&*@^]; allowed: lower,digit" << QStringList{Upper, "!#$%&*@^"}
        << Digits + Upper + Lower + "!#$%&*@^" << -1 << -1 << -1;
    QTest::newRow("only required: allowed is their union")
        << "required: digit" << QStringList{Digits} << Digits << -1 << -1 << -1;
    // Class names ignore case, unlike property names, which RejectsInvalidTexts_data() expects to
    // fail as "MinLength".
    QTest::newRow("class names in any case")
        << "allowed: UPPER, Digit" << QStringList() << Digits + Upper << -1 << -1 << -1;
    QTest::newRow("special and ascii-printable leave out space")
        << "required: special; allowed: ascii-printable" << QStringList{Special} << Printable << -1 << -1 << -1;
    QTest::newRow("unicode reads as ascii-printable")
        << "allowed: unicode" << QStringList() << Printable << -1 << -1 << -1;
    // Blanks are skipped between values, but inside brackets a space is a member of the class.
    QTest::newRow("custom class names space") << "allowed: [ a]" << QStringList() << " a" << -1 << -1 << -1;
    QTest::newRow("]] at the end holds ]") << "required: [abc]]" << QStringList{"]abc"} << "]abc" << -1 << -1 << -1;
    // Here the first ] is the member and the second one closes the class. With a single ] the
    // class is empty and gets rejected.
    QTest::newRow("[]] is ] alone") << "allowed: []]" << QStringList() << "]" << -1 << -1 << -1;
    QTest::newRow("- first belongs to the class") << "allowed: [-a]" << QStringList() << "-a" << -1 << -1 << -1;
    QTest::newRow("[ inside a class is a character") << "allowed: [a[b]" << QStringList() << "[ab" << -1 << -1 << -1;
    QTest::newRow("non-ASCII characters are passed over")
        << QStringLiteral("allowed: [a\u00e4\u00a7\u2019]") << QStringList() << "a" << -1 << -1 << -1;
    QTest::newRow("blanks around properties, values and commas")
        << "  minlength:\t8 ;  allowed: [ab] ,upper ,\ndigit ; " << QStringList() << Digits + Upper + "ab" << 8 << -1
        << -1;
    // The strictest value wins, whatever the order: max(8, 12) = 12, min(20, 16) = 16 and min(3,
    // 5) = 3.
    QTest::newRow("repeated numbers: largest minimum, smallest maximum and run")
        << "minlength: 8; minlength: 12; maxlength: 20; maxlength: 16; max-consecutive: 3; max-consecutive: 5"
        << QStringList() << Printable << 12 << 16 << 3;
    // An empty required adds no set, and an empty allowed falls back to Printable instead of
    // allowing nothing.
    QTest::newRow("empty values say nothing")
        << "minlength:; required: ; allowed:;max-consecutive:" << QStringList() << Printable << -1 << -1 << -1;
    QTest::newRow("one demand satisfied by either class")
        << "required: lower, [#]; required: lower" << QStringList{"#" + Lower, Lower} << "#" + Lower << -1 << -1 << -1;
    // A given 0 must stay distinct from a number that was not given, which reads as -1 here.
    QTest::newRow("zero and the largest number")
        << "minlength: 0; maxlength: 10000" << QStringList() << Printable << 0 << 10000 << -1;
}

void tst_uPasswordRules::ParsesValidTexts()
{
    QFETCH(QString, Text);
    QFETCH(QStringList, Required);
    QFETCH(QString, Allowed);
    QFETCH(int, MinLength);
    QFETCH(int, MaxLength);
    QFETCH(int, MaxConsecutive);

    const TPasswordRules Rules = ParsePasswordRules(Text);
    // Sorts the characters within each expected set, not the list itself, so the order of the
    // required sets still counts.
    std::transform(Required.begin(), Required.end(), Required.begin(), Sorted);
    QCOMPARE(RequiredTexts(Rules), Required);
    QCOMPARE(Rules.Allowed.Characters(), Sorted(Allowed));
    // The -1 for a missing number cannot hide a parsed one, because negative numbers are rejected.
    QCOMPARE(Rules.MinLength.value_or(-1), MinLength);
    QCOMPARE(Rules.MaxLength.value_or(-1), MaxLength);
    QCOMPARE(Rules.MaxConsecutive.value_or(-1), MaxConsecutive);
}

void tst_uPasswordRules::RejectsInvalidTexts_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Message");

    // Positions count from 1: "minlength: 8;" fills 1 to 13, the blank is 14 and foo starts at 15.
    QTest::newRow("unknown property") << "minlength: 8; foo: 1"
                                      << "Unknown property \"foo\" at character 15 of the password rules.";
    QTest::newRow("property names are lower case")
        << "MinLength: 8"
        << "Unknown property \"MinLength\" at character 1 of the password rules.";
    // The position is the one right after the name, here the blank at 10, not the 8 behind it.
    QTest::newRow("no colon") << "minlength 8"
                              << "Expected \":\" after \"minlength\" at character 10 of the password rules.";
    QTest::newRow("lone semicolon") << ";"
                                    << "Expected a property name at character 1 of the password rules.";
    QTest::newRow("empty property between semicolons")
        << "minlength: 8;; maxlength: 9"
        << "Expected a property name at character 14 of the password rules.";
    QTest::newRow("unknown class") << "required: uper"
                                   << "Unknown character class \"uper\" at character 11 of the password rules.";
    QTest::newRow("missing class between commas")
        << "required: upper,, lower"
        << "Expected a character class at character 17 of the password rules.";
    // The text has 16 characters, so an error at its end is reported one past the last of them.
    QTest::newRow("missing class at the end") << "required: upper,"
                                              << "Expected a character class at character 17 of the password rules.";
    QTest::newRow("classes without comma") << "required: upper lower"
                                           << "Expected \",\" or \";\" at character 17 of the password rules.";
    QTest::newRow("unclosed custom class")
        << "required: [abc"
        << "The character class at character 11 of the password rules has no closing \"]\".";
    // The bracket opens at 11 and abc fills 12 to 14. The ] at 15 is a member because another ]
    // follows, the one at 16 closes the class, and 17 is left over.
    QTest::newRow("] closes the class; a third ] is left over")
        << "required: [abc]]]"
        << "Expected \",\" or \";\" at character 17 of the password rules.";
    QTest::newRow("] in the middle closes the class")
        << "required: [a]b]"
        << "Expected \",\" or \";\" at character 14 of the password rules.";
    QTest::newRow("no ranges")
        << "required: [a-z]"
        << "The \"-\" at character 13 of the password rules is not the first character of its class: a class lists "
           "its characters one by one, there are no ranges.";
    QTest::newRow("empty custom class")
        << "required: []"
        << "The character class at character 11 of the password rules holds no printable ASCII character.";
    QTest::newRow("class of non-ASCII characters only")
        << QStringLiteral("allowed: [\u00e4\u00f6]")
        << "The character class at character 10 of the password rules holds no printable ASCII character.";
    QTest::newRow("word for a number")
        << "minlength: eight"
        << "\"eight\" at character 12 of the password rules is not a whole number from 0 to 10000.";
    QTest::newRow("digits and more")
        << "maxlength: 8a; minlength: 2"
        << "\"8a\" at character 12 of the password rules is not a whole number from 0 to 10000.";
    QTest::newRow("negative number")
        << "max-consecutive: -1"
        << "\"-1\" at character 18 of the password rules is not a whole number from 0 to 10000.";
    // The message quotes the whole value up to the semicolon or the end, including inner blanks.
    QTest::newRow("two numbers")
        << "minlength: 8 9"
        << "\"8 9\" at character 12 of the password rules is not a whole number from 0 to 10000.";
    QTest::newRow("above the largest number")
        << "minlength: 10001"
        << "\"10001\" at character 12 of the password rules is not a whole number from 0 to 10000.";
    // Twenty digits do not fit into 64 bits either, so a failed conversion must end in the same
    // message as a number that is merely too large.
    QTest::newRow("far above any integer")
        << "minlength: 99999999999999999999"
        << "\"99999999999999999999\" at character 12 of the password rules is not a whole number from 0 to 10000.";
}

void tst_uPasswordRules::RejectsInvalidTexts()
{
    QFETCH(QString, Text);
    QFETCH(QString, Message);

    try {
        ParsePasswordRules(Text);
        // Reached only if nothing was thrown. QFAIL records the failure and leaves the test.
        QFAIL("parsed without an error");
    } catch (const EVornakError& Error) {
        QCOMPARE(Error.Message(), Message);
    }
}

QTEST_GUILESS_MAIN(tst_uPasswordRules)
#include "tst_uPasswordRules.moc"
