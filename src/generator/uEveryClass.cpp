// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind at least once: counted by the rules counter, one demand per kind, and drawn by
// planting the kinds a password would often lack.
#include "generator/uEveryClass.h"

#include "base/uTextUtils.h"
#include "generator/uRandom.h"

#include <QHash>
#include <algorithm>
#include <array>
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
    // Whichever keeps more of the tries, with the places drawn from the whole set taken as if
    // every kind were planted: a planted kind held n times keeps 1 / n of them, on average
    // (1 - (1 - p)^(F + 1)) / ((F + 1) p) for a share p of the set and F such places; a kind left
    // to the draw keeps those that hold it, 1 - (1 - p)^F.
    const double Free = double(FLength - FKinds);
    std::uint32_t First = 0;
    for (int Kind = 0; Kind < FKinds; ++Kind) {
        const std::uint32_t Size = std::uint32_t(Kinds[Kind].toUcs4().size());
        const double Share = double(Size) / double(FEntries.size());
        const double Planted = (1.0 - std::pow(1.0 - Share, Free + 1.0)) / ((Free + 1.0) * Share);
        const double Drawn = 1.0 - std::pow(1.0 - Share, Free);
        if (Planted > Drawn)
            FPlanted.push_back({std::uint32_t(Kind), First, TRandomIndexDraw(Size)});
        First += Size;
    }
}

TBigCount TEveryClassDraw::Count() const
{
    return FCounter ? FCounter->Count() : TBigCount();
}

QString TEveryClassDraw::Draw() const
{
    if (!FCounter)
        return {};
    std::vector<std::uint32_t> Indices(static_cast<std::size_t>(FLength));
    // A try that is not kept is simply made again: what is kept is uniform (see the class).
    while (!Try(Indices))
        continue;
    // Room for a surrogate pair each; what a narrower password leaves is cut off.
    QString Password(qsizetype(Indices.size()) * 2, Qt::Uninitialized);
    QChar* Out = Password.data();
    for (const std::uint32_t Index : Indices)
        Out = WriteCodePoint(Out, FEntries[Index]);
    Password.truncate(Out - Password.constData());
    return Password;
}

bool TEveryClassDraw::Try(std::vector<std::uint32_t>& Indices) const
{
    FIndex.Fill(Indices);
    // The planted kinds at distinct places, uniform among all such choices.
    std::array<std::int32_t, MaxRuleDemands> Places;
    for (std::size_t Planted = 0; Planted < FPlanted.size(); ++Planted) {
        do
            Places[Planted] = RandomBetween(0, FLength - 1);
        while (std::find(Places.begin(), Places.begin() + std::ptrdiff_t(Planted), Places[Planted]) !=
               Places.begin() + std::ptrdiff_t(Planted));
        std::uint32_t Entry = 0;
        FPlanted[Planted].Entry.Fill(std::span(&Entry, 1));
        Indices[std::size_t(Places[Planted])] = FPlanted[Planted].First + Entry;
    }
    std::array<std::int32_t, MaxRuleDemands> Held{};
    for (const std::uint32_t Index : Indices)
        ++Held[FKindOf[Index]];
    if (std::find(Held.begin(), Held.begin() + FKinds, 0) != Held.begin() + FKinds)
        return false;
    // Kept with probability 1 / n for each planted kind held n times.
    return std::all_of(FPlanted.begin(), FPlanted.end(),
                       [&](const TPlanted& Planted) { return RandomBetween(0, Held[Planted.Kind] - 1) == 0; });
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
