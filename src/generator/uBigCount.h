// SPDX-License-Identifier: GPL-3.0-or-later
// An exact non-negative integer of any size, for counting passwords: the number of passwords that
// satisfy a rule outgrows every machine integer after a dozen characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TBigCount
{
public:
    TBigCount() = default;
    explicit TBigCount(std::uint64_t Value);

    bool IsZero() const { return FLimbs.empty(); }
    TBigCount& operator+=(const TBigCount& Other);
    // Requires Other <= *this: counts never go below zero.
    TBigCount& operator-=(const TBigCount& Other);
    TBigCount& operator*=(std::uint32_t Factor);
    friend TBigCount operator+(TBigCount A, const TBigCount& B) { return A += B; }
    friend TBigCount operator-(TBigCount A, const TBigCount& B) { return A -= B; }
    friend TBigCount operator*(TBigCount A, std::uint32_t Factor) { return A *= Factor; }

    bool operator==(const TBigCount& Other) const { return FLimbs == Other.FLimbs; }
    bool operator<(const TBigCount& Other) const { return Compare(Other) < 0; }
    bool operator>=(const TBigCount& Other) const { return Compare(Other) >= 0; }

    // log2 of the value, rounded once from the exact value; minus infinity for zero.
    double Log2() const;
    std::size_t BitLength() const;

    // Uniform in [0, Bound) from the random source; Bound must not be zero.
    static TBigCount RandomBelow(const TBigCount& Bound);
    // Base to the power Exponent (Exponent >= 0).
    static TBigCount Power(std::uint32_t Base, std::int32_t Exponent);

private:
    friend class TLazyRandomBelow;
    // Negative, zero or positive as *this is below, equal to or above Other.
    int Compare(const TBigCount& Other) const;
    void Trim();

    // Least significant first, without leading zero limbs, so equal values compare equal.
    std::vector<std::uint32_t> FLimbs;
    // The last limb (0 for zero), kept beside the vector: a comparison that the leading digit
    // decides then reads no limb memory, which matters for tables too big for the caches.
    std::uint32_t FTopLimb = 0;
};

// A uniform integer below a bound whose digits are drawn from the most significant down, only as
// far as comparisons need them: comparing it with counts of about its size costs one digit
// almost always, where drawing it whole would cost the bound's length. Exact and uniform all the
// same, since every digit it is compared by is drawn uniformly and kept.
class TLazyRandomBelow
{
public:
    // Draws afresh below Bound, which must not be zero.
    void Draw(const TBigCount& Bound);
    bool IsBelow(const TBigCount& Value);

private:
    std::uint32_t Digit(std::size_t Index);

    std::size_t FDigitCount = 0;
    std::uint32_t FTopMask = 0;
    // Drawn so far, the most significant first.
    std::vector<std::uint32_t> FDrawn;
};
