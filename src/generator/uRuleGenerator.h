// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords under password rules: what a rule leaves to draw from at one length, the exact number
// of passwords that comply, and a generator that draws uniformly among exactly those.
#pragma once

#include "generator/uBigCount.h"
#include "generator/uPasswordGenerator.h"
#include "generator/uPasswordRules.h"
#include "generator/uRandom.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

// What a rule leaves to draw from at one length.
struct TRuleSpace
{
    // Every character a password may hold, each once, in ascending order.
    QString Pool;
    // The required sets within the pool, none holding another: a demand that holds another is
    // met whenever the smaller one is.
    QList<TCharSet> Demands;
    std::int32_t Length = 0;
    // The longest run of one character; Length when the rule sets no smaller limit.
    std::int32_t MaxConsecutive = 0;
};

// More different demands would make counting (which visits every subset of them) too slow.
inline constexpr int MaxRuleDemands = 12;

// The chosen length clamped into the rule's bounds, and the pool: "No similar characters" removes
// the look-alikes, except from a required set that would lose all its characters. Throws
// EVornakError, saying why, when the rules leave nothing to draw from or no length to use.
TRuleSpace MakeRuleSpace(const TPasswordRules& Rules, std::int32_t ChosenLength, bool NoSimilarChars);

// Counts the passwords of a space that meet every demand and the run limit, and numbers them.
//
// Counting is inclusion and exclusion over the demands: the passwords that miss every demand of a
// subset T are the passwords over the pool without T's characters, so the count is the sum over
// all T of (-1)^|T| times the number of passwords over an alphabet of that size with no run
// longer than the limit. That number depends on the alphabet's size only, and a recurrence over
// the length gives it, once per size, keeping only the last limit + 1 steps. Every step is exact
// integer arithmetic. Numbering the passwords (Unrank) needs how many ways a password can go on
// after a run of each length at every position: those tables are made on its first use only.
class TRuleCounter
{
public:
    // Throws EVornakError when no password complies: the demands cannot all fit in the length.
    explicit TRuleCounter(TRuleSpace Space);
    // The same count over a pool known only by what each entry meets (bit d of Signatures[i] when
    // entry i meets demand d; entries may stand for equal characters). Space().Pool stays empty,
    // so such a counter counts but does not Unrank.
    TRuleCounter(std::vector<std::uint32_t> Signatures, int Demands, std::int32_t Length, std::int32_t MaxConsecutive);

    const TRuleSpace& Space() const { return FSpace; }
    const TBigCount& Count() const { return FCount; }
    // The passwords over the pool with no run over the limit, met demands or not.
    const TBigCount& RunLimitedCount() const { return FRunLimitedCount; }
    // The password at Rank (below Count()) in a fixed order of all compliant passwords: a uniform
    // rank gives a uniform password.
    QString Unrank(TBigCount Rank) const;
    // True when the password, given as indices into the pool, meets every demand and the run limit.
    bool Complies(const std::vector<std::uint32_t>& Indices) const;

private:
    TRuleCounter(TRuleSpace Space, int Demands, std::vector<std::uint32_t> Signatures);

    // For one alphabet size m: Continue[t] counts the ways a password goes on for t characters
    // after a run of length 1; Sums[t] is Continue[0] + ... + Continue[t].
    struct TRunCounts
    {
        std::vector<TBigCount> Continue;
        std::vector<TBigCount> Sums;
    };
    // Made on first use, for the alphabet sizes that some subset of demands leaves.
    const TRunCounts& RunCounts(int Size) const;
    // Passwords of Remaining characters over Size characters with no run over the limit.
    TBigCount Fresh(int Size, std::int32_t Remaining) const;
    // The ways to go on for Remaining characters after a run of Run, the run's character among Size.
    TBigCount After(int Size, std::int32_t Run, std::int32_t Remaining) const;
    // The compliant ways to end a password: Met are the demands met so far, the last character
    // meets the demands in Signature and ends a run of Run, Remaining characters are to come.
    // Remembered, within a budget, since the same states recur from one password to the next.
    const TBigCount& Completions(std::uint32_t Met, std::uint32_t Signature, std::int32_t Run,
                                 std::int32_t Remaining) const;
    TBigCount CountCompletions(std::uint32_t Met, std::uint32_t Signature, std::int32_t Run,
                               std::int32_t Remaining) const;

