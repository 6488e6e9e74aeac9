// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a password a user has meets password rules: the first property it fails, or none.
#include "generator/uRuleCompliance.h"

#include <QTest>

// Feeds rule texts and passwords through the parser and the compliance check, and compares the
// message that comes back. Each failing row breaks a single property, so its message cannot depend
// on the order of the checks. An empty message means that the password complies.
class tst_uRuleCompliance : public QObject
{
    Q_OBJECT

private slots:
    void RuleViolation_NamesTheFailingProperty_data()
    {
        QTest::addColumn<QString>("Rules");
        QTest::addColumn<QString>("Password");
        QTest::addColumn<QString>("Violation");
        // Digits are missing from allowed, yet "ab1cd" complies: a required class counts as
        // allowed too.
        const QString Rules = QStringLiteral("minlength: 4; maxlength: 6; required: digit; allowed: lower; "
                                             "max-consecutive: 2");
        QTest::newRow("complies") << Rules << "ab1cd"
                                  << "";
        QTest::newRow("at both length limits") << Rules << "a1b2"
                                               << "";
        QTest::newRow("too short") << Rules << "a1b"
                                   << "shorter than minlength: 4";
        QTest::newRow("too long") << Rules << "abcd1ef"
                                  << "longer than maxlength: 6";
        QTest::newRow("a class not allowed") << Rules << "ab1CD"
                                             << "holds a character that allowed does not list";
        QTest::newRow("beyond ASCII") << Rules << u"ab1\u00e9"_qs << "holds a character that allowed does not list";
        // The message spells out the characters of the class, not the name used in the rule text.
        QTest::newRow("a demand missed") << Rules << "abcde"
                                         << "holds none of required: [0123456789]";
        // Three equal characters in a row are one more than the limit, while length, characters
        // and the digit are all in order.
        QTest::newRow("a run too long") << Rules << "a111b"
                                        << "repeats a character more often in a row than "
                                           "max-consecutive: 2";
        // Lengths count code points: two characters outside the BMP are two, not four.
        QTest::newRow("code points") << "minlength: 3" << u"\U0001F600\U0001F600"_qs << "shorter than minlength: 3";
        // An empty rule text still parses and leaves a default set of characters, with no limit on
        // length or runs.
        QTest::newRow("no rules: printable ASCII but space") << ""
                                                             << "anything_at_all!"
                                                             << "";
    }
    void RuleViolation_NamesTheFailingProperty()
    {
        QFETCH(QString, Rules);
        QFETCH(QString, Password);
        QFETCH(QString, Violation);
        // The texts are compared whole, so a change of wording in the messages must be made here
        // as well.
        QCOMPARE(RuleViolation(ParsePasswordRules(Rules), Password), Violation);
    }
};

QTEST_GUILESS_MAIN(tst_uRuleCompliance)
#include "tst_uRuleCompliance.moc"
