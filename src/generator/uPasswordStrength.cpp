// SPDX-License-Identifier: GPL-3.0-or-later
// The entropy of one password for the current generator settings; the counting rules are in the header.
#include "generator/uPasswordStrength.h"

#include "generator/uEveryClass.h"
#include "generator/uPasswordFormat.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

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

// The code unit at At of Word followed by End.
char16_t JoinedAt(QStringView Word, QStringView End, qsizetype At)
{
    return At < Word.size() ? Word[At].unicode() : End[At - Word.size()].unicode();
}

// A + End before B + End in the order of their code units, without making either.
bool JoinedLess(QStringView A, QStringView B, QStringView End)
{
    const qsizetype Common = std::min(A.size(), B.size());
    const auto [InA, InB] = std::mismatch(A.utf16(), A.utf16() + Common, B.utf16());
    if (InA != A.utf16() + Common)
        return *InA < *InB;
    const qsizetype LengthA = A.size() + End.size();
    const qsizetype LengthB = B.size() + End.size();
    for (qsizetype At = Common; At < std::min(LengthA, LengthB); ++At) {
        const char16_t UnitA = JoinedAt(A, End, At);
        const char16_t UnitB = JoinedAt(B, End, At);
        if (UnitA != UnitB)
            return UnitA < UnitB;
    }
    return LengthA < LengthB;
}

// Whether Word + End begins with Prefix + End.
bool JoinedStartsWith(QStringView Word, QStringView Prefix, QStringView End)
{
    if (Prefix.size() > Word.size() || !Word.startsWith(Prefix))
        return false;
    for (qsizetype At = Prefix.size(); At < Prefix.size() + End.size(); ++At)
        if (JoinedAt(Word, End, At) != End[At - Prefix.size()].unicode())
            return false;
    return true;
}

// The most of the codes Word + End of which each begins the next. In sorted order the codes that a
// code begins follow it directly, so a stack of the codes that begin the current one finds every chain.
qsizetype LongestPrefixChain(const std::vector<QStringView>& Words, QStringView End)
{
    // Sorted by the first four code units of each code first, packed into one number that orders
    // as they do (a code shorter than four is padded with zero, and ties are compared in full):
    // most comparisons then read no text.
    struct TKeyed
    {
        std::uint64_t Key;
        QStringView Word;
    };
    std::vector<TKeyed> Sorted;
    Sorted.reserve(Words.size());
    for (const QStringView Word : Words) {
        std::uint64_t Key = 0;
        for (qsizetype At = 0; At < 4; ++At)
            Key = Key << 16 | (At < Word.size() + End.size() ? JoinedAt(Word, End, At) : 0u);
        Sorted.push_back({Key, Word});
    }
    std::sort(Sorted.begin(), Sorted.end(), [End](const TKeyed& A, const TKeyed& B) {
        return A.Key != B.Key ? A.Key < B.Key : JoinedLess(A.Word, B.Word, End);
    });
    std::vector<QStringView> Chain;
    qsizetype Longest = 0;
    for (const auto& [Key, Word] : Sorted) {
        while (!Chain.empty() && !JoinedStartsWith(Word, Chain.back(), End))
            Chain.pop_back();
        Chain.push_back(Word);
        Longest = std::max(Longest, qsizetype(Chain.size()));
    }
    return Longest;
}

QString Reversed(QStringView Text)
{
    QString Result = Text.toString();
    std::reverse(Result.begin(), Result.end());
    return Result;
}

double BinaryEntropy(double P)
{
    if (P <= 0.0 || P >= 1.0)
        return 0.0;
    return -P * std::log2(P) - (1.0 - P) * std::log2(1.0 - P);
}

