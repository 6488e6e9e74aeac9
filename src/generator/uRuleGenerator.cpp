// SPDX-License-Identifier: GPL-3.0-or-later
// The rule space, the exact count of compliant passwords and the uniform generator.
#include "generator/uRuleGenerator.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "generator/uRandom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TResourceString sRuleNoCharacters("urulegenerator.srulenocharacters",
                                  "The password rules leave no character to draw from.");
TResourceString sRuleLengthRange("urulegenerator.srulelengthrange",
                                 "The password rules ask for at least %s and at most %s characters.");
TResourceString sRuleNoLength("urulegenerator.srulenolength",
                              "The password rules allow no password longer than %s characters.");
TResourceString sRuleNoRun("urulegenerator.srulenorun",
                           "The password rules forbid every character: max-consecutive is 0.");
TResourceString sRuleOneCharacter("urulegenerator.sruleonecharacter",
                                  "With \"%s\" the only character to draw from, a password of %s characters cannot "
                                  "keep to max-consecutive %s.");
TResourceString sRuleTooManyDemands("urulegenerator.sruletoomanydemands",
                                    "The password rules require more than %s different character classes.");
TResourceString sRuleEmptyDemand("urulegenerator.sruleemptydemand",
                                 "A character class that the password rules require has no character left to draw "
                                 "from.");
TResourceString sRuleDemandsDoNotFit("urulegenerator.sruledemandsdonotfit",
                                     "The required character classes of the password rules cannot all appear in a "
                                     "password of length %s.");

// About 32 MB of remembered counts.
constexpr std::size_t MaxCachedCompletionBits = std::size_t(256) << 20;

[[noreturn]] void Fail(const TResourceString& Message, const QStringList& Arguments = {})
{
    throw EVornakError(FormatMessage(Message.Text(), Arguments));
}

// The pool, without the look-alikes when they are to go; a required set that would lose all of
// its characters keeps them, since nothing could meet it otherwise.
TCharSet MakePool(const TPasswordRules& Rules, bool NoSimilarChars)
{
    if (!NoSimilarChars)
        return Rules.Allowed;
    const TCharSet Filtered = Rules.Allowed.Without(TCharSet::Of(TPwdGenCharacters::SimilarChars));
    TCharSet Pool = Filtered;
    for (const TCharSet& Required : Rules.Required) {
        if ((Required & Filtered).IsEmpty())
            Pool = Pool | Required;
    }
    return Pool;
}

// The demands within the pool, smallest first, leaving out every one that holds another.
QList<TCharSet> MinimalDemands(const QList<TCharSet>& Required, const TCharSet& Pool)
{
    QList<TCharSet> Sets;
    for (const TCharSet& Set : Required)
        Sets.append(Set & Pool);
    std::stable_sort(Sets.begin(), Sets.end(),
                     [](const TCharSet& A, const TCharSet& B) { return A.Size() < B.Size(); });
    QList<TCharSet> Demands;
    for (const TCharSet& Set : Sets) {
        if (std::none_of(Demands.begin(), Demands.end(), [&](const TCharSet& Kept) { return Kept.IsSubsetOf(Set); }))
            Demands.append(Set);
    }
    return Demands;
}

// The next of the sums S(m) = h(0) + ... + h(m), where h(m) = (Size - 1)(S(m-1) - S(m-1-Limit))
// counts the ways to go on for m characters right after a run ends: the next character is one
// of the other Size - 1, and its run takes 1 to Limit of them. Oldest is S(m-1-Limit), or none
// before the start.
TBigCount NextRunSum(const TBigCount& Previous, const TBigCount* Oldest, std::uint32_t Size)
{
    TBigCount Next = Previous;
    if (Oldest)
        Next -= *Oldest;
    Next *= Size - 1;
    Next += Previous;
    return Next;
}

