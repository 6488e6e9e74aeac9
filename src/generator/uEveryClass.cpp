// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind at least once: counted and drawn by the rules counter, one demand per kind.
#include "generator/uEveryClass.h"

#include "base/uTextUtils.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Per entry: the demand of its kind, with the demand of kind Gone left out (kinds above it move
// down one); Gone below 0 keeps every demand.
std::vector<std::uint32_t> Signatures(const std::vector<std::uint32_t>& KindOf, int Gone = -1)
{
    std::vector<std::uint32_t> Result;
    Result.reserve(KindOf.size());
    for (const std::uint32_t Kind : KindOf) {
        if (int(Kind) == Gone)
            Result.push_back(0);
        else
            Result.push_back(1u << (Gone >= 0 && int(Kind) > Gone ? Kind - 1 : Kind));
    }
    return Result;
}

// Rejection tries 2^Miss times on average, Length draws each; ranking takes about as many steps as
// there are entries at every position, each over the digits of the count. Rejection while it
// takes a handful of tries or is the cheaper one.
bool RanksFaster(const TBigCount& Count, std::size_t Entries, std::int32_t Length)
{
    const double MissBits = double(Length) * std::log2(double(Entries)) - Count.Log2();
    const double RankBits = std::log2(double(Entries) * (double(Count.BitLength()) / 32.0 + 1.0));
    return MissBits > std::max(4.0, RankBits);
}

} // namespace

TEveryClassDraw::TEveryClassDraw(const QStringList& Kinds, std::int32_t Length)
    : FLength(std::max<std::int32_t>(Length, 0)), FKinds(int(Kinds.size())), FIndex(0)
{
    for (qsizetype Kind = 0; Kind < Kinds.size(); ++Kind) {
        const QList<uint> CodePoints = Kinds[Kind].toUcs4();
        FEntries.append(CodePoints);
        FKindOf.insert(FKindOf.end(), std::size_t(CodePoints.size()), std::uint32_t(Kind));
    }
    const bool EveryKindHolds =
        std::none_of(Kinds.begin(), Kinds.end(), [](const QString& Kind) { return Kind.isEmpty(); });
    if (FKinds == 0 || !EveryKindHolds || FLength < FKinds || FKinds > MaxRuleDemands)
        return;
    FCounter.emplace(Signatures(FKindOf), FKinds, FLength, FLength);
    FIndex = TRandomIndexDraw(std::uint32_t(FEntries.size()));
    // The counter numbers passwords of at most MaxRuleNumber characters; longer ones are rejected.
    FRanked = FLength <= MaxRuleNumber && RanksFaster(FCounter->Count(), FEntries.size(), FLength);
}

TBigCount TEveryClassDraw::Count() const
{
    return FCounter ? FCounter->Count() : TBigCount();
}

QString TEveryClassDraw::Draw() const
{
    if (!FCounter)
        return {};
    std::vector<std::uint32_t> Indices;
    if (FRanked) {
        Indices = FCounter->UnrankIndices(TBigCount::RandomBelow(FCounter->Count()));
    } else {
        // Every entry sequence is equally likely, so the first one that qualifies is uniform
        // among those that do.
        Indices.resize(std::size_t(FLength));
        do
            FIndex.Fill(Indices);
        while (!FCounter->Complies(Indices));
    }
    // Room for a surrogate pair each; what a narrower password leaves is cut off.
    QString Password(qsizetype(Indices.size()) * 2, Qt::Uninitialized);
    QChar* Out = Password.data();
    for (const std::uint32_t Index : Indices)
        Out = WriteCodePoint(Out, FEntries[Index]);
    Password.truncate(Out - Password.constData());
    return Password;
}

double TEveryClassDraw::Bits() const
{
    if (!FCounter)
        return 0.0;
    return FCounter->Count().Log2() - double(FLength) * HiddenBitsPerCharacter();
}

double TEveryClassDraw::HiddenBitsPerCharacter() const
{
    QHash<uint, int> Occurrences;
    for (const uint CodePoint : FEntries)
        ++Occurrences[CodePoint];
    if (std::all_of(Occurrences.cbegin(), Occurrences.cend(), [](int Count) { return Count == 1; }))
        return 0.0;
    // The positions are alike, so take the first: it is of kind k with the share of the
    // qualifying sequences that begin with one of k's entries (the rest then holds every other
    // kind), and within its kind every entry is equally likely.
    double Hidden = 0.0;
    for (int Kind = 0; Kind < FKinds; ++Kind) {
        double KindEntries = 0.0;
        double KindHidden = 0.0;
        for (qsizetype Entry = 0; Entry < FEntries.size(); ++Entry) {
            if (int(FKindOf[std::size_t(Entry)]) != Kind)
                continue;
            KindEntries += 1.0;
            KindHidden += std::log2(double(Occurrences[FEntries[Entry]]));
        }
        if (KindHidden == 0.0)
            continue;
        const TRuleCounter Rest(Signatures(FKindOf, Kind), FKinds - 1, FLength - 1, FLength - 1);
        const double Share = std::exp2((Rest.Count() * std::uint32_t(KindEntries)).Log2() - FCounter->Count().Log2());
        Hidden += Share * KindHidden / KindEntries;
    }
    return Hidden;
}
