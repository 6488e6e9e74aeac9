// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords that hold every kind of a character set at least once: their exact number and their
// entropy, counted by the rules counter with one demand per kind, and a draw uniform among them.
#pragma once

#include "generator/uRandom.h"
#include "generator/uRuleGenerator.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// A password is a sequence of entries of the set (a character occurring k times in its kind is k
// entries), and every sequence that holds an entry of each kind is equally likely: so the
// distribution is the plain draw's, restricted to the passwords that qualify.
//
// Drawing: a kind that a password would often lack is planted, one entry of it at a place of its
// own, uniform; every other place is drawn from the whole set. A sequence s then comes out with
// odds proportional to the product of n_k(s), the number of entries of each planted kind k it
// holds (any one of them may be the planted one), so s is kept with probability 1 / that product
// and when it holds every other kind too: what is kept is uniform. Each kind is planted or left
// to the draw, whichever keeps more of the tries, so that a try is kept often whatever the length
// and the sizes of the kinds.
class TEveryClassDraw
{
public:
    // Kinds: the characters of each kind, each as often as the set holds it (see
    // TPwdGenCharacters::Kinds). Length: how many characters must hold every kind.
    TEveryClassDraw(const QStringList& Kinds, std::int32_t Length);

    std::int32_t Length() const { return FLength; }
    // False when no password qualifies: a kind is empty or there are more kinds than characters.
    bool Possible() const { return FCounter.has_value(); }
    // The number of entry sequences that qualify; zero when none does.
    TBigCount Count() const;
    // Length characters drawn uniformly among the qualifying entry sequences; empty when none
    // qualifies.
    QString Draw() const;
    // The entropy of one drawn password in bits, exact: log2 of the count, less what the equal
    // entries of one character hide.
    double Bits() const;
    // How many kinds are planted.
    int PlantedKinds() const { return int(FPlanted.size()); }

private:
    // One try at the entries of a password; false when it is not kept.
    bool Try(std::vector<std::uint32_t>& Indices) const;
    // The expected bits that the entries of one drawn character hide (log2 of how often it occurs).
    double HiddenBitsPerCharacter() const;

    std::int32_t FLength;
    int FKinds;
    // Per entry: its code point and its kind; the entries of a kind lie together.
    QList<uint> FEntries;
    std::vector<std::uint32_t> FKindOf;
    std::optional<TRuleCounter> FCounter;
    TRandomIndexDraw FIndex;
    // The planted kinds: where their entries begin, and a draw among them.
    struct TPlanted
    {
        std::uint32_t Kind;
        std::uint32_t First;
        TRandomIndexDraw Entry;
    };
    std::vector<TPlanted> FPlanted;
};
