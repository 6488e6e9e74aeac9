// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uSiteRules.h"

#include "base/uError.h"
#include "generator/uRuleGenerator.h"

#include <QTest>

namespace {

// Tests the site rule database in three steps: looking up a domain, refusing malformed input, and
// generating passwords for the shipped rules. In the last step a domain's rule text goes through
// Find and ParsePasswordRules into TPwdGenRules, and Violation then judges the result against the
// parsed rules. Violation returns the first breach as text, and an empty string means the password
// complies.
const QString Shipped = QStringLiteral(VORNAK_SOURCE_DIR "/data/Rules/password-rules.json");

// Compliance read from the rule text's parsed form alone: the length in use, characters from the
// allowed set (look-alikes only where a required set has nothing else), every demand, the runs.
QString Violation(const QString& Password, const TPasswordRules& Rules, int ChosenLength, bool NoSimilarChars)
{
    // The site's limits win over the user's choice: 80 with a maximum of 20 expects 20, and 8 with
    // a minimum of 12 expects 12. std::clamp requires the minimum not to exceed the maximum.
    const int Length = std::clamp(ChosenLength, Rules.MinLength.value_or(0),
                                  Rules.MaxLength.value_or(std::numeric_limits<int>::max()));
    if (Password.size() != Length)
        return QStringLiteral("length %1 instead of %2").arg(Password.size()).arg(Length);
    const TCharSet Similar = TCharSet::Of(u"1iIl0oO'`|");
    for (const QChar Character : Password) {
        if (!Rules.Allowed.Contains(Character))
            return QStringLiteral("'%1' is not allowed").arg(Character);
        // A required set of just "0O" excuses '0', because nothing else could satisfy it. A
        // required set of all digits does not, because '2' would do.
        const bool Needed = std::any_of(Rules.Required.begin(), Rules.Required.end(), [&](const TCharSet& Set) {
            return Set.Contains(Character) && Set.IsSubsetOf(Similar);
        });
        if (NoSimilarChars && Similar.Contains(Character) && !Needed)
            return QStringLiteral("look-alike '%1'").arg(Character);
    }
    for (const TCharSet& Required : Rules.Required) {
        if (std::none_of(Password.begin(), Password.end(),
                         [&](QChar Character) { return Required.Contains(Character); }))
            return QStringLiteral("nothing of [%1]").arg(Required.Characters());
    }
    // Start marks the first character of the current run. In "aab" the run grows to 2 at index 1
    // and falls back to 1 at index 2. Without a limit the bound is the whole length, which no run
    // can exceed.
    for (qsizetype Start = 0, At = 0; At < Password.size(); ++At) {
        if (Password[At] != Password[Start])
            Start = At;
        if (At - Start + 1 > Rules.MaxConsecutive.value_or(Length))
            return QStringLiteral("a run of %1").arg(At - Start + 1);
    }
    return {};
}

} // namespace

class tst_uSiteRules : public QObject
{
    Q_OBJECT

private slots:
    void FindsDomainOrNearestParent_data();
    void FindsDomainOrNearestParent();
    void RejectsMalformedDatabases_data();
    void RejectsMalformedDatabases();
    void EveryShippedSiteGetsCompliantPasswords();
};

void tst_uSiteRules::FindsDomainOrNearestParent_data()
{
    QTest::addColumn<QString>("Domain");
    QTest::addColumn<QString>("Found"); // empty: none

    QTest::newRow("listed") << "example.com"
                            << "example.com";
    QTest::newRow("subdomain of a listed parent") << "www.example.com"
                                                  << "example.com";
    QTest::newRow("nearest of two listed parents") << "a.login.example.com"
                                                   << "login.example.com";
    QTest::newRow("case and final dot ignored") << "  WWW.Example.COM. "
                                                << "example.com";
    QTest::newRow("a name ending the same is no subdomain") << "myexample.com"
                                                            << "";
    QTest::newRow("a parent does not get its subdomain's rule") << "com"
                                                                << "";
    QTest::newRow("unlisted") << "example.org"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_uSiteRules::FindsDomainOrNearestParent()
{
    QFETCH(QString, Domain);
    QFETCH(QString, Found);

    TSiteRules Sites;
    // The second key is in mixed case on purpose: the list and the lookups below expect it in
    // lower case.
    Sites.LoadFromJson(R"({"example.com": {"password-rules": "minlength: 8;"},
                           "Login.Example.com": {"password-rules": "required: digit;"}})",
                       QStringLiteral("sites.json"));
    QCOMPARE(Sites.Domains(), QStringList({"example.com", "login.example.com"}));
    const std::optional<TSiteRule> Rule = Sites.Find(Domain);
    QCOMPARE(Rule ? Rule->Domain : QString(), Found);
    // The rule text must come from the same entry as the reported domain.
    if (Rule)
        QCOMPARE(Rule->Rules,
                 Found == u"example.com" ? QStringLiteral("minlength: 8;") : QStringLiteral("required: digit;"));
}

