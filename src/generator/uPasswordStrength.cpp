// SPDX-License-Identifier: GPL-3.0-or-later
// The entropy of one password for the current generator settings; the counting rules are in the header.
#include "generator/uPasswordStrength.h"

#include "generator/uEveryClass.h"
#include "generator/uPasswordFormat.h"

#include <QHash>
#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace {

// -sum p log2 p of the counts, written as sum p log2(1/p) so that a single outcome gives exactly 0.
template <typename TCounts> double Entropy(const TCounts& Counts, std::int64_t Total)
{
    double Bits = 0.0;
    for (const std::int64_t Count : Counts) {
        const double P = double(Count) / double(Total);
        Bits += P * std::log2(double(Total) / double(Count));
    }
    return Bits;
}

bool CodeUnitsLess(const QString& A, const QString& B)
{
    return std::lexicographical_compare(A.utf16(), A.utf16() + A.size(), B.utf16(), B.utf16() + B.size());
}

// The most codes of which each begins the next. In sorted order the codes that a code begins
// follow it directly, so a stack of the codes that begin the current one finds every chain.
qsizetype LongestPrefixChain(QStringList Codes)
{
    std::sort(Codes.begin(), Codes.end(), CodeUnitsLess);
    QList<QStringView> Chain;
    qsizetype Longest = 0;
    for (const QString& Code : Codes) {
        while (!Chain.isEmpty() && !QStringView(Code).startsWith(Chain.last()))
            Chain.removeLast();
        Chain.append(Code);
        Longest = std::max(Longest, Chain.size());
    }
    return Longest;
}

QString Reversed(QString Text)
{
    std::reverse(Text.begin(), Text.end());
    return Text;
}

double BinaryEntropy(double P)
{
    if (P <= 0.0 || P >= 1.0)
        return 0.0;
    return -P * std::log2(P) - (1.0 - P) * std::log2(1.0 - P);
}

double DigitAndSymbolBits()
{
    return std::log2(double(TPwdGenWords::RandomDigits.size())) + std::log2(double(TPwdGenWords::RandomSymbols.size()));
}

bool IsInsertable(QChar Ch)
{
    return TPwdGenWords::RandomDigits.contains(Ch) || TPwdGenWords::RandomSymbols.contains(Ch);
}

// Which of the 2N word starts and ends the digit and the symbol took (each uniform, on its own),
// and their order when they took the same one: the coin that chose which went first.
double PlaceBits(double Words, bool Delimited)
{
    if (Delimited)
        return 2.0 * std::log2(2.0 * Words) + 1.0 / (2.0 * Words);
    // Without a delimiter the first start and the last end are places of their own (1/2N each)
    // and the other 2N - 2 pair up into N - 1 places between words (1/N each). The order at one
    // place is still a fair coin: at a shared place, end-end and start-start follow the coin,
    // and the two mixed cases put either character first.
    const double OnePlace = std::log2(Words) + 1.0 / Words;
    const double SamePlace = (2.0 * Words - 1.0) / (2.0 * Words * Words);
    return 2.0 * OnePlace + SamePlace;
}

} // namespace

double CharacterBits(const QString& Characters)
{
    // Code points, as TCharacterDraw draws them (a lone surrogate becomes the replacement
    // character there as here).
    QList<uint> Set = Characters.toUcs4();
    std::sort(Set.begin(), Set.end());
    QList<std::int64_t> Counts;
    for (qsizetype At = 0; At < Set.size();) {
        const qsizetype End = std::upper_bound(Set.begin() + At, Set.end(), Set[At]) - Set.begin();
        Counts.append(End - At);
        At = End;
    }
    return Entropy(Counts, Set.size());
}

std::int64_t CharactersUsedByFormat(const QString& Template, std::int32_t Length)
{
    TPwdFormat Format;
    ParsePasswordFormat(Template, Length, Format);
    // The groups take the raw characters in order, each as many as its length says, until the
    // raw password runs out.
    std::int64_t Used = 0;
    for (const TPwdFmtHolder& Holder : Format.Holders)
        Used += std::max<std::int32_t>(Holder.Length, 0);
    return std::clamp<std::int64_t>(Used, 0, std::max<std::int32_t>(Length, 0));
}

