// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uRuleGenerator.h"

#include "base/uError.h"
#include "support/ChiSquare.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <cmath>
#include <utility>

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
    // One character may meet several demands at once: "b" alone satisfies both [ab] and [bc]. With
    // no demands the loop passes everything.
    for (const TCharSet& Required : Rules.Required) {
        if (std::none_of(Password.begin(), Password.end(),
                         [&](QChar Character) { return Required.Contains(Character); }))
            return false;
    }
    // Without a limit the bound becomes Length, which no run can exceed because the size was
    // checked above.
    const int MaxRun = Rules.MaxConsecutive.value_or(Length);
    // Start is the first index of the current run, so At - Start + 1 is the run's length so far.
    // For "aab" and a limit of 1, At = 1 leaves Start at 0 and the length 2 is refused.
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
    // One pool index per position, read as a number in base Pool.size() whose last digit turns
    // fastest. Pool must not be empty when Length is above 0. The work grows as Pool.size() to the
    // power Length, so rows must stay small: two characters over 16 places already make 65536
    // candidates.
    QList<int> Digits(Length, 0);
    for (;;) {
        QString Password;
        for (const int Digit : Digits)
            Password.append(Pool[Digit]);
        if (Complies(Password, Pool, Rules, Length))
            Found.insert(Password);
        int At = Length - 1;
        // Adds one with carry. Over "ab", {0, 1} overflows in the last place, resets it and raises
        // the first, giving {1, 0}. After {1, 1} every digit resets and At falls to -1, which ends
        // the search.
        while (At >= 0 && ++Digits[At] == Pool.size())
            Digits[At--] = 0;
        if (At < 0)
            return Found;
    }
}

TBigCount Power(std::uint32_t Base, int Exponent)
{
    // Starting from 1 makes an exponent of 0 give 1. The product is built in TBigCount throughout,
    // so values such as 2^199 stay exact.
    TBigCount Result(1);
    for (int I = 0; I < Exponent; ++I)
        Result *= Base;
    return Result;
}

// Every sequence of Length over Size characters with no run over Limit, as text ('a' onwards).
QSet<QString> EnumerateRuns(int Size, int Limit, int Length)
{
    QString Pool;
    for (int I = 0; I < Size; ++I)
        Pool.append(QChar(u'a' + I));
    // No demand is set, so the run limit alone decides which sequences Enumerate keeps.
    TPasswordRules Rules;
    Rules.MaxConsecutive = Limit;
    return Enumerate(Pool, Rules, Length);
}

QString RunText(std::span<const std::uint32_t> Indices)
{
    // Index 0 becomes 'a', the same mapping EnumerateRuns uses for its pool. The two must agree,
    // or drawn and enumerated sequences could not be compared as text.
    QString Text;
    for (const std::uint32_t Index : Indices)
        Text.append(QChar(char16_t(u'a' + Index)));
    return Text;
}

TPwdGenRules Generator(const QString& Text, int ChosenLength, bool NoSimilarChars = false)
{
    // Prepare is left to the caller, so that a test can first choose the sampling, or catch the
    // error Prepare throws.
    TPwdGenRules Gen;
    Gen.SetRules(ParsePasswordRules(Text));
    Gen.SetPasswordLength(ChosenLength);
    Gen.SetNoSimilarChars(NoSimilarChars);
    return Gen;
}

} // namespace

// Holds the rule counter, the run draw and the password generator against independent answers:
// exhaustive enumeration where the space is small, closed forms where it is too large, and
// chi-square tests for the draws. The slots keep no state between them, so each can run alone.
class tst_uRuleGenerator : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row. The
    // names given to addColumn must match those in QFETCH.
    void CountsAndRanksEveryCompliantPassword_data();
    void CountsAndRanksEveryCompliantPassword();
    void CountsAsEnumerated();
    void CountsExactlyBeyondMachineIntegers();
    void DrawsUniformly_data();
    void DrawsUniformly();
    void DrawsRunsUniformly_data();
    void DrawsRunsUniformly();
    void DrawsLongRunsInTheirShares();
    void RareCompliancePicksRanking();
    void RefusesImpossibleRules_data();
    void RefusesImpossibleRules();
    void TakesAsManyDemandsAsItCounts();
};