// The sequences of Length (at least 1) over Size characters with no run longer than Limit: a first
// character and its run of 1 to Limit, then h of the rest, Size (S(Length-1) - S(Length-1-Limit)).
// Only the last Limit + 1 sums are kept.
TBigCount CountRuns(std::uint32_t Size, std::int32_t Limit, std::int32_t Length)
{
    if (Limit >= Length)
        return TBigCount::Power(Size, Length);
    if (Limit == 1)
        return TBigCount::Power(Size - 1, Length - 1) * Size;
    const std::size_t Ring = std::size_t(Limit) + 1;
    std::vector<TBigCount> Sums(Ring);
    Sums[0] = TBigCount(1);
    for (std::int32_t M = 1; M < Length; ++M) {
        // S(m-1-Limit) sits where S(m) goes, so it is read first.
        const std::int32_t Oldest = M - 1 - Limit;
        TBigCount Next =
            NextRunSum(Sums[std::size_t(M - 1) % Ring], Oldest >= 0 ? &Sums[std::size_t(M) % Ring] : nullptr, Size);
        Sums[std::size_t(M) % Ring] = std::move(Next);
    }
    TBigCount Ways = Sums[std::size_t(Length - 1) % Ring];
    if (Length - 1 - Limit >= 0)
        Ways -= Sums[std::size_t(Length - 1 - Limit) % Ring];
    return Ways * Size;
}

// Sum over keys of Signs[key] * Value(key): inclusion and exclusion gathered by term first, since
// many subsets of demands leave the same number of characters and so add the same count.
template <typename TValue> TBigCount SignedSum(const std::vector<std::int32_t>& Signs, const TValue& Value)
{
    TBigCount Positive;
    TBigCount Negative;
    for (std::size_t Key = 0; Key < Signs.size(); ++Key) {
        if (Signs[Key] != 0)
            (Signs[Key] > 0 ? Positive : Negative) += Value(Key) * std::uint32_t(std::abs(Signs[Key]));
    }
    return Positive - Negative;
}

// Per pool character: the demands it meets.
std::vector<std::uint32_t> SignaturesOf(const TRuleSpace& Space)
{
    std::vector<std::uint32_t> Signatures;
    Signatures.reserve(std::size_t(Space.Pool.size()));
    for (const QChar Character : Space.Pool) {
        std::uint32_t Signature = 0;
        for (int Demand = 0; Demand < int(Space.Demands.size()); ++Demand) {
            if (Space.Demands[Demand].Contains(Character))
                Signature |= 1u << Demand;
        }
        Signatures.push_back(Signature);
    }
    return Signatures;
}

int SubsetSign(std::uint32_t Subset)
{
    return std::popcount(Subset) % 2 == 0 ? 1 : -1;
}

} // namespace

TRuleSpace MakeRuleSpace(const TPasswordRules& Rules, std::int32_t ChosenLength, bool NoSimilarChars)
{
    TRuleSpace Space;
    const TCharSet Pool = MakePool(Rules, NoSimilarChars);
    if (Pool.IsEmpty())
        Fail(sRuleNoCharacters);
    const int MinLength = Rules.MinLength.value_or(0);
    const int MaxLength = Rules.MaxLength.value_or(std::numeric_limits<int>::max());
    if (MinLength > MaxLength)
        Fail(sRuleLengthRange, {QString::number(MinLength), QString::number(MaxLength)});
    Space.Length = std::clamp(ChosenLength, MinLength, MaxLength);
    if (Space.Length < 1)
        Fail(sRuleNoLength, {QString::number(Space.Length)});
    Space.MaxConsecutive = std::min(Rules.MaxConsecutive.value_or(Space.Length), Space.Length);
    if (Space.MaxConsecutive < 1)
        Fail(sRuleNoRun);
    Space.Pool = Pool.Characters();
    if (Space.Pool.size() == 1 && Space.MaxConsecutive < Space.Length)
        Fail(sRuleOneCharacter, {Space.Pool, QString::number(Space.Length), QString::number(Space.MaxConsecutive)});
    Space.Demands = MinimalDemands(Rules.Required, Pool);
    // Smallest first: an empty demand (every character of it excluded) comes first and would
    // otherwise be reported as a length that is too short.
    if (!Space.Demands.isEmpty() && Space.Demands.front().IsEmpty())
        Fail(sRuleEmptyDemand);
    if (Space.Demands.size() > MaxRuleDemands)
        Fail(sRuleTooManyDemands, {QString::number(MaxRuleDemands)});
    return Space;
}

