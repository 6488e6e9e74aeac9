// SPDX-License-Identifier: GPL-3.0-or-later
// The strength of the current generator settings: the entropy in bits of one password, worked out
// from the configuration alone, without generating anything.
#pragma once

#include "base/uStrengthBands.h"
#include "generator/uPasswordGenerator.h"

#include <QString>
#include <QStringList>
#include <bitset>
#include <cstdint>
#include <vector>

// How the figure is counted. It is the Shannon entropy of the password the generator produces,
// never more: where one password could come from several sets of choices, the figure is lowered.
//
// Characters. Every character is drawn on its own, one that occurs k times in the set k times as
// likely, so a character carries -sum p log2 p over the distinct characters. A template shapes
// every raw password of the given length the same way, so the password carries that many bits
// times the number of raw characters the template pours into its groups; groups past the end of
// the raw password and characters after the last group add nothing. The figure is exact.
// With every chosen class at least once, the password is uniform among the sequences of entries
// of the set that qualify, so it carries log2 of their number, less what the equal entries of a
// character occurring more than once hide (TEveryClassDraw); exact too.
//
// Words. One word carries the entropy of the word as it reads after the case rule: words that
// become equal are merged ("Apple" and "apple" in upper case are one word, drawn twice as often),
// and random case is a coin only where the two cases differ (it adds nothing to "123"). N words
// carry N times that when the password can be split back into its words:
// - Splitting. The split is certain when no word followed by the delimiter begins another word
//   followed by it (the password can then be read from the left), or no delimiter followed by a
//   word ends another such pair (read from the right). Otherwise (an empty delimiter, or one that
//   occurs inside words) each of the N - 1 word ends costs what it takes to place it: the smaller
//   of the entropy of a word's length and log2 of the most words of which each begins the next
//   (or ends it), among which a reading must choose.
// - Digit and symbol. When the delimiter holds a character that neither a word nor the digit or
//   symbol can hold, it marks every word end; if besides no word is empty or begins or ends with
//   a digit or symbol, the inserted characters are what the words begin and end with, and the
//   figure is exact: log2 10 + log2 30 bits for the characters plus where they went, which of the
//   2N word starts and ends each took and their order when both took the same.
//   Otherwise a digit or symbol that no word holds, nor the delimiter (when there is one), is the
//   only one of its kind in the password, so it can be picked out, and whether it is one of those
//   shows too (that yes or no counts). When both are picked out, the rest is the joined words,
//   split as above, and the places count; without a delimiter the end of a word and the start of
//   the next are one place, so only the N + 1 places count, and an empty word makes places count
//   nothing. When either is not, the places are taken as unknown: only the characters count, and
//   each word end costs the entropy of a word's length, unless the delimiter marks the ends or
//   the words split from one side even with the characters in place (no word is another one
//   followed, or preceded, by a digit or symbol and more). Exact when every digit and symbol can
//   be picked out, no word is empty and the words split.
// Word passwords are never reshaped by a template; a word generator with one gets 0 bits.

struct TPasswordStrength
{
    // The entropy of one password in bits; never more than the true figure.
    double Bits = 0.0;
    // False when a password may come from several sets of choices and Bits is a lower bound.
    bool Exact = true;
};

// Bits per character drawn from Characters, counted in code points as they are drawn.
double CharacterBits(const QString& Characters);
// How many characters of a raw password of Length characters Template puts into the result.
std::int64_t CharactersUsedByFormat(const QString& Template, std::int32_t Length);
TPasswordStrength CharactersStrength(const TPwdGenCharacters& Generator);

// What a word list in one word case gives whatever the delimiter, the number of words and the
// digit option: the part of the figure that reads every word, kept from run to run.
struct TWordListProfile
{
    // The distinct words after the case rule, and the words drawn from (random case draws each
    // word in both cases).
    qsizetype DistinctWords = 0;
    qsizetype DrawnWords = 0;
    // The entropy of one drawn word after the case rule, and of its length.
    double WordBits = 0.0;
    double LengthBits = 0.0;
    // Every code unit of every word, each once, in order.
    QString Characters;
    bool NoEmptyWord = true;
    // No word is empty, or begins or ends with a digit or a symbol that may be inserted.
    bool PlainEnds = true;
    // No word is another followed (preceded) by a digit or symbol and more.
    bool PrefixSafe = true;
    bool SuffixSafe = true;
};

// How the words join with one delimiter: the most words joined by it of which each begins (ends)
// the next. The suffix chain is worked out only where the figure needs it; 0 where it does not.
struct TWordChains
{
    qsizetype Prefix = 1;
    qsizetype Suffix = 0;
};

// What a word list in one word case gives, worked out once: a list may hold tens of thousands of
// words, while the number of words, the delimiter and the digit option change with every keystroke.
class TWordListStrength
{
public:
    TWordListStrength() = default;
    TWordListStrength(const TWordList& Words, TPwdGenCase Case);
    // A figure kept from an earlier run: the profile and the chains of Delimiter, without the
    // words, so it answers for that delimiter only.
    TWordListStrength(const TWordListProfile& Profile, const QString& Delimiter, const TWordChains& Chains);

    const TWordListProfile& Profile() const { return FProfile; }
    TWordChains Chains(const QString& Delimiter) const;
    // The entropy of one drawn word after the case rule.
    double WordBits() const { return FProfile.WordBits; }
    // The digit and symbol are drawn from their sets without the Excluded characters.
    TPasswordStrength Strength(std::int32_t NumWords, const QString& Delimiter, bool AddRandomDigitAndSymbol,
                               const QString& Excluded = QString()) const;

private:
    qsizetype PrefixChain(const QString& Delimiter) const;
    qsizetype SuffixChain(const QString& Delimiter) const;
    // Whether the figure for Delimiter reads the suffix chain.
    bool NeedsSuffixChain(const QString& Delimiter) const;
    // The uncertainty of one word end when the words are joined by Delimiter; 0 when there is none.
    double WordEndBits(const QString& Delimiter) const;
    // True when Delimiter holds a character that neither a word nor an inserted digit or symbol holds.
    bool DelimiterMarksWordEnds(const QString& Delimiter) const;
    // True when the words split, from one side, also with digits and symbols at known places.
    bool SplitsWithInsertions(const QString& Delimiter) const;
    // Whether a word holds Ch.
    bool InWords(QChar Ch) const;

    TWordListProfile FProfile;
    // The distinct words after the case rule, views of the list (shared, never changed) or of
    // the text of its words after the case rule; none in a kept figure.
    TWordList FList;
    QString FCaseText;
    std::vector<QStringView> FWords;
    // FProfile.Characters, one flag per code unit.
    std::bitset<65536> FCharacters;

    // Each for the last delimiter asked.
    struct TChain
    {
        bool Valid = false;
        QString Delimiter;
        qsizetype Length = 1;
    };
    mutable TChain FPrefixChain;
    mutable TChain FSuffixChain;
};

TPasswordStrength WordsStrength(const TPwdGenWords& Generator);
