// SPDX-License-Identifier: GPL-3.0-or-later
// Schoolbook arithmetic on 32-bit limbs: counting needs only sums, differences and small factors.
#include "generator/uBigCount.h"

#include "generator/uRandom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

TBigCount::TBigCount(std::uint64_t Value)
{
    for (; Value != 0; Value >>= 32)
        FLimbs.push_back(std::uint32_t(Value));
    Trim();
}

void TBigCount::Trim()
{
    while (!FLimbs.empty() && FLimbs.back() == 0)
        FLimbs.pop_back();
    FTopLimb = FLimbs.empty() ? 0 : FLimbs.back();
}

TBigCount& TBigCount::operator+=(const TBigCount& Other)
{
    // Grown to the exact size: the doubling of a plain resize would make a table of counts take
    // twice the memory its numbers need.
    const std::size_t Size = std::max(FLimbs.size(), Other.FLimbs.size()) + 1;
    FLimbs.reserve(Size);
    FLimbs.resize(Size, 0);
    std::uint64_t Carry = 0;
    for (std::size_t I = 0; I < FLimbs.size(); ++I) {
        const std::uint64_t Sum = Carry + FLimbs[I] + (I < Other.FLimbs.size() ? Other.FLimbs[I] : 0);
        FLimbs[I] = std::uint32_t(Sum);
        Carry = Sum >> 32;
    }
    Trim();
    return *this;
}

TBigCount& TBigCount::operator-=(const TBigCount& Other)
{
    std::int64_t Borrow = 0;
    for (std::size_t I = 0; I < FLimbs.size(); ++I) {
        std::int64_t Difference = std::int64_t(FLimbs[I]) - Borrow - (I < Other.FLimbs.size() ? Other.FLimbs[I] : 0);
        Borrow = Difference < 0 ? 1 : 0;
        FLimbs[I] = std::uint32_t(Difference + (Borrow << 32));
    }
    Trim();
    return *this;
}

TBigCount& TBigCount::operator*=(std::uint32_t Factor)
{
    std::uint64_t Carry = 0;
    for (std::uint32_t& Limb : FLimbs) {
        const std::uint64_t Product = std::uint64_t(Limb) * Factor + Carry;
        Limb = std::uint32_t(Product);
        Carry = Product >> 32;
    }
    if (Carry != 0) {
        FLimbs.reserve(FLimbs.size() + 1);
        FLimbs.push_back(std::uint32_t(Carry));
    }
    Trim();
    return *this;
}

int TBigCount::Compare(const TBigCount& Other) const
{
    if (FLimbs.size() != Other.FLimbs.size())
        return FLimbs.size() < Other.FLimbs.size() ? -1 : 1;
    for (std::size_t I = FLimbs.size(); I-- > 0;) {
        if (FLimbs[I] != Other.FLimbs[I])
            return FLimbs[I] < Other.FLimbs[I] ? -1 : 1;
    }
    return 0;
}

std::size_t TBigCount::BitLength() const
{
    if (FLimbs.empty())
        return 0;
    return 32 * (FLimbs.size() - 1) + std::size_t(std::bit_width(FTopLimb));
}

double TBigCount::Log2() const
{
    if (FLimbs.empty())
        return -std::numeric_limits<double>::infinity();
    // The top 64 bits carry more precision than a double holds; the rest only shifts.
    const std::size_t Bits = BitLength();
    const std::size_t Shift = Bits > 64 ? Bits - 64 : 0;
    std::uint64_t Top = 0;
    for (std::size_t Bit = Bits; Bit-- > Shift;)
        Top = (Top << 1) | ((FLimbs[Bit / 32] >> (Bit % 32)) & 1u);
    return std::log2(double(Top)) + double(Shift);
}

TBigCount TBigCount::RandomBelow(const TBigCount& Bound)
{
    // Uniform bits of the bound's length, drawn again while the value is not below the bound:
    // every accepted value is equally likely, and a draw is accepted at least half the time.
    const std::size_t Bits = Bound.BitLength();
    const std::size_t Limbs = (Bits + 31) / 32;
    const std::uint32_t TopMask = Bits % 32 == 0 ? 0xFFFFFFFFu : (1u << (Bits % 32)) - 1u;
    std::vector<std::uint32_t> Halves(2 * Limbs);
    TBigCount Value;
    do {
        RandomIndices(65536, Halves);
        Value.FLimbs.assign(Limbs, 0);
        for (std::size_t I = 0; I < Limbs; ++I)
            Value.FLimbs[I] = (Halves[2 * I] << 16) | Halves[2 * I + 1];
        Value.FLimbs.back() &= TopMask;
        Value.Trim();
    } while (Value >= Bound);
    return Value;
}

TBigCount TBigCount::Power(std::uint32_t Base, std::int32_t Exponent)
{
    if (Base < 2)
        return Exponent == 0 || Base == 1 ? TBigCount(1) : TBigCount();
    // Multiplied by the largest power of Base that fits a factor: a few times fewer passes.
    std::uint32_t Chunk = Base;
    std::int32_t ChunkExponent = 1;
    while (std::uint64_t(Chunk) * Base <= std::numeric_limits<std::uint32_t>::max()) {
        Chunk *= Base;
        ++ChunkExponent;
    }
    TBigCount Result(1);
    for (; Exponent >= ChunkExponent; Exponent -= ChunkExponent)
        Result *= Chunk;
    for (; Exponent > 0; --Exponent)
        Result *= Base;
    return Result;
}

void TLazyRandomBelow::Draw(const TBigCount& Bound)
{
    const std::size_t Bits = Bound.BitLength();
    FDigitCount = (Bits + 31) / 32;
    FTopMask = Bits % 32 == 0 ? 0xFFFFFFFFu : (1u << (Bits % 32)) - 1u;
    // Uniform bits of the bound's length, drawn again while the value is not below the bound.
    do
        FDrawn.clear();
    while (!IsBelow(Bound));
}

bool TLazyRandomBelow::IsBelow(const TBigCount& Value)
{
    if (Value.FLimbs.size() > FDigitCount)
        return true;
    for (std::size_t Index = FDigitCount; Index-- > 0;) {
        const std::uint32_t Mine = Digit(Index);
        const std::uint32_t Theirs = Index + 1 == Value.FLimbs.size() ? Value.FTopLimb
                                     : Index < Value.FLimbs.size()    ? Value.FLimbs[Index]
                                                                      : 0;
        if (Mine != Theirs)
            return Mine < Theirs;
    }
    return false;
}

std::uint32_t TLazyRandomBelow::Digit(std::size_t Index)
{
    const std::size_t FromTop = FDigitCount - 1 - Index;
    while (FDrawn.size() <= FromTop) {
        std::uint32_t Halves[2];
        RandomIndices(65536, Halves);
        FDrawn.push_back((Halves[0] << 16 | Halves[1]) & (FDrawn.empty() ? FTopMask : 0xFFFFFFFFu));
    }
    return FDrawn[FromTop];
}