double DigitAndSymbolBits(const QString& Digits, const QString& Symbols)
{
    return std::log2(double(Digits.size())) + std::log2(double(Symbols.size()));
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
    // which merge where they are equal. The words after the case rule go into one text, and are
    // counted as views of it (of the list itself when the case rule keeps them as they are).
    QString& CaseText = FCaseText;
    QList<qsizetype> CaseEnds;
    const QList<TPwdGenCase> Cases =
        Case == pgcRandom ? QList<TPwdGenCase>{pgcLower, pgcUpper} : QList<TPwdGenCase>{Case};
    if (Case != pgcNone) {
        CaseEnds.reserve(Words.size() * Cases.size());
        for (const QStringView Word : Words)
            for (const TPwdGenCase OneCase : Cases) {
                AppendWordCase(CaseText, Word, OneCase);
                CaseEnds.append(CaseText.size());
            }
    }
    QHash<QStringView, std::int64_t> Counts;
    Counts.reserve(Words.size());
    if (Case == pgcNone) {
        FList = Words;
        for (const QStringView Word : FList)
            ++Counts[Word];
    } else {
        qsizetype Start = 0;
        for (const qsizetype End : CaseEnds) {
            ++Counts[QStringView(CaseText).sliced(Start, End - Start)];
            Start = End;
        }
    }
    const std::int64_t Total = Words.size() * Cases.size();
    QHash<qsizetype, std::int64_t> LengthCounts;
    FWords.reserve(std::size_t(Counts.size()));
    for (auto It = Counts.cbegin(); It != Counts.cend(); ++It) {
        const QStringView Word = It.key();
        FWords.push_back(Word);
        LengthCounts[Word.size()] += It.value();
        if (Word.isEmpty()) {
            FProfile.NoEmptyWord = false;
            FProfile.PlainEnds = false;
        } else if (IsInsertable(Word.front()) || IsInsertable(Word.back())) {
            FProfile.PlainEnds = false;
        }
        for (qsizetype At = 0; At < Word.size(); ++At) {
            FCharacters[Word[At].unicode()] = true;
            if (!IsInsertable(Word[At]))
                continue;
            // A word that another word continues with a digit or symbol, or ends after one.
            if (Counts.contains(Word.first(At)))
                FProfile.PrefixSafe = false;
            if (Counts.contains(Word.sliced(At + 1)))
                FProfile.SuffixSafe = false;
        }
    }
    FProfile.DistinctWords = Counts.size();
    FProfile.DrawnWords = Total;
    FProfile.WordBits = Entropy(Counts, Total);
    FProfile.LengthBits = Entropy(LengthCounts, Total);
    for (std::size_t Unit = 0; Unit < FCharacters.size(); ++Unit)
        if (FCharacters[Unit])
            FProfile.Characters.append(QChar(char16_t(Unit)));
}

TWordListStrength::TWordListStrength(const TWordListProfile& Profile, const QString& Delimiter,
                                     const TWordChains& Chains)
    : FProfile(Profile), FPrefixChain{true, Delimiter, Chains.Prefix}, FSuffixChain{true, Delimiter, Chains.Suffix}
{
    for (const QChar Ch : Profile.Characters)
        FCharacters[Ch.unicode()] = true;
}

TWordChains TWordListStrength::Chains(const QString& Delimiter) const
{
    return {PrefixChain(Delimiter), NeedsSuffixChain(Delimiter) ? SuffixChain(Delimiter) : 0};
}

bool TWordListStrength::NeedsSuffixChain(const QString& Delimiter) const
{
    // Read by WordEndBits after a prefix chain of more than one, and by SplitsWithInsertions.
    return PrefixChain(Delimiter) > 1 || (!FProfile.PrefixSafe && FProfile.SuffixSafe);
}

bool TWordListStrength::InWords(QChar Ch) const
{
    return FCharacters[Ch.unicode()];
}

qsizetype TWordListStrength::PrefixChain(const QString& Delimiter) const
{
    if (!FPrefixChain.Valid || FPrefixChain.Delimiter != Delimiter)
        FPrefixChain = {true, Delimiter, LongestPrefixChain(FWords, Delimiter)};
    return FPrefixChain.Length;
}