TRuleCounter::TRuleCounter(TRuleSpace Space) : TRuleCounter(Space, int(Space.Demands.size()), SignaturesOf(Space)) {}

TRuleCounter::TRuleCounter(std::vector<std::uint32_t> Signatures, int Demands, std::int32_t Length,
                           std::int32_t MaxConsecutive)
    : TRuleCounter(TRuleSpace{{}, {}, Length, MaxConsecutive}, Demands, std::move(Signatures))
{
}

TRuleCounter::TRuleCounter(TRuleSpace Space, int Demands, std::vector<std::uint32_t> Signatures)
    : FSpace(std::move(Space)), FAllDemands((1u << Demands) - 1u), FSignatures(std::move(Signatures))
{
    for (std::uint32_t Index = 0; Index < FSignatures.size(); ++Index) {
        const std::uint32_t Signature = FSignatures[Index];
        const auto Group = std::find_if(FGroups.begin(), FGroups.end(),
                                        [&](const TGroup& Existing) { return Existing.Signature == Signature; });
        if (Group == FGroups.end())
            FGroups.push_back({Signature, {Index}});
        else
            Group->Members.push_back(Index);
    }
    FAvoiding.resize(std::size_t(FAllDemands) + 1);
    FRunCounts.resize(FSignatures.size() + 1);
    // Per number of characters left: the signed number of subsets that leave it.
    std::vector<std::int32_t> Signs(FSignatures.size() + 1, 0);
    for (std::uint32_t Subset = 0; Subset <= FAllDemands; ++Subset) {
        const int Size = int(std::count_if(FSignatures.begin(), FSignatures.end(),
                                           [&](std::uint32_t Signature) { return (Signature & Subset) == 0; }));
        FAvoiding[Subset] = Size;
        Signs[std::size_t(Size)] += SubsetSign(Subset);
    }
    const auto Ways = [&](std::size_t Size) {
        return Size == 0 ? TBigCount() : CountRuns(std::uint32_t(Size), FSpace.MaxConsecutive, FSpace.Length);
    };
    FRunLimitedCount = Ways(Signs.size() - 1);
    FCount = SignedSum(Signs, Ways);
    if (FCount.IsZero())
        Fail(sRuleDemandsDoNotFit, {QString::number(FSpace.Length)});
}

const TRuleCounter::TRunCounts& TRuleCounter::RunCounts(int Size) const
{
    if (FRunCounts[Size])
        return *FRunCounts[Size];
    // After a run of 1, a password goes on with j more of the same character (j below the limit)
    // and then either ends or changes to one of the other Size - 1 characters, which starts a run
    // of 1 again: Continue[t] = [t < limit] + (Size - 1) * (Continue[t-1] + ... + Continue[t-limit]).
    const std::int32_t Limit = FSpace.MaxConsecutive;
    TRunCounts Counts;
    Counts.Continue.reserve(std::size_t(FSpace.Length));
    Counts.Sums.reserve(std::size_t(FSpace.Length));
    Counts.Continue.emplace_back(1);
    Counts.Sums.emplace_back(1);
    for (std::int32_t T = 1; T < FSpace.Length; ++T) {
        const std::int32_t Oldest = T - 1 - std::min(Limit - 1, T - 1);
        TBigCount Window = Counts.Sums[T - 1];
        if (Oldest > 0)
            Window -= Counts.Sums[Oldest - 1];
        TBigCount Next = Window * std::uint32_t(Size - 1);
        if (T < Limit)
            Next += TBigCount(1);
        Counts.Sums.push_back(Counts.Sums[T - 1] + Next);
        Counts.Continue.push_back(std::move(Next));
    }
    FRunCounts[Size] = std::move(Counts);
    return *FRunCounts[Size];
}