void tst_uRuleGenerator::CountsAndRanksEveryCompliantPassword_data()
{
    // Text, ChosenLength and NoSimilarChars are the input; Pool and Length are what the rule space
    // must turn them into. Pool is compared as a string, so its order counts: the rows write it in
    // ascending character code, as in "0Oab".
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("ChosenLength");
    QTest::addColumn<bool>("NoSimilarChars");
    QTest::addColumn<QString>("Pool");
    QTest::addColumn<int>("Length");

    QTest::newRow("no demand") << "allowed: [ab]" << 5 << false << "ab" << 5;
    // Inclusion and exclusion give 3^4 - 2 * 2^4 + 1 = 50 passwords here.
    QTest::newRow("two single demands") << "required: [a]; required: [b]; allowed: [c]" << 4 << false << "abc" << 4;
    // A "b" or a pair such as "a" and "c" meets both demands. That leaves 4^5 - 2 * 2^5 + 1 = 961
    // passwords.
    QTest::newRow("overlapping demands") << "required: [ab]; required: [bc]; allowed: [d]" << 5 << false << "abcd" << 5;
    QTest::newRow("a demand that holds another")
        << "required: [ab]; required: [a]; allowed: [c]" << 4 << false << "abc" << 4;
    // Each place must serve a different demand, so just the 3! = 6 orders comply.
    QTest::newRow("three demands in three characters")
        << "required: [a]; required: [b]; required: [c]" << 3 << false << "abc" << 3;
    QTest::newRow("no repeats") << "max-consecutive: 1; allowed: [abc]" << 6 << false << "abc" << 6;
    QTest::newRow("runs and demands") << "max-consecutive: 2; required: [a]; required: [bc]" << 7 << false << "abc"
                                      << 7;
    QTest::newRow("runs of three, two demands")
        << "max-consecutive: 3; required: [a]; required: [b]; allowed: [cd]" << 6 << false << "abcd" << 6;
    // A limit of 9 cannot bind in 4 characters; only "bbbb" fails, for want of an "a", which
    // leaves 15.
    QTest::newRow("run limit above the length")
        << "max-consecutive: 9; required: [a]; allowed: [b]" << 4 << false << "ab" << 4;
    QTest::newRow("length clamped down") << "minlength: 3; maxlength: 4; required: [x]; allowed: [yz]" << 10 << false
                                         << "xyz" << 4;
    QTest::newRow("length clamped up") << "minlength: 5; required: [ab]; max-consecutive: 2" << 1 << false << "ab" << 5;
    QTest::newRow("one character") << "required: [a]" << 1 << false << "a" << 1;
    // Both characters of [0O] are look-alikes, so dropping them would make the demand impossible
    // and they stay. The 1 is merely allowed, so it goes.
    QTest::newRow("look-alikes stay where a demand needs them")
        << "required: [0O]; allowed: [ab1]" << 4 << true << "0Oab" << 4;
    // The demand [1a] can still be met by "a", so its 1 is dropped.
    QTest::newRow("look-alikes leave a demand that keeps others")
        << "required: [1a]; allowed: [bc]; max-consecutive: 2" << 5 << true << "abc" << 5;
    QTest::newRow("look-alike symbols go, but for a demand that needs them")
        << "required: [|]; allowed: [ab'`]" << 4 << true << "ab|" << 4;
}

void tst_uRuleGenerator::CountsAndRanksEveryCompliantPassword()
{
    QFETCH(QString, Text);
    QFETCH(int, ChosenLength);
    QFETCH(bool, NoSimilarChars);
    QFETCH(QString, Pool);
    QFETCH(int, Length);

    const TPasswordRules Rules = ParsePasswordRules(Text);
    // Rules may still name look-alikes that were dropped, but Enumerate draws from Pool alone, so
    // they cannot appear in the expected set.
    const QSet<QString> Expected = Enumerate(Pool, Rules, Length);
    const TRuleCounter Counter(MakeRuleSpace(Rules, ChosenLength, NoSimilarChars));
    QCOMPARE(Counter.Space().Pool, Pool);
    QCOMPARE(Counter.Space().Length, Length);
    // Must hold before the ranks are tried: it ensures that each rank below Expected.size() is one
    // the counter has.
    QCOMPARE(Counter.Count(), TBigCount(std::uint64_t(Expected.size())));
    // The ranks number the compliant passwords one to one.
    QSet<QString> Ranked;
    for (qsizetype Rank = 0; Rank < Expected.size(); ++Rank)
        Ranked.insert(Counter.Unrank(TBigCount(std::uint64_t(Rank))));
    // As many ranks were tried as there are expected passwords, so a repeated password would leave
    // the set too small and a wrong one would make it differ.
    QCOMPARE(Ranked, Expected);
}

