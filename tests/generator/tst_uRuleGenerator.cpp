// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uRuleGenerator.h"

#include "base/uError.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <cmath>

namespace {

// Compliance worked out from the parsed rule alone, without the counter's signatures and runs.
bool Complies(const QString& Password, const QString& Pool, const TPasswordRules& Rules, int Length)
{
    if (Password.size() != Length)
        return false;
    for (const QChar Character : Password) {
        if (!Pool.contains(Character))
            return false;
    }
    for (const TCharSet& Required : Rules.Required) {
        if (std::none_of(Password.begin(), Password.end(),
                         [&](QChar Character) { return Required.Contains(Character); }))
            return false;
    }
    const int MaxRun = Rules.MaxConsecutive.value_or(Length);
    for (int Start = 0, At = 0; At < Password.size(); ++At) {
        if (Password[At] != Password[Start])
            Start = At;
        if (At - Start + 1 > MaxRun)
            return false;
    }
    return true;
}

// Every password of Length over Pool that complies, by trying them all.
QSet<QString> Enumerate(const QString& Pool, const TPasswordRules& Rules, int Length)
{
    QSet<QString> Found;
    QList<int> Digits(Length, 0);
    for (;;) {
        QString Password;
        for (const int Digit : Digits)
            Password.append(Pool[Digit]);
        if (Complies(Password, Pool, Rules, Length))
            Found.insert(Password);
        int At = Length - 1;
        while (At >= 0 && ++Digits[At] == Pool.size())
            Digits[At--] = 0;
        if (At < 0)
            return Found;
    }
}

TBigCount Power(std::uint32_t Base, int Exponent)
{
    TBigCount Result(1);
    for (int I = 0; I < Exponent; ++I)
        Result *= Base;
    return Result;
}

// The smallest x for which the Chernoff bound P(X >= x) <= (x/d)^(d/2) e^((d-x)/2) of a
// chi-square variable with d degrees of freedom falls to Probability.
double ChiSquareThreshold(int Degrees, double Probability)
{
    const double D = Degrees;
    const auto LogBound = [&](double X) { return D / 2.0 * (std::log(X / D) + 1.0 - X / D); };
    double Low = D;
    double High = 100.0 * D + 100.0;
    for (int I = 0; I < 200; ++I) {
        const double Middle = (Low + High) / 2.0;
        (LogBound(Middle) > std::log(Probability) ? Low : High) = Middle;
    }
    return High;
}

TPwdGenRules Generator(const QString& Text, int ChosenLength, bool NoSimilarChars = false)
{
    TPwdGenRules Gen;
    Gen.SetRules(ParsePasswordRules(Text));
    Gen.SetPasswordLength(ChosenLength);
    Gen.SetNoSimilarChars(NoSimilarChars);
    return Gen;
}

} // namespace

class tst_uRuleGenerator : public QObject
{
    Q_OBJECT

private slots:
    void CountsAndRanksEveryCompliantPassword_data();
    void CountsAndRanksEveryCompliantPassword();
    void CountsExactlyBeyondMachineIntegers();
    void DrawsUniformly_data();
    void DrawsUniformly();
    void RareCompliancePicksRanking();
    void RefusesImpossibleRules_data();
    void RefusesImpossibleRules();
};