TBigCount TRuleCounter::Fresh(int Size, std::int32_t Remaining) const
{
    if (Remaining == 0)
        return TBigCount(1);
    if (Size == 0)
        return {};
    return RunCounts(Size).Continue[Remaining - 1] * std::uint32_t(Size);
}

TBigCount TRuleCounter::After(int Size, std::int32_t Run, std::int32_t Remaining) const
{
    if (Remaining == 0)
        return TBigCount(1);
    // j more of the same character (at most Limit - Run), then the end or another character.
    const TRunCounts& Counts = RunCounts(Size);
    const std::int32_t MoreSame = std::min(FSpace.MaxConsecutive - Run, Remaining - 1);
    const std::int32_t Oldest = Remaining - 1 - MoreSame;
    TBigCount Window = Counts.Sums[Remaining - 1];
    if (Oldest > 0)
        Window -= Counts.Sums[Oldest - 1];
    TBigCount Ways = Window * std::uint32_t(Size - 1);
    if (Remaining <= FSpace.MaxConsecutive - Run)
        Ways += TBigCount(1);
    return Ways;
}

const TBigCount& TRuleCounter::Completions(std::uint32_t Met, std::uint32_t Signature, std::int32_t Run,
                                           std::int32_t Remaining) const
{
    // Twelve bits each for the demand sets, fourteen each for the run and the rest of the length.
    static_assert(MaxRuleDemands <= 12 && MaxRuleNumber < (1 << 14));
    const std::uint64_t Key =
        std::uint64_t(Met) | std::uint64_t(Signature) << 12 | std::uint64_t(Run) << 24 | std::uint64_t(Remaining) << 38;
    if (const auto It = FCompletions.find(Key); It != FCompletions.end())
        return It->second;
    TBigCount Count = CountCompletions(Met, Signature, Run, Remaining);
    if (FCompletionBits > MaxCachedCompletionBits) {
        FUncached = std::move(Count);
        return FUncached;
    }
    FCompletionBits += Count.BitLength() + 64;
    return FCompletions.emplace(Key, std::move(Count)).first->second;
}

TBigCount TRuleCounter::CountCompletions(std::uint32_t Met, std::uint32_t Signature, std::int32_t Run,
                                         std::int32_t Remaining) const
{
    // Inclusion and exclusion over the demands still unmet; for a subset that excludes the last
    // character, the run it ends does not constrain what follows.
    // Keyed by twice the number of characters left, plus one where the run constrains.
    const std::uint32_t Unmet = FAllDemands & ~Met;
    std::vector<std::int32_t> Signs(2 * FRunCounts.size(), 0);
    for (std::uint32_t Subset = Unmet;; Subset = (Subset - 1) & Unmet) {
        Signs[2 * std::size_t(FAvoiding[Subset]) + ((Signature & Subset) != 0 ? 0 : 1)] += SubsetSign(Subset);
        if (Subset == 0)
            break;
    }
    return SignedSum(Signs, [&](std::size_t Key) {
        const int Size = int(Key / 2);
        return Key % 2 == 0 ? Fresh(Size, Remaining) : After(Size, Run, Remaining);
    });
}

