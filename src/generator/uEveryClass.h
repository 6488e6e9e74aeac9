// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords that hold every kind of a character set at least once: their exact number, their
// entropy and a draw uniform among them, counted by the rules counter with one demand per kind.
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
    // True when passwords are drawn by rank rather than by rejecting plain draws.
    bool Ranked() const { return FRanked; }

private:
    // The expected bits that the entries of one drawn character hide (log2 of how often it occurs).
    double HiddenBitsPerCharacter() const;

    std::int32_t FLength;
    int FKinds;
    // Per entry: its code point and its kind.
    QList<uint> FEntries;
    std::vector<std::uint32_t> FKindOf;
    std::optional<TRuleCounter> FCounter;
    TRandomIndexDraw FIndex;
    // Drawn by rank when plain draws would qualify too rarely to be the cheaper way.
    bool FRanked = false;
};