void tst_uRuleGenerator::CountsAndRanksEveryCompliantPassword_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("ChosenLength");
    QTest::addColumn<bool>("NoSimilarChars");
    QTest::addColumn<QString>("Pool");
    QTest::addColumn<int>("Length");

    QTest::newRow("no demand") << "allowed: [ab]" << 5 << false << "ab" << 5;
    QTest::newRow("two single demands") << "required: [a]; required: [b]; allowed: [c]" << 4 << false << "abc" << 4;
    QTest::newRow("overlapping demands") << "required: [ab]; required: [bc]; allowed: [d]" << 5 << false << "abcd" << 5;
    QTest::newRow("a demand that holds another")
        << "required: [ab]; required: [a]; allowed: [c]" << 4 << false << "abc" << 4;
    QTest::newRow("three demands in three characters")
        << "required: [a]; required: [b]; required: [c]" << 3 << false << "abc" << 3;
    QTest::newRow("no repeats") << "max-consecutive: 1; allowed: [abc]" << 6 << false << "abc" << 6;
    QTest::newRow("runs and demands") << "max-consecutive: 2; required: [a]; required: [bc]" << 7 << false << "abc"
                                      << 7;
    QTest::newRow("runs of three, two demands")
        << "max-consecutive: 3; required: [a]; required: [b]; allowed: [cd]" << 6 << false << "abcd" << 6;
    QTest::newRow("run limit above the length")
        << "max-consecutive: 9; required: [a]; allowed: [b]" << 4 << false << "ab" << 4;
    QTest::newRow("length clamped down") << "minlength: 3; maxlength: 4; required: [x]; allowed: [yz]" << 10 << false
                                         << "xyz" << 4;
    QTest::newRow("length clamped up") << "minlength: 5; required: [ab]; max-consecutive: 2" << 1 << false << "ab" << 5;
    QTest::newRow("one character") << "required: [a]" << 1 << false << "a" << 1;
    QTest::newRow("look-alikes stay where a demand needs them")
        << "required: [0O]; allowed: [ab1]" << 4 << true << "0Oab" << 4;
    QTest::newRow("look-alikes leave a demand that keeps others")
        << "required: [1a]; allowed: [bc]; max-consecutive: 2" << 5 << true << "abc" << 5;
}

void tst_uRuleGenerator::CountsAndRanksEveryCompliantPassword()
{
    QFETCH(QString, Text);
    QFETCH(int, ChosenLength);
    QFETCH(bool, NoSimilarChars);
    QFETCH(QString, Pool);
    QFETCH(int, Length);

    const TPasswordRules Rules = ParsePasswordRules(Text);
    const QSet<QString> Expected = Enumerate(Pool, Rules, Length);
    const TRuleCounter Counter(MakeRuleSpace(Rules, ChosenLength, NoSimilarChars));
    QCOMPARE(Counter.Space().Pool, Pool);
    QCOMPARE(Counter.Space().Length, Length);
    QCOMPARE(Counter.Count(), TBigCount(std::uint64_t(Expected.size())));
    // The ranks number the compliant passwords one to one.
    QSet<QString> Ranked;
    for (qsizetype Rank = 0; Rank < Expected.size(); ++Rank)
        Ranked.insert(Counter.Unrank(TBigCount(std::uint64_t(Rank))));
    QCOMPARE(Ranked, Expected);
}

void tst_uRuleGenerator::CountsExactlyBeyondMachineIntegers()
{
    const auto Count = [](const QString& Text, int Length) {
        return TRuleCounter(MakeRuleSpace(ParsePasswordRules(Text), Length, false)).Count();
    };
    // Closed forms: both of two characters, a and b among three, no character twice in a row.
    QCOMPARE(Count("required: [a]; required: [b]", 100), Power(2, 100) - TBigCount(2));
    QCOMPARE(Count("required: [a]; required: [b]; allowed: [c]", 80), Power(3, 80) + TBigCount(1) - Power(2, 80) * 2);
    QCOMPARE(Count("allowed: [abc]; max-consecutive: 1", 200), Power(2, 199) * 3);
    const double Bits = Count("allowed: ascii-printable", 1000).Log2();
    QVERIFY2(std::abs(Bits - 1000.0 * std::log2(94.0)) < 1e-9 * Bits, qPrintable(QString::number(Bits, 'g', 17)));
}

void tst_uRuleGenerator::DrawsUniformly_data()
{
    QTest::addColumn<int>("Sampling");
    QTest::newRow("automatic") << int(rsAutomatic);
    QTest::newRow("rejection") << int(rsRejection);
    QTest::newRow("ranked") << int(rsRanked);
}