TPasswordStrength CharactersStrength(const TPwdGenCharacters& Generator)
{
    const std::int32_t Length = Generator.PasswordLength();
    if (Length < 1)
        return {};
    if (Generator.EveryClass())
        return {Generator.EveryClassDraw().Bits(), true};
    const std::int64_t Used =
        Generator.UsePasswordFormat() ? CharactersUsedByFormat(Generator.PasswordFormat(), Length) : Length;
    return {double(Used) * CharacterBits(Generator.GetCharacters()), true};
}

TWordListStrength::TWordListStrength(const TWordList& Words, TPwdGenCase Case)
{
    // Random case is a coin per word: each word stands for its lower and its upper case form,
    // which merge where they are equal.
    QHash<QString, std::int64_t> Counts;
    for (const QStringView Word : Words) {
        if (Case == pgcRandom) {
            ++Counts[ApplyWordCase(Word, pgcLower)];
            ++Counts[ApplyWordCase(Word, pgcUpper)];
        } else {
            ++Counts[ApplyWordCase(Word, Case)];
        }
    }
    const std::int64_t Total = Words.size() * (Case == pgcRandom ? 2 : 1);
    QHash<qsizetype, std::int64_t> LengthCounts;
    for (auto It = Counts.cbegin(); It != Counts.cend(); ++It) {
        const QString& Word = It.key();
        FWords.Append(Word);
        LengthCounts[Word.size()] += It.value();
        if (Word.isEmpty()) {
            FNoEmptyWord = false;
            FPlainEnds = false;
        } else if (IsInsertable(Word.front()) || IsInsertable(Word.back())) {
            FPlainEnds = false;
        }
        for (qsizetype At = 0; At < Word.size(); ++At) {
            FCharacters.insert(Word[At].unicode());
            if (!IsInsertable(Word[At]))
                continue;
            // A word that another word continues with a digit or symbol, or ends after one.
            if (Counts.contains(Word.first(At)))
                FPrefixSafe = false;
            if (Counts.contains(Word.sliced(At + 1)))
                FSuffixSafe = false;
        }
    }
    FWordBits = Entropy(Counts, Total);
    FLengthBits = Entropy(LengthCounts, Total);
}

qsizetype TWordListStrength::PrefixChain(const QString& Delimiter) const
{
    if (!FPrefixChain.Valid || FPrefixChain.Delimiter != Delimiter) {
        QStringList Codes;
        Codes.reserve(FWords.size());
        for (const QStringView Word : FWords)
            Codes.append(Word % Delimiter);
        FPrefixChain = {true, Delimiter, LongestPrefixChain(Codes)};
    }
    return FPrefixChain.Length;
}

qsizetype TWordListStrength::SuffixChain(const QString& Delimiter) const
{
    if (!FSuffixChain.Valid || FSuffixChain.Delimiter != Delimiter) {
        // A delimiter followed by a word, reversed.
        QStringList Codes;
        Codes.reserve(FWords.size());
        const QString ReversedDelimiter = Reversed(Delimiter);
        for (const QStringView Word : FWords)
            Codes.append(Reversed(Word.toString()) + ReversedDelimiter);
        FSuffixChain = {true, Delimiter, LongestPrefixChain(Codes)};
    }
    return FSuffixChain.Length;
}

double TWordListStrength::WordEndBits(const QString& Delimiter) const
{
    // The suffix chain is only worked out when the prefix chain leaves a doubt: it costs as much.
    if (PrefixChain(Delimiter) <= 1)
        return 0.0;
    const qsizetype Chain = std::min(FPrefixChain.Length, SuffixChain(Delimiter));
    if (Chain <= 1)
        return 0.0;
    return std::min(FLengthBits, std::log2(double(Chain)));
}