    TRuleSpace FSpace;
    std::uint32_t FAllDemands = 0;
    // Per pool character: the demands it meets.
    std::vector<std::uint32_t> FSignatures;
    // Pool characters grouped by signature, each group's in ascending order.
    struct TGroup
    {
        std::uint32_t Signature = 0;
        std::vector<std::uint32_t> Members;
    };
    std::vector<TGroup> FGroups;
    // Per subset of demands: how many pool characters meet none of them.
    std::vector<int> FAvoiding;
    // Per alphabet size, for the sizes that some subset leaves.
    mutable std::vector<std::optional<TRunCounts>> FRunCounts;
    TBigCount FCount;
    TBigCount FRunLimitedCount;
    mutable std::unordered_map<std::uint64_t, TBigCount> FCompletions;
    mutable std::size_t FCompletionBits = 0;
    // The last one worked out beyond the budget.
    mutable TBigCount FUncached;
};

// Draws sequences of indices into an alphabet, uniformly among all of one length with no run
// longer than a limit: the run lengths one after another, each with the exact share of the
// sequences that begin with it (counted by the same recurrence as TRuleCounter's), then the first
// character uniformly and every next one uniformly among the others.
class TRunDraw
{
public:
    // Size >= 2 when Limit < Length; Limit >= 1.
    TRunDraw(std::uint32_t Size, std::int32_t Limit, std::int32_t Length);
    void Draw(std::span<std::uint32_t> Indices) const;

private:
    // Set up once for the rule: every character, and the others after a run's character.
    TRandomIndexDraw FAll;
    TRandomIndexDraw FOthers;
    std::int32_t FLimit;
    // With a limit of 1 or one at least the length, no run length is left to choose.
    bool FChoosesRuns;
    // Sums[m] = h(0) + ... + h(m), where h(m) counts the ways to go on for m characters right
    // after a run ends; a run of j starting with R characters to go has the share h(R - j).
    std::vector<TBigCount> FSums;
};

// How the generator draws: whole passwords, rejected until one complies, or a uniform rank. Both
// are uniform over the compliant passwords. Rejection draws characters independently when that
// is accepted often enough, else whole passwords without a run over the limit; automatic rejects
// while that takes a handful of draws. The choice is made once per rule and length.
enum TRuleSampling
{
    rsAutomatic,
    rsRejection,
    rsRanked
};

// Draws passwords that comply with the rules, uniformly among all that do. The class switches,
// custom characters, digit weighting and format template of the character generator do not apply.
class TPwdGenRules : public TPwdGen
{
public:
    const TPasswordRules& Rules() const { return FRules; }
    void SetRules(const TPasswordRules& Value);
    std::int32_t PasswordLength() const { return FPasswordLength; }
    void SetPasswordLength(std::int32_t Value);
    bool NoSimilarChars() const { return FNoSimilarChars; }
    void SetNoSimilarChars(bool Value);
    TRuleSampling Sampling() const { return FSampling; }
    void SetSampling(TRuleSampling Value);

    // Worked out on first use after a change; throws EVornakError when no password complies.
    const TRuleCounter& Counter() const;

protected:
    void DoPrepare() override;
    QString DoGenerate() override;

private:
    // How passwords are drawn, decided once per change of the rules.
    struct TDrawPlan
    {
        bool Ranked = false;
        std::optional<TRunDraw> Runs;
    };
    const TDrawPlan& Plan() const;
    QString DrawRejecting(const TRunDraw& Runs) const;
    QString DrawRanked() const;

    TPasswordRules FRules;
    std::int32_t FPasswordLength = 0;
    bool FNoSimilarChars = false;
    TRuleSampling FSampling = rsAutomatic;
    mutable std::optional<TRuleCounter> FCounter;
    mutable std::optional<TDrawPlan> FPlan;
};