void tst_uRuleGenerator::CountsAsEnumerated()
{
    // Every small alphabet, length and run limit, with none, one or two single-character demands.
    const QString Letters = QStringLiteral("abcd");
    for (int Size = 1; Size <= 4; ++Size) {
        for (int Length = 1; Length <= 7; ++Length) {
            for (int Limit = 1; Limit <= Length; ++Limit) {
                // A demand names one of the first Size letters, hence no more demands than
                // letters.
                for (int Demands = 0; Demands <= std::min(Size, 2); ++Demands) {
                    QString Text =
                        QStringLiteral("allowed: [%1]; max-consecutive: %2").arg(Letters.left(Size)).arg(Limit);
                    for (int Demand = 0; Demand < Demands; ++Demand)
                        Text += QStringLiteral("; required: [%1]").arg(Letters[Demand]);
                    const TPasswordRules Rules = ParsePasswordRules(Text);
                    const qsizetype Expected = Enumerate(Letters.left(Size), Rules, Length).size();
                    // Impossible combinations occur by design: one letter at length 3 with limit 2
                    // allows only "aaa", whose run is too long. A count of 0 and a refusal are
                    // both accepted there, while a refusal of rules that can be met fails the
                    // test.
                    try {
                        const TRuleCounter Counter(MakeRuleSpace(Rules, Length, false));
                        QVERIFY2(Counter.Count() == TBigCount(std::uint64_t(Expected)), qPrintable(Text));
                    } catch (const EVornakError&) {
                        QVERIFY2(Expected == 0, qPrintable(Text)); // refused only when nothing complies
                    }
                }
            }
        }
    }
}

void tst_uRuleGenerator::CountsExactlyBeyondMachineIntegers()
{
    const auto Count = [](const QString& Text, int Length) {
        return TRuleCounter(MakeRuleSpace(ParsePasswordRules(Text), Length, false)).Count();
    };
    // Closed forms: both of two characters, a and b among three, no character twice in a row.
    QCOMPARE(Count("required: [a]; required: [b]", 100), Power(2, 100) - TBigCount(2));
    // Subtracts the strings without "a" and those without "b", 2^80 each, and adds back the one
    // string of "c" alone, which was subtracted twice.
    QCOMPARE(Count("required: [a]; required: [b]; allowed: [c]", 80), Power(3, 80) + TBigCount(1) - Power(2, 80) * 2);
    // Three choices for the first character, then two for each of the other 199.
    QCOMPARE(Count("allowed: [abc]; max-consecutive: 1", 200), Power(2, 199) * 3);
    // Runs of one or two of two characters: twice the compositions of the length into ones and
    // twos, a Fibonacci number.
    TBigCount Previous(1);
    TBigCount Fibonacci(1);
    // std::exchange stores the new sum in Fibonacci and hands the old value to Previous, so the
    // pair goes (1, 1), (1, 2), (2, 3).
    for (int I = 3; I <= 301; ++I) // up to F(301) = c(300)
        Previous = std::exchange(Fibonacci, Fibonacci + Previous);
    // Runs of two characters must alternate, so the run lengths and the first character fix the
    // password; the factor 2 is that first character.
    QCOMPARE(Count("allowed: [ab]; max-consecutive: 2", 300), Fibonacci * 2);
    // 94^1000 is far beyond the range of a double, so the comparison is made on logarithms. The
    // tolerance is relative, about 6.6e-6 on some 6555 bits.
    const double Bits = Count("allowed: ascii-printable", 1000).Log2();
    QVERIFY2(std::abs(Bits - 1000.0 * std::log2(94.0)) < 1e-9 * Bits, qPrintable(QString::number(Bits, 'g', 17)));
}

void tst_uRuleGenerator::DrawsUniformly_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<QString>("Pool");
    QTest::addColumn<int>("Length");
    QTest::addColumn<int>("Sampling");
    const QString Text = QStringLiteral("required: [a]; required: [b]; allowed: [c]; max-consecutive: 2");
    // The same rules go through each sampling mode, so a bias peculiar to one of them shows up in
    // its own row. They leave 148 passwords: 180 without a run over two, less 16 lacking "a" and
    // 16 lacking "b".
    QTest::newRow("automatic") << Text << "abc" << 5 << int(rsAutomatic);
    QTest::newRow("rejection") << Text << "abc" << 5 << int(rsRejection);
    QTest::newRow("ranked") << Text << "abc" << 5 << int(rsRanked);
    // One password in twenty has no run over two: whole passwords are drawn run by run.
    QTest::newRow("automatic, runs drawn")
        << QStringLiteral("allowed: [ab]; required: [a]; max-consecutive: 2") << "ab" << 16 << int(rsAutomatic);
}