void tst_uRuleGenerator::DrawsUniformly()
{
    QFETCH(int, Sampling);

    const QString Text = QStringLiteral("required: [a]; required: [b]; allowed: [c]; max-consecutive: 2");
    const QSet<QString> Compliant = Enumerate(QStringLiteral("abc"), ParsePasswordRules(Text), 5);
    TPwdGenRules Gen = Generator(Text, 5);
    Gen.SetSampling(TRuleSampling(Sampling));
    Gen.Prepare();
    const int PerPassword = 200;
    const int Draws = PerPassword * int(Compliant.size());
    QHash<QString, int> Seen;
    for (int I = 0; I < Draws; ++I)
        ++Seen[Gen.Generate()];
    QVERIFY2(QSet<QString>(Seen.keyBegin(), Seen.keyEnd()) == Compliant, "a password outside the compliant set");
    double ChiSquare = 0.0;
    for (const int Observed : std::as_const(Seen))
        ChiSquare += double(Observed - PerPassword) * (Observed - PerPassword) / PerPassword;
    // A correct generator exceeds the threshold less than once in a billion runs.
    const double Threshold = ChiSquareThreshold(int(Compliant.size()) - 1, 1e-9);
    QVERIFY2(ChiSquare < Threshold, qPrintable(QStringLiteral("%1 >= %2").arg(ChiSquare).arg(Threshold)));
}

void tst_uRuleGenerator::RareCompliancePicksRanking()
{
    // Six given characters among 94: one password in about 10^9 complies, so rejection would not end.
    TPwdGenRules Gen = Generator("required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; "
                                 "required: [f]; allowed: ascii-printable; maxlength: 6",
                                 20);
    QCOMPARE(Gen.Counter().Count(), TBigCount(720));
    Gen.Prepare();
    for (int I = 0; I < 100; ++I) {
        QString Password = Gen.Generate();
        std::sort(Password.begin(), Password.end());
        QCOMPARE(Password, QStringLiteral("abcdef"));
    }
}

void tst_uRuleGenerator::RefusesImpossibleRules_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("ChosenLength");
    QTest::addColumn<bool>("NoSimilarChars");
    QTest::addColumn<QString>("Message");

    QTest::newRow("minimum above maximum") << "minlength: 20; maxlength: 10" << 16 << false
                                           << "The password rules ask for at least 20 and at most 10 characters.";
    QTest::newRow("maximum length 0") << "maxlength: 0" << 16 << false
                                      << "The password rules allow no password longer than 0 characters.";
    QTest::newRow("no run at all") << "max-consecutive: 0" << 16 << false
                                   << "The password rules forbid every character: max-consecutive is 0.";
    QTest::newRow("one character cannot alternate")
        << "allowed: [a]; max-consecutive: 2" << 5 << false
        << "With \"a\" the only character to draw from, a password of 5 characters cannot keep to max-consecutive 2.";
    QTest::newRow("more demands than characters")
        << "required: [a]; required: [b]; required: [c]; maxlength: 2" << 16 << false
        << "The required character classes of the password rules cannot all appear in a password of length 2.";
    QTest::newRow("only look-alikes allowed")
        << "allowed: [1lI0O]" << 16 << true << "The password rules leave no character to draw from.";
    QTest::newRow("too many different demands")
        << "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; required: [g]; "
           "required: [h]; required: [i]; required: [j]; required: [k]; required: [m]; required: [n]"
        << 16 << false << "The password rules require more than 12 different character classes.";
}

void tst_uRuleGenerator::RefusesImpossibleRules()
{
    QFETCH(QString, Text);
    QFETCH(int, ChosenLength);
    QFETCH(bool, NoSimilarChars);
    QFETCH(QString, Message);

    TPwdGenRules Gen = Generator(Text, ChosenLength, NoSimilarChars);
    try {
        Gen.Prepare();
        QFAIL("prepared without an error");
    } catch (const EVornakError& Error) {
        QCOMPARE(Error.Message(), Message);
    }
}

QTEST_GUILESS_MAIN(tst_uRuleGenerator)
#include "tst_uRuleGenerator.moc"