bool TWordListStrength::DelimiterMarksWordEnds(const QString& Delimiter) const
{
    return std::any_of(Delimiter.begin(), Delimiter.end(),
                       [this](QChar Ch) { return !FCharacters.contains(Ch.unicode()) && !IsInsertable(Ch); });
}

bool TWordListStrength::SplitsWithInsertions(const QString& Delimiter) const
{
    return (FPrefixSafe && PrefixChain(Delimiter) == 1) || (FSuffixSafe && SuffixChain(Delimiter) == 1);
}

TPasswordStrength TWordListStrength::Strength(std::int32_t NumWords, const QString& Delimiter,
                                              bool AddRandomDigitAndSymbol) const
{
    if (FWords.isEmpty() || NumWords < 1)
        return {};
    const double Words = NumWords;
    const double WordEnds = Words - 1.0;
    const double SplitLoss = NumWords > 1 ? WordEnds * WordEndBits(Delimiter) : 0.0;
    if (!AddRandomDigitAndSymbol)
        return {Words * FWordBits - SplitLoss, SplitLoss == 0.0};

    const bool Marked = DelimiterMarksWordEnds(Delimiter);
    if (Marked && FPlainEnds) {
        // Every word end is marked, and the digit and the symbol are what a word begins or ends with.
        return {Words * FWordBits + DigitAndSymbolBits() + PlaceBits(Words, true), true};
    }
    // A digit or symbol found nowhere else in the password (in no word, and in no delimiter when
    // there is one) can be picked out, and whether it is such a one shows in the password.
    const QString Between = NumWords > 1 ? Delimiter : QString();
    const auto CountFound = [&](QStringView Set) {
        return std::count_if(Set.begin(), Set.end(),
                             [&](QChar Ch) { return !FCharacters.contains(Ch.unicode()) && !Between.contains(Ch); });
    };
    const double Digits = TPwdGenWords::RandomDigits.size();
    const double Symbols = TPwdGenWords::RandomSymbols.size();
    const double DigitsFound = double(CountFound(TPwdGenWords::RandomDigits));
    const double SymbolsFound = double(CountFound(TPwdGenWords::RandomSymbols));
    // Both picked out: the words are what is left, split as without them, and their places show
    // (unless an empty word makes its start and end one place).
    const double BothFound = -SplitLoss + (FNoEmptyWord ? PlaceBits(Words, !Delimiter.isEmpty()) : 0.0);
    // Otherwise the places are taken as unknown; the figure is what the password holds when they
    // are known, and then the words split unless nothing marks where they end.
    const double NotBoth = Marked || SplitsWithInsertions(Delimiter) ? 0.0 : -WordEnds * FLengthBits;
    double Bits = Words * FWordBits + BinaryEntropy(DigitsFound / Digits) + BinaryEntropy(SymbolsFound / Symbols);
    for (const bool DigitFound : {true, false}) {
        for (const bool SymbolFound : {true, false}) {
            const double DigitChoices = DigitFound ? DigitsFound : Digits - DigitsFound;
            const double SymbolChoices = SymbolFound ? SymbolsFound : Symbols - SymbolsFound;
            if (DigitChoices == 0.0 || SymbolChoices == 0.0)
                continue;
            Bits += DigitChoices / Digits * SymbolChoices / Symbols *
                    (std::log2(DigitChoices) + std::log2(SymbolChoices) +
                     (DigitFound && SymbolFound ? BothFound : NotBoth));
        }
    }
    const bool Exact = DigitsFound == Digits && SymbolsFound == Symbols && SplitLoss == 0.0 && FNoEmptyWord;
    return {Bits, Exact};
}

TPasswordStrength WordsStrength(const TPwdGenWords& Generator)
{
    if (Generator.UsePasswordFormat())
        return {0.0, false};
    return TWordListStrength(Generator.Words(), Generator.WordCase())
        .Strength(Generator.NumWords(), Generator.Delimiter(), Generator.AddRandomDigitAndSymbol());
}