void tst_uRuleGenerator::DrawsUniformly()
{
    QFETCH(QString, Text);
    QFETCH(QString, Pool);
    QFETCH(int, Length);
    QFETCH(int, Sampling);

    const QSet<QString> Compliant = Enumerate(Pool, ParsePasswordRules(Text), Length);
    TPwdGenRules Gen = Generator(Text, Length);
    Gen.SetSampling(TRuleSampling(Sampling));
    Gen.Prepare();
    // An expected count of 200 per cell is ample for the chi-square approximation. The draws grow
    // with the compliant set: its 3194 passwords in the 16-character row mean 638800 draws.
    const int PerPassword = 200;
    const int Draws = PerPassword * int(Compliant.size());
    QHash<QString, int> Seen;
    for (int I = 0; I < Draws; ++I)
        ++Seen[Gen.Generate()];
    // Equality also demands that each compliant password was drawn. One never seen would have no
    // entry in Seen, and the chi-square below would silently lack its cell.
    QVERIFY2(QSet<QString>(Seen.keyBegin(), Seen.keyEnd()) == Compliant, "a password outside the compliant set");
    // The hash yields its counts in no fixed order, which does no harm because every cell has the
    // same expectation.
    VerifyChiSquare(QList<qint64>(Seen.begin(), Seen.end()), QList<double>(Seen.size(), PerPassword));
}

void tst_uRuleGenerator::DrawsRunsUniformly_data()
{
    QTest::addColumn<int>("Size");
    QTest::addColumn<int>("Limit");
    QTest::addColumn<int>("Length");
    // These sizes keep the sets small enough to see each sequence many times: 492 sequences in
    // this row, 298 in the next.
    QTest::newRow("runs of two of three") << 3 << 2 << 6;
    QTest::newRow("runs of three of two") << 2 << 3 << 9;
    QTest::newRow("no repeats of four") << 4 << 1 << 5;
    QTest::newRow("runs of two of four, short") << 4 << 2 << 4;
}

void tst_uRuleGenerator::DrawsRunsUniformly()
{
    QFETCH(int, Size);
    QFETCH(int, Limit);
    QFETCH(int, Length);

    const QSet<QString> All = EnumerateRuns(Size, Limit, Length);
    const TRunDraw Runs(std::uint32_t(Size), Limit, Length);
    const int PerSequence = 200;
    // Draw writes into this buffer, which is sized once to Length and overwritten by each draw.
    std::vector<std::uint32_t> Indices(static_cast<std::size_t>(Length));
    QHash<QString, qint64> Seen;
    for (qsizetype I = 0; I < PerSequence * All.size(); ++I) {
        Runs.Draw(Indices);
        ++Seen[RunText(Indices)];
    }
    QVERIFY2(QSet<QString>(Seen.keyBegin(), Seen.keyEnd()) == All, "a sequence with a run over the limit");
    VerifyChiSquare(QList<qint64>(Seen.begin(), Seen.end()), QList<double>(Seen.size(), PerSequence));
}

void tst_uRuleGenerator::DrawsLongRunsInTheirShares()
{
    // Runs of at most three of two characters over 100: counts of about 2^88, so the draws
    // compare several digits. The first two runs (j, k) begin a share c(100 - j - k) / c(100) of
    // the sequences, c(n) = c(n-1) + c(n-2) + c(n-3) counting the run lengths that fill n.
    const int Length = 100;
    // Ways[N] is c(N) of the comment above, with Ways[0] = 1 for the empty filling: 1, 1, 2, 4, 7,
    // 13 and so on. Double rounding is negligible beside the sampling noise.
    QList<double> Ways(Length + 1, 0.0);
    Ways[0] = 1.0;
    for (int N = 1; N <= Length; ++N)
        for (int Run = 1; Run <= std::min(3, N); ++Run)
            Ways[N] += Ways[N - Run];
    const TRunDraw Runs(2, 3, Length);
    // Sequences of 100 are too many to tabulate, so the draws are sorted by their first two run
    // lengths alone. Even the rarest of the nine cells, (3, 3), expects about 2300 draws.
    const int Draws = 90000;
    QList<qint64> Observed(9, 0);
    std::vector<std::uint32_t> Indices(static_cast<std::size_t>(Length));
    for (int I = 0; I < Draws; ++I) {
        Runs.Draw(Indices);
        const auto First =
            std::find_if(Indices.begin(), Indices.end(), [&](std::uint32_t C) { return C != Indices[0]; });
        // If the whole sequence were one run, First would be the end, the range empty and *First
        // never evaluated; the check below would then fail on the length of 100.
        const auto Second = std::find_if(First, Indices.end(), [&](std::uint32_t C) { return C != *First; });
        QVERIFY(First - Indices.begin() <= 3 && Second - First <= 3);
        // Maps the run lengths (j, k) to (j - 1) * 3 + (k - 1), so (2, 3) lands in cell 5. The
        // check above keeps the index within 0 to 8.
        ++Observed[(First - Indices.begin() - 1) * 3 + (Second - First - 1)];
    }
    // J outside and K inside gives the same cell order as Observed. The nine shares add up to 1,
    // because applying the recurrence twice to c(100) yields these same terms.
    QList<double> Expected;
    for (int J = 1; J <= 3; ++J)
        for (int K = 1; K <= 3; ++K)
            Expected.append(Draws * Ways[Length - J - K] / Ways[Length]);
    VerifyChiSquare(Observed, Expected);
}

