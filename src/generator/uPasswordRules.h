// SPDX-License-Identifier: GPL-3.0-or-later
// The password rules language that websites publish ("minlength: 8; required: upper; ..."): the
// character sets it speaks of and a strict parser that names the place of every mistake.
#pragma once

#include <QList>
#include <QString>
#include <bitset>
#include <optional>

// A set of printable ASCII characters (space to tilde), the only characters rules speak of.
class TCharSet
{
public:
    TCharSet() = default;
    // The printable ASCII characters of Characters; others are left out.
    static TCharSet Of(QStringView Characters);
    static TCharSet Range(char16_t First, char16_t Last);

    bool Contains(QChar Character) const;
    void Add(QChar Character);
    bool IsEmpty() const { return FBits.none(); }
    int Size() const { return int(FBits.count()); }
    // The characters in ascending order.
    QString Characters() const;

    TCharSet operator|(const TCharSet& Other) const { return TCharSet(FBits | Other.FBits); }
    TCharSet operator&(const TCharSet& Other) const { return TCharSet(FBits & Other.FBits); }
    TCharSet Without(const TCharSet& Other) const { return TCharSet(FBits & ~Other.FBits); }
    bool IsSubsetOf(const TCharSet& Other) const { return (FBits & ~Other.FBits).none(); }
    bool operator==(const TCharSet& Other) const = default;

private:
    explicit TCharSet(const std::bitset<128>& Bits) : FBits(Bits) {}
    std::bitset<128> FBits;
};

// What a rule text says.
struct TPasswordRules
{
    // Each entry is one demand: a password holds at least one of its characters.
    QList<TCharSet> Required;
    // Every character a password may hold: the allowed and required classes together, or every
    // printable character but space when the text names neither.
    TCharSet Allowed;
    std::optional<int> MinLength;
    std::optional<int> MaxLength;
    // The longest run of one character repeated.
    std::optional<int> MaxConsecutive;
};

// The largest number a rule may give; more would only ask for passwords nobody can type.
inline constexpr int MaxRuleNumber = 10000;

// Reads a rule text. A blank text is no rule and gives the default: every printable character
// but space, no other demand. Throws EVornakError naming the character where the text goes wrong:
// an unknown property or class, a class without its "]" or without a usable character, a number
// that is not one, or something else where a "," or ";" belongs.
TPasswordRules ParsePasswordRules(const QString& Text);
