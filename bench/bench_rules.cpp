// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords under a strict site rule: a batch of 1000 by each way of drawing, and the exact count
// that the strength figure needs on every change of the rule or the length.
#include "generator/uRuleGenerator.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Batch = 1000;

// Four required classes, a run limit of 2 and a length range (a bank's rule from the database).
const QString StrictRule = QStringLiteral("minlength: 10; maxlength: 20; max-consecutive: 2; required: lower; "
                                          "required: upper; required: digit; required: [!#$%@^_];");

TPwdGenRules StrictGenerator(int Length, TRuleSampling Sampling)
{
    TPwdGenRules Gen;
    Gen.SetRules(ParsePasswordRules(StrictRule));
    Gen.SetPasswordLength(Length);
    Gen.SetSampling(Sampling);
    return Gen;
}

void BM_StrictRuleBatch(benchmark::State& State)
{
    TPwdGenRules Gen = StrictGenerator(int(State.range(0)), TRuleSampling(State.range(1)));
    for (auto _ : State) {
        Gen.Prepare();
        for (int I = 0; I < Batch; ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
}
// Lengths 10 and 20; automatic, rejection, ranked.
BENCHMARK(BM_StrictRuleBatch)
    ->ArgsProduct({{10, 20}, {rsAutomatic, rsRejection, rsRanked}})
    ->Unit(benchmark::kMillisecond);

// Six given characters in six: rejection would need about 10^9 draws per password.
void BM_RareComplianceBatch(benchmark::State& State)
{
    TPwdGenRules Gen;
    Gen.SetRules(ParsePasswordRules("required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; "
                                    "required: [f]; allowed: ascii-printable; maxlength: 6"));
    Gen.SetPasswordLength(6);
    for (auto _ : State) {
        Gen.Prepare();
        for (int I = 0; I < Batch; ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
}
BENCHMARK(BM_RareComplianceBatch)->Unit(benchmark::kMillisecond);

// The count at the window's longest length: what the strength figure costs per keystroke.
void BM_StrictRuleCount(benchmark::State& State)
{
    const TPasswordRules Rules = ParsePasswordRules(
        "max-consecutive: 2; required: lower; required: upper; required: digit; required: [!#$%@^_];");
    for (auto _ : State)
        benchmark::DoNotOptimize(TRuleCounter(MakeRuleSpace(Rules, int(State.range(0)), false)).Count());
}
BENCHMARK(BM_StrictRuleCount)->Arg(20)->Arg(1000)->Unit(benchmark::kMillisecond);

// The hard rules at long lengths: no character twice in a row, twelve required classes, a length
// the rule itself forces, the strict bank rule, digits in runs of at most two (where the run
// lengths themselves are drawn), and twelve single required characters (ranked up to about 150
// characters, where too few random passwords hold all twelve). Arguments: the rule, the length,
// the count.
const QString LongRules[] = {
    QStringLiteral("max-consecutive: 1"),
    QStringLiteral("required: lower; required: upper; required: digit; required: [!#$]; required: [%&(]; "
                   "required: [)*+]; required: [-,.]; required: [/:;]; required: [<=>]; required: [?@^]; "
                   "required: [_{|]; required: [}~]"),
    QStringLiteral("minlength: 10000; maxlength: 10000; max-consecutive: 1"),
    QStringLiteral("max-consecutive: 2; required: lower; required: upper; required: digit; required: [!#$%@^_]"),
    QStringLiteral("allowed: digit; max-consecutive: 2"),
    QStringLiteral("required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
                   "required: [g]; required: [h]; required: [i]; required: [j]; required: [k]; required: [m]; "
                   "allowed: ascii-printable"),
};

// Counting, choosing how to draw and drawing: what one run of the batch or the window pays.
void BM_LongRuleBatch(benchmark::State& State)
{
    const TPasswordRules Rules = ParsePasswordRules(LongRules[State.range(0)]);
    for (auto _ : State) {
        TPwdGenRules Gen;
        Gen.SetRules(Rules);
        Gen.SetPasswordLength(int(State.range(1)));
        Gen.Prepare();
        for (std::int64_t I = 0; I < State.range(2); ++I)
            benchmark::DoNotOptimize(Gen.Generate());
    }
}
BENCHMARK(BM_LongRuleBatch)
    ->ArgsProduct({{0, 1, 3, 4}, {1000, 10000}, {Batch}})
    ->Args({2, 1, Batch})
    ->Args({5, 100, Batch})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
