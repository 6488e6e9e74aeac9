// SPDX-License-Identifier: GPL-3.0-or-later
// The strength of the current generator settings: the entropy in bits of one password, worked out
// from the configuration alone, without generating anything.
#pragma once

#include "generator/uPasswordGenerator.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

// How the figure is counted. It is the Shannon entropy of the password the generator produces,
// never more: where one password could come from several sets of choices, the figure is lowered.
//
// Characters. Every character is drawn on its own, one that occurs k times in the set k times as
// likely, so a character carries -sum p log2 p over the distinct characters. A template shapes
// every raw password of the given length the same way, so the password carries that many bits
// times the number of raw characters the template pours into its groups; groups past the end of
// the raw password and characters after the last group add nothing. The figure is exact.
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
// - Digit and symbol, when they can be found: they add log2 10 + log2 30 bits and where they went,
//   which of the 2N word starts and ends each took and their order when both took the same. They
//   can be found when no word is empty or begins or ends with a digit or symbol and the delimiter
//   holds a character that neither a word nor the digit or symbol can hold, which marks every
//   word end; the figure is then exact. They can also be found when no word holds a digit or
//   symbol anywhere and the delimiter holds no digit; then the words are split as above, and
//   without a delimiter the end of a word and the start of the next are one place, so only the
//   N + 1 places count. A symbol that is also a character of the delimiter may stand on either
//   side of a delimiter; for such symbols the places count nothing.
// - Digit and symbol otherwise: only the two characters count (log2 10 + log2 30), and each word
//   end loses the entropy of a word's length unless the delimiter marks the word ends.
// Word passwords are never reshaped by a template; a word generator with one gets 0 bits.

struct TPasswordStrength
{
    // The entropy of one password in bits; never more than the true figure.
    double Bits = 0.0;
    // False when a password may come from several sets of choices and Bits is a lower bound.
    bool Exact = true;
};

// How a figure reads in words: weak below 50 bits, fair below 70, strong below 100.
enum TStrengthBand
{
    sbWeak,
    sbFair,
    sbStrong,
    sbVeryStrong
};
TStrengthBand StrengthBand(double Bits);

// Bits per character drawn from Characters, counted in code points as they are drawn.
double CharacterBits(const QString& Characters);
// How many characters of a raw password of Length characters Template puts into the result.
std::int64_t CharactersUsedByFormat(const QString& Template, std::int32_t Length);
TPasswordStrength CharactersStrength(const TPwdGenCharacters& Generator);

// What a word list in one word case gives, worked out once: a list may hold tens of thousands of
// words, while the number of words, the delimiter and the digit option change with every keystroke.
class TWordListStrength
{
public:
    TWordListStrength() = default;
    TWordListStrength(const QStringList& Words, TPwdGenCase Case);

    // The entropy of one drawn word after the case rule.
    double WordBits() const { return FWordBits; }
    TPasswordStrength Strength(std::int32_t NumWords, const QString& Delimiter, bool AddRandomDigitAndSymbol) const;

private:
    // The uncertainty of one word end when the words are joined by Delimiter; 0 when it is none.
    double WordEndBits(const QString& Delimiter) const;
    // True when Delimiter holds a character that neither a word nor an inserted digit or symbol holds.
    bool DelimiterMarksWordEnds(const QString& Delimiter) const;

    // The distinct words after the case rule.
    QStringList FWords;
    double FWordBits = 0.0;
    double FLengthBits = 0.0;
    // Every code unit of every word.
    QSet<char16_t> FCharacters;
    // No word is empty, or begins or ends with a digit or a symbol that may be inserted.
    bool FPlainEnds = true;
    // Besides, no word holds such a digit or symbol anywhere.
    bool FPlainWords = true;

    // The longest chains of words that begin or end one another, for the last delimiter asked.
    mutable bool FChainsValid = false;
    mutable QString FChainDelimiter;
    mutable qsizetype FPrefixChain = 1;
    mutable qsizetype FSuffixChain = 1;
};

TPasswordStrength WordsStrength(const TPwdGenWords& Generator);