void tst_uSiteRules::RejectsMalformedDatabases_data()
{
    QTest::addColumn<QByteArray>("Json");
    QTest::addColumn<QString>("Reason");

    // The expected text stops at the colon, so whatever follows it in the message is left
    // unchecked.
    QTest::newRow("not JSON") << QByteArray("{\"a.com\": ")
                              << "The file \"sites.json\" is not a database of password rules: ";
    QTest::newRow("an array") << QByteArray("[]")
                              << "The file \"sites.json\" is not a database of password rules: it does not hold one "
                                 "object mapping domains to their rules";
    // The first entry is valid, so a loader that stored entries while still checking would leave
    // "a.com" behind and fail the test.
    QTest::newRow("an entry without rule")
        << QByteArray(R"({"a.com": {"password-rules": "minlength: 8;"}, "b.com": {}})")
        << "The file \"sites.json\" is not a database of password rules: the entry "
           "\"b.com\" has no \"password-rules\" text";
}

void tst_uSiteRules::RejectsMalformedDatabases()
{
    QFETCH(QByteArray, Json);
    QFETCH(QString, Reason);

    TSiteRules Sites;
    // Loaded first so that there is something to lose: a failed load must leave the previous rules
    // in place.
    Sites.LoadFromJson(R"({"kept.com": {"password-rules": "minlength: 8;"}})", QStringLiteral("sites.json"));
    try {
        Sites.LoadFromJson(Json, QStringLiteral("sites.json"));
        QFAIL("loaded without an error");
    } catch (const EVornakError& Error) {
        QVERIFY2(Error.Message().startsWith(Reason), qPrintable(Error.Message()));
    }
    QCOMPARE(Sites.Domains(), QStringList{"kept.com"});
    QVERIFY_THROWS_EXCEPTION(EVornakError, Sites.LoadFromFile(QStringLiteral(VORNAK_FIXTURES_DIR "/missing.json")));
}

void tst_uSiteRules::EveryShippedSiteGetsCompliantPasswords()
{
    TSiteRules Sites;
    Sites.LoadFromFile(Shipped);
    // Adding or removing a site in the shipped file means changing this number too.
    QCOMPARE(Sites.Domains().size(), 434);
    for (const QString& Domain : Sites.Domains()) {
        TPasswordRules Rules;
        try {
            // The domain comes from the database's own list, so Find is expected to have a result
            // and is dereferenced directly.
            Rules = ParsePasswordRules(Sites.Find(Domain)->Rules);
        } catch (const EVornakError& Error) {
            QFAIL(qPrintable(Domain + ": " + Error.Message()));
        }
        // With both look-alike settings and five draws each, this makes 3 * 2 * 5 = 30 passwords
        // per site.
        for (const int ChosenLength : {8, 16, 80}) {
            for (const bool NoSimilarChars : {false, true}) {
                TPwdGenRules Gen;
                Gen.SetRules(Rules);
                Gen.SetPasswordLength(ChosenLength);
                Gen.SetNoSimilarChars(NoSimilarChars);
                try {
                    // Prepare comes after all settings and before the first Generate. Rules that
                    // cannot be met at this length are reported here with the domain.
                    Gen.Prepare();
                } catch (const EVornakError& Error) {
                    QFAIL(
                        qPrintable(QStringLiteral("%1 at %2: %3").arg(Domain).arg(ChosenLength).arg(Error.Message())));
                }
                // Several draws, because a single compliant password could be luck.
                for (int I = 0; I < 5; ++I) {
                    const QString Password = Gen.Generate();
                    const QString Problem = Violation(Password, Rules, ChosenLength, NoSimilarChars);
                    QVERIFY2(Problem.isEmpty(), qPrintable(Domain + ": " + Password + ": " + Problem));
                }
            }
        }
    }
}

// Needs no display: this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(tst_uSiteRules)
#include "tst_uSiteRules.moc"