QString TRuleCounter::Unrank(TBigCount Rank) const
{
    QString Password;
    Password.reserve(FSpace.Length);
    std::uint32_t Met = 0;
    std::int64_t Last = -1;
    std::int32_t Run = 0;
    for (std::int32_t Remaining = FSpace.Length - 1; Remaining >= 0; --Remaining) {
        // The candidates in a fixed order, each taking the block of ranks of the passwords that
        // continue with it: per group, its characters other than the last one, then the last one.
        std::int64_t Chosen = -1;
        for (const TGroup& Group : FGroups) {
            const bool HoldsLast = Last >= 0 && FSignatures[std::size_t(Last)] == Group.Signature;
            const std::uint32_t Others = std::uint32_t(Group.Members.size()) - (HoldsLast ? 1 : 0);
            const TBigCount Each = Completions(Met | Group.Signature, Group.Signature, 1, Remaining);
            const TBigCount Block = Each * Others;
            if (Rank >= Block) {
                Rank -= Block;
            } else {
                for (const std::uint32_t Member : Group.Members) {
                    if (Member == Last)
                        continue;
                    if (Rank < Each) {
                        Chosen = Member;
                        break;
                    }
                    Rank -= Each;
                }
                break;
            }
            if (HoldsLast && Run < FSpace.MaxConsecutive) {
                const TBigCount Repeat = Completions(Met | Group.Signature, Group.Signature, Run + 1, Remaining);
                if (Rank < Repeat) {
                    Chosen = Last;
                    break;
                }
                Rank -= Repeat;
            }
        }
        if (Chosen < 0)
            return {}; // a rank beyond the count
        Run = Chosen == Last ? Run + 1 : 1;
        Last = Chosen;
        Met |= FSignatures[std::size_t(Chosen)];
        Password.append(FSpace.Pool[Chosen]);
    }
    return Password;
}

bool TRuleCounter::Complies(const std::vector<std::uint32_t>& Indices) const
{
    std::uint32_t Met = 0;
    std::int32_t Run = 0;
    for (std::size_t At = 0; At < Indices.size(); ++At) {
        Run = At > 0 && Indices[At] == Indices[At - 1] ? Run + 1 : 1;
        if (Run > FSpace.MaxConsecutive)
            return false;
        Met |= FSignatures[Indices[At]];
    }
    return Met == FAllDemands;
}

TRunDraw::TRunDraw(std::uint32_t Size, std::int32_t Limit, std::int32_t Length)
    : FAll(Size), FOthers(Size == 0 ? 0 : Size - 1), FLimit(std::min(Limit, Length)),
      FChoosesRuns(Limit > 1 && Limit < Length)
{
    if (!FChoosesRuns)
        return;
    FSums.reserve(std::size_t(Length));
    FSums.emplace_back(1);
    for (std::int32_t M = 1; M < Length; ++M) {
        const std::int32_t Oldest = M - 1 - Limit;
        FSums.push_back(NextRunSum(FSums.back(), Oldest >= 0 ? &FSums[std::size_t(Oldest)] : nullptr, Size));
    }
}

void TRunDraw::Draw(std::span<std::uint32_t> Indices) const
{
    const std::int32_t Length = std::int32_t(Indices.size());
    if (FLimit == Length) {
        FAll.Fill(Indices);
        return;
    }
    std::vector<std::int32_t> Runs;
    if (!FChoosesRuns) {
        Runs.assign(std::size_t(Length), 1);
    } else {
        // With R characters to go, a run of j has the share h(R - j) of Sums[R-1] - Sums[R-1-K]
        // (K the longest run that fits): a uniform W in that range falls into [Sums[m-1], Sums[m])
        // for m = R - j. W is drawn below Sums[R-1] and again while it falls below the range.
        TLazyRandomBelow W;
        for (std::int32_t Remaining = Length; Remaining > 0;) {
            const std::int32_t Longest = std::min(FLimit, Remaining);
            const std::int32_t Below = Remaining - 1 - Longest;
            do
                W.Draw(FSums[std::size_t(Remaining - 1)]);
            while (Below >= 0 && W.IsBelow(FSums[std::size_t(Below)]));
            std::int32_t M = Remaining - 1;
            while (M > Remaining - Longest && W.IsBelow(FSums[std::size_t(M - 1)]))
                --M;
            Runs.push_back(Remaining - M);
            Remaining = M;
        }
    }
    // The first run's character from all, every next one from the others: a draw below Size - 1
    // that skips the previous character.
    std::vector<std::uint32_t> Characters(Runs.size());
    FAll.Fill(std::span(Characters).first(1));
    FOthers.Fill(std::span(Characters).subspan(1));
    std::size_t At = 0;
    for (std::size_t Run = 0; Run < Runs.size(); ++Run) {
        if (Run > 0 && Characters[Run] >= Characters[Run - 1])
            ++Characters[Run];
        std::fill_n(Indices.begin() + std::ptrdiff_t(At), Runs[Run], Characters[Run]);
        At += std::size_t(Runs[Run]);
    }
}