void tst_uRuleGenerator::RareCompliancePicksRanking()
{
    // Six given characters among 94: one password in about 10^9 complies, so rejection would not end.
    TPwdGenRules Gen = Generator("required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; "
                                 "required: [f]; allowed: ascii-printable; maxlength: 6",
                                 20);
    // The maximum length cuts the chosen 20 to 6, so each demand takes one place and 6! = 720
    // orders remain.
    QCOMPARE(Gen.Counter().Count(), TBigCount(720));
    Gen.Prepare();
    for (int I = 0; I < 100; ++I) {
        QString Password = Gen.Generate();
        // Sorting turns any order of the six letters into "abcdef", so one comparison shows that
        // each occurs exactly once.
        std::sort(Password.begin(), Password.end());
        QCOMPARE(Password, QStringLiteral("abcdef"));
    }
}

void tst_uRuleGenerator::RefusesImpossibleRules_data()
{
    QTest::addColumn<QString>("Text");
    QTest::addColumn<int>("ChosenLength");
    QTest::addColumn<bool>("NoSimilarChars");
    // The whole text is compared, so rewording a message, or having another check refuse the rules
    // first, fails the row.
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
    // The chosen 16 is cut to 2, and three demands without a common character cannot share two
    // places.
    QTest::newRow("more demands than characters")
        << "required: [a]; required: [b]; required: [c]; maxlength: 2" << 16 << false
        << "The required character classes of the password rules cannot all appear in a password of length 2.";
    QTest::newRow("only look-alikes allowed")
        << "allowed: [1lI0O]" << 16 << true << "The password rules leave no character to draw from.";
    // Thirteen demands would fit in 16 characters, so it is their number and not the length that
    // is refused.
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

    // Stands outside the try, so parsing and the setters must accept even impossible rules; the
    // refusal is expected from Prepare.
    TPwdGenRules Gen = Generator(Text, ChosenLength, NoSimilarChars);
    try {
        Gen.Prepare();
        // Reached only when Prepare did not throw.
        QFAIL("prepared without an error");
    } catch (const EVornakError& Error) {
        QCOMPARE(Error.Message(), Message);
    }
}

// Twelve different demands are the most the counter keeps apart, and they are all taken: only a
// thirteenth is refused.
void tst_uRuleGenerator::TakesAsManyDemandsAsItCounts()
{
    // Listed in ascending order, because the sorted password is compared with this string at the
    // end.
    const QString Letters = QStringLiteral("abcdefghijkm");
    QStringList Demands;
    for (const QChar Letter : Letters)
        Demands.append(QStringLiteral("required: [%1]").arg(Letter));
    // Ties the letters to the constant: if MaxRuleDemands changes, this list and the expected
    // factorial must change with it.
    QCOMPARE(Demands.size(), MaxRuleDemands);
    const QString Text = Demands.join(QStringLiteral("; "));
    const TRuleCounter Counter(MakeRuleSpace(ParsePasswordRules(Text), 12, false));
    // Each of the 12! orders of the twelve letters.
    QCOMPARE(Counter.Count(), TBigCount(std::uint64_t(479001600)));
    // Counting alone does not show that a password can be made at this limit, so one is generated
    // too.
    TPwdGenRules Gen = Generator(Text, 12);
    Gen.Prepare();
    QString Password = Gen.Generate();
    std::sort(Password.begin(), Password.end());
    QCOMPARE(Password, Letters);
}

// Supplies a main without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_uRuleGenerator)
#include "tst_uRuleGenerator.moc"
