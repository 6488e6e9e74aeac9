// SPDX-License-Identifier: GPL-3.0-or-later
// The entropy of one password for the current generator settings; the counting rules are in the header.
#include "generator/uPasswordStrength.h"

#include "generator/uPasswordFormat.h"

#include <QHash>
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

TStrengthBand StrengthBand(double Bits)
{
    if (Bits < 50.0)
        return sbWeak;
    if (Bits < 70.0)
        return sbFair;
    if (Bits < 100.0)
        return sbStrong;
    return sbVeryStrong;
}

double CharacterBits(const QString& Characters)
{
    // Code points, as DrawCharacters draws them (a lone surrogate becomes the replacement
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
    const std::int64_t Used =
        Generator.UsePasswordFormat() ? CharactersUsedByFormat(Generator.PasswordFormat(), Length) : Length;
    return {double(Used) * CharacterBits(Generator.GetCharacters()), true};
}

TWordListStrength::TWordListStrength(const QStringList& Words, TPwdGenCase Case)
{
    // Random case is a coin per word: each word stands for its lower and its upper case form,
    // which merge where they are equal.
    QHash<QString, std::int64_t> Counts;
    for (const QString& Word : Words) {
        if (Case == pgcRandom) {
            ++Counts[ApplyWordCase(Word, pgcLower)];
            ++Counts[ApplyWordCase(Word, pgcUpper)];
        } else {
            ++Counts[ApplyWordCase(Word, Case)];
        }
    }
    const std::int64_t Total = Words.size() * (Case == pgcRandom ? 2 : 1);
    QHash<qsizetype, std::int64_t> LengthCounts;
    FWords.reserve(Counts.size());
    for (auto It = Counts.cbegin(); It != Counts.cend(); ++It) {
        const QString& Word = It.key();
        FWords.append(Word);
        LengthCounts[Word.size()] += It.value();
        if (Word.isEmpty() || IsInsertable(Word.front()) || IsInsertable(Word.back()))
            FPlainEnds = false;
        for (const QChar Ch : Word) {
            FCharacters.insert(Ch.unicode());
            if (IsInsertable(Ch))
                FPlainWords = false;
        }
        FPlainWords = FPlainWords && FPlainEnds;
    }
    FWordBits = Entropy(Counts, Total);
    FLengthBits = Entropy(LengthCounts, Total);
}

double TWordListStrength::WordEndBits(const QString& Delimiter) const
{
    if (!FChainsValid || FChainDelimiter != Delimiter) {
        QStringList Codes;
        Codes.reserve(FWords.size());
        for (const QString& Word : FWords)
            Codes.append(Word + Delimiter);
        FPrefixChain = LongestPrefixChain(Codes);
        FSuffixChain = FPrefixChain;
        if (FPrefixChain > 1) {
            // Read from the right: a delimiter followed by a word, reversed.
            Codes.clear();
            const QString ReversedDelimiter = Reversed(Delimiter);
            for (const QString& Word : FWords)
                Codes.append(Reversed(Word) + ReversedDelimiter);
            FSuffixChain = LongestPrefixChain(Codes);
        }
        FChainDelimiter = Delimiter;
        FChainsValid = true;
    }
    const qsizetype Chain = std::min(FPrefixChain, FSuffixChain);
    if (Chain <= 1)
        return 0.0;
    return std::min(FLengthBits, std::log2(double(Chain)));
}

bool TWordListStrength::DelimiterMarksWordEnds(const QString& Delimiter) const
{
    return std::any_of(Delimiter.begin(), Delimiter.end(),
                       [this](QChar Ch) { return !FCharacters.contains(Ch.unicode()) && !IsInsertable(Ch); });
}

TPasswordStrength TWordListStrength::Strength(std::int32_t NumWords, const QString& Delimiter,
                                              bool AddRandomDigitAndSymbol) const
{
    if (FWords.isEmpty() || NumWords < 1)
        return {};
    const double Words = NumWords;
    const double WordEnds = Words - 1.0;
    const double CharacterChoiceBits =
        std::log2(double(TPwdGenWords::RandomDigits.size())) + std::log2(double(TPwdGenWords::RandomSymbols.size()));
    const bool DelimiterHasDigit = std::any_of(Delimiter.begin(), Delimiter.end(),
                                               [](QChar Ch) { return TPwdGenWords::RandomDigits.contains(Ch); });
    if (AddRandomDigitAndSymbol && FPlainEnds && DelimiterMarksWordEnds(Delimiter)) {
        // Every word end is marked, and what a word starts or ends with tells what was inserted.
        return {Words * FWordBits + CharacterChoiceBits + PlaceBits(Words, true), true};
    }
    if (AddRandomDigitAndSymbol && (!FPlainWords || DelimiterHasDigit)) {
        // The digit and the symbol cannot be told from the words: count their characters only,
        // as if where they went were known, and let every word end cost its length.
        const double Lost = DelimiterMarksWordEnds(Delimiter) ? 0.0 : WordEnds * FLengthBits;
        return {Words * FWordBits + CharacterChoiceBits - Lost, false};
    }
    const double Lost = NumWords > 1 ? WordEnds * WordEndBits(Delimiter) : 0.0;
    TPasswordStrength Result{Words * FWordBits - Lost, Lost == 0.0};
    if (!AddRandomDigitAndSymbol)
        return Result;
    // Symbols that the delimiter holds may sit on either side of a delimiter (only where there is one).
    qsizetype SharedSymbols = 0;
    if (NumWords > 1) {
        for (const QChar Symbol : TPwdGenWords::RandomSymbols)
            SharedSymbols += Delimiter.contains(Symbol) ? 1 : 0;
    }
    const double Shared = double(SharedSymbols) / double(TPwdGenWords::RandomSymbols.size());
    Result.Bits += CharacterChoiceBits + (1.0 - Shared) * PlaceBits(Words, !Delimiter.isEmpty());
    Result.Exact = Result.Exact && SharedSymbols == 0;
    return Result;
}

TPasswordStrength WordsStrength(const TPwdGenWords& Generator)
{
    if (Generator.UsePasswordFormat())
        return {0.0, false};
    return TWordListStrength(Generator.Words(), Generator.WordCase())
        .Strength(Generator.NumWords(), Generator.Delimiter(), Generator.AddRandomDigitAndSymbol());
}