qsizetype TWordListStrength::SuffixChain(const QString& Delimiter) const
{
    if (!FSuffixChain.Valid || FSuffixChain.Delimiter != Delimiter) {
        // A delimiter followed by a word, reversed: the words reversed in one text.
        QString Text;
        std::vector<qsizetype> Ends;
        Ends.reserve(FWords.size());
        for (const QStringView Word : FWords) {
            for (qsizetype At = Word.size(); At-- > 0;)
                Text.append(Word[At]);
            Ends.push_back(Text.size());
        }
        std::vector<QStringView> Words;
        Words.reserve(Ends.size());
        qsizetype Start = 0;
        for (const qsizetype End : Ends) {
            Words.push_back(QStringView(Text).sliced(Start, End - Start));
            Start = End;
        }
        FSuffixChain = {true, Delimiter, LongestPrefixChain(Words, Reversed(Delimiter))};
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
    return std::min(FProfile.LengthBits, std::log2(double(Chain)));
}

bool TWordListStrength::DelimiterMarksWordEnds(const QString& Delimiter) const
{
    return std::any_of(Delimiter.begin(), Delimiter.end(),
                       [this](QChar Ch) { return !InWords(Ch) && !IsInsertable(Ch); });
}

bool TWordListStrength::SplitsWithInsertions(const QString& Delimiter) const
{
    return (FProfile.PrefixSafe && PrefixChain(Delimiter) == 1) ||
           (FProfile.SuffixSafe && SuffixChain(Delimiter) == 1);
}

TPasswordStrength TWordListStrength::Strength(std::int32_t NumWords, const QString& Delimiter,
                                              bool AddRandomDigitAndSymbol, const QString& Excluded) const
{
    if (FProfile.DistinctWords == 0 || NumWords < 1)
        return {};
    const double Words = NumWords;
    const double WordEnds = Words - 1.0;
    const double SplitLoss = NumWords > 1 ? WordEnds * WordEndBits(Delimiter) : 0.0;
    if (!AddRandomDigitAndSymbol)
        return {Words * FProfile.WordBits - SplitLoss, SplitLoss == 0.0};

    const QString DigitSet = WithoutCharacters(TPwdGenWords::RandomDigits.toString(), Excluded);
    const QString SymbolSet = WithoutCharacters(TPwdGenWords::RandomSymbols.toString(), Excluded);
    const bool Marked = DelimiterMarksWordEnds(Delimiter);
    if (Marked && FProfile.PlainEnds) {
        // Every word end is marked, and the digit and the symbol are what a word begins or ends with.
        return {Words * FProfile.WordBits + DigitAndSymbolBits(DigitSet, SymbolSet) + PlaceBits(Words, true), true};
    }
    // A digit or symbol found nowhere else in the password (in no word, and in no delimiter when
    // there is one) can be picked out, and whether it is such a one shows in the password.
    const QString Between = NumWords > 1 ? Delimiter : QString();
    const auto CountFound = [&](QStringView Set) {
        return std::count_if(Set.begin(), Set.end(),
                             [&](QChar Ch) { return !InWords(Ch) && !Between.contains(Ch); });
    };
    const double Digits = DigitSet.size();
    const double Symbols = SymbolSet.size();
    const double DigitsFound = double(CountFound(DigitSet));
    const double SymbolsFound = double(CountFound(SymbolSet));
    // Both picked out: the words are what is left, split as without them, and their places show
    // (unless an empty word makes its start and end one place).
    const double BothFound = -SplitLoss + (FProfile.NoEmptyWord ? PlaceBits(Words, !Delimiter.isEmpty()) : 0.0);
    // Otherwise the places are taken as unknown; the figure is what the password holds when they
    // are known, and then the words split unless nothing marks where they end.
    const double NotBoth = Marked || SplitsWithInsertions(Delimiter) ? 0.0 : -WordEnds * FProfile.LengthBits;
    double Bits = Words * FProfile.WordBits + BinaryEntropy(DigitsFound / Digits) + BinaryEntropy(SymbolsFound / Symbols);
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
    const bool Exact = DigitsFound == Digits && SymbolsFound == Symbols && SplitLoss == 0.0 && FProfile.NoEmptyWord;
    return {Bits, Exact};
}

TPasswordStrength WordsStrength(const TPwdGenWords& Generator)
{
    if (Generator.UsePasswordFormat())
        return {0.0, false};
    return TWordListStrength(Generator.Words(), Generator.WordCase())
        .Strength(Generator.NumWords(), Generator.Delimiter(), Generator.AddRandomDigitAndSymbol(),
                  Generator.ExcludedChars());
}