void TPwdGenRules::SetRules(const TPasswordRules& Value)
{
    FRules = Value;
    FCounter.reset();
    FPlan.reset();
}

void TPwdGenRules::SetPasswordLength(std::int32_t Value)
{
    FPasswordLength = Value;
    FCounter.reset();
    FPlan.reset();
}

void TPwdGenRules::SetNoSimilarChars(bool Value)
{
    FNoSimilarChars = Value;
    FCounter.reset();
    FPlan.reset();
}

void TPwdGenRules::SetSampling(TRuleSampling Value)
{
    FSampling = Value;
    FPlan.reset();
}

const TRuleCounter& TPwdGenRules::Counter() const
{
    if (!FCounter)
        FCounter.emplace(MakeRuleSpace(FRules, FPasswordLength, FNoSimilarChars));
    return *FCounter;
}

const TPwdGenRules::TDrawPlan& TPwdGenRules::Plan() const
{
    if (FPlan)
        return *FPlan;
    const TRuleCounter& Rules = Counter();
    const TRuleSpace& Space = Rules.Space();
    // Rejection needs Drawn / Count draws on average; beyond a handful, ranking is faster. Drawing
    // characters independently costs far less per character than choosing run lengths, so it is
    // used whenever it is accepted often enough.
    const double Bits = Rules.Count().Log2();
    const bool Independent = Bits - Space.Length * std::log2(double(Space.Pool.size())) >= -4.0;
    const bool RunLimited = Bits - Rules.RunLimitedCount().Log2() >= -4.0;
    TDrawPlan Plan;
    Plan.Ranked = FSampling == rsRanked || (FSampling == rsAutomatic && !Independent && !RunLimited);
    if (!Plan.Ranked) {
        const std::uint32_t Size = std::uint32_t(Space.Pool.size());
        Plan.Runs.emplace(Size, Independent ? Space.Length : Space.MaxConsecutive, Space.Length);
    }
    return FPlan.emplace(std::move(Plan));
}

void TPwdGenRules::DoPrepare()
{
    Plan();
}

QString TPwdGenRules::DoGenerate()
{
    const TDrawPlan& Drawing = Plan();
    return Drawing.Ranked ? DrawRanked() : DrawRejecting(*Drawing.Runs);
}

QString TPwdGenRules::DrawRejecting(const TRunDraw& Runs) const
{
    // Every password over the pool without a run over the limit is equally likely, so the first
    // one that meets the demands is uniform among the compliant ones.
    const TRuleCounter& Rules = Counter();
    const QString& Pool = Rules.Space().Pool;
    std::vector<std::uint32_t> Indices(std::size_t(Rules.Space().Length));
    do
        Runs.Draw(Indices);
    while (!Rules.Complies(Indices));
    QString Password(qsizetype(Indices.size()), Qt::Uninitialized);
    std::transform(Indices.begin(), Indices.end(), Password.begin(), [&](std::uint32_t Index) { return Pool[Index]; });
    return Password;
}

QString TPwdGenRules::DrawRanked() const
{
    return Counter().Unrank(TBigCount::RandomBelow(Counter().Count()));
}
