// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uPasswordStrength.h"

#include "ScriptedRandom.h"

#include <QHash>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// -sum p log2 p of one outcome against the rest.
double Binary(double P)
{
    // P must lie strictly between 0 and 1: at either end the product is 0 times minus infinity,
    // which is NaN. Binary(1.0 / 3.0), used by many rows below, is about 0.918.
    return -P * std::log2(P) - (1.0 - P) * std::log2(1.0 - P);
}

// The ranges of the draws that read a byte, in the order the generator makes them, given the
// bytes already read (a later range may depend on an earlier draw).
using TPlan = std::function<QList<int>(const QList<std::uint8_t>& Bytes)>;

// What Enumerate collects. The probabilities add up to 1 over a full walk, and Entropy is
// meaningful only while Mismatches is 0.
struct TEnumeration
{
    // Keyed by the finished password, so different draws that give the same text add their
    // probabilities. That merging is what makes the entropy smaller than the sum of the draws.
    QHash<QString, double> Passwords;
    // Runs whose draws did not consume exactly the planned bytes: the plan is wrong.
    int Mismatches = 0;

    double Entropy() const
    {
        // Shannon entropy of the map. Entries exist only after a positive probability was added,
        // so the division is defined; a single password with probability 1 gives 0 bits.
        double Bits = 0.0;
        for (const double P : Passwords)
            Bits += P * std::log2(1.0 / P);
        return Bits;
    }
};

// Every password the generator can give, with its probability. Each sequence of draws is fed
// through the random seam, one byte per draw (a byte below the range size is never rejected),
// so the passwords are those of the real generator.
TEnumeration Enumerate(TPwdGen& Generator, const TPlan& Plan)
{
    TEnumeration Result;
    QList<std::uint8_t> Bytes;
    // A depth-first walk over the draws, held in a std::function so that the lambda can call
    // itself. P is the probability of the bytes chosen so far: with ranges {2, 1} there are 3 * 2
    // = 6 runs of 1/6 each. The number of runs is the product of the range sizes, so the
    // enumerated rows have to stay small.
    std::function<void(double)> Walk = [&](double P) {
        // Asked again at each depth, because a byte just added may change the ranges after it. The
        // plan must return the full list even when few bytes are known, since its length decides
        // when a run is complete.
        const QList<int> Ranges = Plan(Bytes);
        if (Bytes.size() == Ranges.size()) {
            // Has to exist before Generate is called, as it supplies the bytes, and UsedExactly
            // can be asked only after that call.
            TScriptedRandom Random(Bytes);
            Result.Passwords[Generator.Generate()] += P;
            Result.Mismatches += Random.UsedExactly() ? 0 : 1;
            return;
        }
        // Ranges hold the largest value, not the count, hence the inclusive loop and the division
        // by Max + 1. A range of 0 is a single value that leaves P unchanged.
        const int Max = Ranges[Bytes.size()];
        for (int Value = 0; Value <= Max; ++Value) {
            // One byte per draw limits Max to 255; a larger value would wrap in this cast.
            Bytes.append(std::uint8_t(Value));
            Walk(P / (Max + 1));
            // Bytes is shared by all depths, so the value must be taken off again before the next
            // one goes to the same position.
            Bytes.removeLast();
        }
    };
    Walk(1.0);
    return Result;
}

// A null Template turns the format off, while an empty one that is not null turns it on with
// nothing in it. The two give very different figures: all characters against none.
void ConfigureCustom(TPwdGenCharacters& Generator, const QString& Set, int Length, const QString& Template)
{
    Generator.SetUseCustomChars(true);
    Generator.SetCustomChars(Set);
    Generator.SetPasswordLength(Length);
    Generator.SetUsePasswordFormat(!Template.isNull());
    Generator.SetPasswordFormat(Template);
}

// Leaves the password format alone, so a new generator keeps its default there; WordsFigure
// switches it on itself.
void ConfigureWords(TPwdGenWords& Generator, const QStringList& Words, TPwdGenCase Case, int NumWords,
                    const QString& Delimiter, bool Add)
{
    Generator.SetWords(Words);
    Generator.SetWordCase(Case);
    Generator.SetNumWords(NumWords);
    Generator.SetDelimiter(Delimiter);
    Generator.SetAddRandomDigitAndSymbol(Add);
}

// The draw order of the word generator: per word its index and, for random case, its coin; then
// the coin that orders digit and symbol; then per insertion the word, the character and the side.
QList<int> WordsPlan(const TPwdGenWords& Generator, const QList<std::uint8_t>& Bytes)
{
    QList<int> Ranges;
    const int Words = int(Generator.Words().size());
    for (int I = 0; I < Generator.NumWords(); ++I) {
        // A list of one word takes no index draw, so no byte may be planned for it, or the run
        // would count as a mismatch.
        if (Words > 1)
            Ranges.append(Words - 1);
        // The coin is planned for words without letters too: it is drawn even where it changes
        // nothing, as for 12.
        if (Generator.WordCase() == pgcRandom)
            Ranges.append(1);
    }
    if (!Generator.AddRandomDigitAndSymbol())
        return Ranges;
    const qsizetype OrderAt = Ranges.size();
    Ranges.append(1);
    // While the coin is still undrawn, either order will do: the next range asked for is the
    // coin's own, and the list has the same length both ways. Two words from a list of two without
    // random case give 2 + 1 + 3 + 3 = 9 draws. Once the coin is known, the order matters, because
    // the digit and symbol ranges differ.
    const bool DigitFirst = OrderAt >= Bytes.size() || Bytes[OrderAt] == 0;
    for (const bool Digit : {DigitFirst, !DigitFirst}) {
        // With one word there is no choice of place, so that draw is left out, just like the index
        // above.
        if (Generator.NumWords() > 1)
            Ranges.append(Generator.NumWords() - 1);
        Ranges.append(int((Digit ? TPwdGenWords::RandomDigits : TPwdGenWords::RandomSymbols).size()) - 1);
        Ranges.append(1);
    }
    return Ranges;
}

// Sixteen different characters make each drawn character worth exactly 4 bits, so an expected
// figure divided by 4 is the number of characters that reach the password.
const QString Sixteen = QStringLiteral("abcdefghijklmnop");
// The entropy of 300 equally likely pairs of digit and symbol, about 8.23 bits.
const double DigitAndSymbolBits = std::log2(300.0);

} // namespace

// Lets the case type pass through Qt's meta-type system, which the test columns and QFETCH use. It
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TPwdGenCase)

class tst_uPasswordStrength : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs each private slot as a test and takes the rows from the slot of the same name
    // with _data added, so the two names of a pair must change together.
    void CharactersFigure_data();
    void CharactersFigure();
    void BuiltInSets();
    void WordsFigure_data();
    void WordsFigure();
    void CharactersMatchEnumeration_data();
    void CharactersMatchEnumeration();
    void WordsMatchEnumeration_data();
    void WordsMatchEnumeration();
    void WordsThatOthersContinueWithADigitLoseTheirEnds();
    void ChainsFollowTheDelimiter();
    void StrengthBand_data();
    void StrengthBand();
};

void tst_uPasswordStrength::CharactersFigure_data()
{
    QTest::addColumn<QString>("Set");
    QTest::addColumn<int>("Length");
    QTest::addColumn<QString>("Template");
    QTest::addColumn<double>("Expected");
    const QString NoTemplate;
    // Two equal characters out of three are one outcome with 2/3 against b with 1/3, so the figure
    // is below the 1 bit of two equally likely characters.
    QTest::newRow("aab, one character") << "aab" << 1 << NoTemplate << Binary(1.0 / 3.0);
    QTest::newRow("aab, twelve characters") << "aab" << 12 << NoTemplate << 12 * Binary(1.0 / 3.0);
    QTest::newRow("one character only") << "aaa" << 20 << NoTemplate << 0.0;
    QTest::newRow("no characters") << "" << 20 << NoTemplate << 0.0;
    QTest::newRow("length 0") << Sixteen << 0 << NoTemplate << 0.0;
    QTest::newRow("negative length") << Sixteen << -3 << NoTemplate << 0.0;
    // The emoji takes two UTF-16 units but is one character, so the set has two members and three
    // draws give 3 bits.
    QTest::newRow("code points, not units") << QString::fromUcs4(U"\U0001F600a") << 3 << NoTemplate << 3.0;
    QTest::newRow("controls and line breaks are not drawn, so count nothing")
        << QStringLiteral(u"ab\t\x7F\x85\u2028") << 4 << NoTemplate << 4.0;
    // The template places 4 + 4 characters; the other 8 are generated but not shown, which leaves
    // 8 * 4 = 32 bits.
    QTest::newRow("4-4 on 16 uses 8") << Sixteen << 16 << "4-4" << 32.0;
    // The star takes what the fixed groups leave over: 4 + 8 + 4 = 16 characters, or 64 bits.
    QTest::newRow("4-*-4 on 16 uses all") << Sixteen << 16 << "4-*-4" << 64.0;
    // The fixed groups ask for 8 characters but only 6 exist. Those 6 are used up and count 24
    // bits.
    QTest::newRow("4-*-4 on 6 uses all") << Sixteen << 6 << "4-*-4" << 24.0;
    QTest::newRow("guid shape on 16: groups past the end") << Sixteen << 16 << "{8-4-4-4-12}" << 64.0;
    // The groups hold 8 + 4 + 4 + 4 + 12 = 32 characters, so 32 * 4 = 128 bits count. With length
    // 16, in the row above, the characters run out first.
    QTest::newRow("guid shape on 40: 8 left over") << Sixteen << 40 << "{8-4-4-4-12}" << 128.0;
    QTest::newRow("oversized group dropped") << Sixteen << 16 << "99999999999-2" << 8.0;
    QTest::newRow("literals only") << Sixteen << 16 << "abc" << 0.0;
    // Not null, so the format is on and places no characters, unlike the rows with NoTemplate.
    QTest::newRow("empty template") << Sixteen << 16 << "" << 0.0;
}

void tst_uPasswordStrength::CharactersFigure()
{
    QFETCH(QString, Set);
    QFETCH(int, Length);
    QFETCH(QString, Template);
    QFETCH(double, Expected);
    TPwdGenCharacters Generator;
    ConfigureCustom(Generator, Set, Length, Template);
    const TPasswordStrength Strength = CharactersStrength(Generator);
    // The tolerance absorbs rounding from sums taken in another order; 17 significant digits show
    // the double without loss when a row fails.
    QVERIFY2(std::abs(Strength.Bits - Expected) < 1e-9, qPrintable(QString::number(Strength.Bits, 'g', 17)));
    QVERIFY(Strength.Exact);
}

void tst_uPasswordStrength::BuiltInSets()
{
    // One generator serves all three parts, each changing the settings the part before left, so
    // their order matters. The length stays 10 throughout.
    TPwdGenCharacters Generator;
    Generator.SetUseLowerLetters(true);
    Generator.SetUseUpperLetters(true);
    Generator.SetUseDigits(true);
    Generator.SetPasswordLength(10);
    QVERIFY(std::abs(CharactersStrength(Generator).Bits - 10 * std::log2(62.0)) < 1e-9);
    // Doubled digits: 52 letters at 1/72 and 10 digits at 2/72.
    Generator.SetDoubleProbabilityOfDigits(true);
    // Each digit counts twice, so the weights add up to 52 + 2 * 10 = 72. The result, about 5.89
    // bits, is lower than log2(62), about 5.95: uneven odds cost entropy although the set is the
    // same.
    const double Doubled = 52.0 / 72.0 * std::log2(72.0) + 20.0 / 72.0 * std::log2(36.0);
    QVERIFY(std::abs(CharactersStrength(Generator).Bits - 10 * Doubled) < 1e-9);
    // Custom characters repeating built-in ones make those more likely, not the set larger.
    Generator.SetDoubleProbabilityOfDigits(false);
    Generator.SetUseUpperLetters(false);
    Generator.SetUseDigits(false);
    Generator.SetUseCustomChars(true);
    Generator.SetCustomChars(QStringLiteral("abc"));
    // 26 letters and 3 repeats make 29 entries: a, b and c have 2/29 each, the other 23 letters
    // 1/29. That is about 4.65 bits, less than the 4.70 of the 26 letters alone.
    const double Repeated = 3.0 * 2.0 / 29.0 * std::log2(29.0 / 2.0) + 23.0 / 29.0 * std::log2(29.0);
    QVERIFY(std::abs(CharactersStrength(Generator).Bits - 10 * Repeated) < 1e-9);
}

void tst_uPasswordStrength::WordsFigure_data()
{
    QTest::addColumn<QStringList>("Words");
    QTest::addColumn<TPwdGenCase>("Case");
    QTest::addColumn<int>("NumWords");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<bool>("Add");
    QTest::addColumn<double>("Expected");
    QTest::addColumn<bool>("Exact");
    const QStringList Fruit{"Apple", "apple", "Pear"};
    const QStringList Four{"ab", "cd", "ef", "gh"};
    const QStringList Two{"ab", "cd"};
    QTest::newRow("original keeps Apple and apple apart")
        << Fruit << pgcNone << 1 << "-" << false << std::log2(3.0) << true;
    // Apple and apple both become APPLE with 2/3, against PEAR with 1/3.
    QTest::newRow("upper case merges them") << Fruit << pgcUpper << 1 << "-" << false << Binary(1.0 / 3.0) << true;
    QTest::newRow("capitalize merges them")
        << Fruit << pgcCapitalize << 2 << "-" << false << 2 * Binary(1.0 / 3.0) << true;
    QTest::newRow("random case on 123 adds nothing")
        << QStringList{"123"} << pgcRandom << 4 << "-" << false << 0.0 << true;
    // 123 comes up with 1/2 whatever the coin says, ab and AB with 1/4 each: 0.5 + 0.5 + 0.5 = 1.5
    // bits.
    QTest::newRow("random case: 123, ab, AB")
        << QStringList{"123", "ab"} << pgcRandom << 1 << "-" << false << 1.5 << true;
    // Words are drawn with repetition, so asking for more than the list holds is fine: 5 * 2 bits.
    QTest::newRow("four words, five drawn") << Four << pgcNone << 5 << "-" << false << 10.0 << true;
    QTest::newRow("duplicates are likelier")
        << QStringList{"ab", "ab", "cd"} << pgcNone << 3 << " " << false << 3 * Binary(1.0 / 3.0) << true;
    // All words have two letters, so the joined text splits in one way only and nothing is lost
    // without a delimiter.
    QTest::newRow("no delimiter, same lengths") << Four << pgcNone << 3 << "" << false << 6.0 << true;
    // a, ab, b: length entropy h(1/3) below the chain of two (1 bit) is lost at the one word end.
    QTest::newRow("no delimiter, nested words") << QStringList{"a", "ab", "b"} << pgcNone << 2 << "" << false
                                                << 2 * std::log2(3.0) - Binary(1.0 / 3.0) << false;
    // Three words have two word ends between them, and each one costs Binary(1.0 / 3.0).
    QTest::newRow("delimiter inside a word") << QStringList{"a", "a-b", "b"} << pgcNone << 3 << "-" << false
                                             << 3 * std::log2(3.0) - 2 * Binary(1.0 / 3.0) << false;
    QTest::newRow("one word is never ambiguous")
        << QStringList{"a", "ab", "b"} << pgcNone << 1 << "" << false << std::log2(3.0) << true;
    // The 2.5 bits are order and place. Digit and symbol land on opposite sides in two ways with
    // 1/4 each, or on the same side in four ways with 1/8 each, as only there the order shows: 2 *
    // 1/4 * 2 + 4 * 1/8 * 3 = 2.5.
    QTest::newRow("digit and symbol, one word")
        << Two << pgcNone << 1 << " " << true << 1.0 + DigitAndSymbolBits + 2.5 << true;
    // Two words have four sides, so the two places give 2 + 2 bits. With probability 1/4 both fall
    // on the same side, where the order adds 1 bit: 4.25.
    QTest::newRow("digit and symbol, two words")
        << Two << pgcNone << 2 << " " << true << 2.0 + DigitAndSymbolBits + 4.25 << true;
    // Places 0, 1, 2 with 1/4, 1/2, 1/4 each, the same place with probability 3/8.
    QTest::newRow("digit and symbol, no delimiter")
        << Two << pgcNone << 2 << "" << true << 2.0 + DigitAndSymbolBits + 3.0 + 3.0 / 8.0 << true;
    // The places are counted for the 29 in 30 symbols that are not the hyphen.
    QTest::newRow("digit and symbol, hyphen delimiter")
        << Two << pgcNone << 2 << "-" << true << 2.0 + DigitAndSymbolBits + 29.0 / 30.0 * 4.25 << false;
    // A single word is joined to nothing, so the hyphen never appears as a delimiter and the full
    // 2.5 bits remain.
    QTest::newRow("digit and symbol, one word, hyphen")
        << Two << pgcNone << 1 << "-" << true << 1.0 + DigitAndSymbolBits + 2.5 << true;
    // The places count only when neither the digit nor the symbol occurs in a word or the delimiter.
    QTest::newRow("digit and symbol, a word with a digit, hyphen")
        << QStringList{"a1", "b"} << pgcNone << 2 << "-" << true << 2.0 + DigitAndSymbolBits + 0.9 * 29.0 / 30.0 * 4.25
        << false;
    // The space cannot be mistaken for the symbol, but a1 ends in a digit, so the one digit in ten
    // that equals it gives up its places: 0.9 * 4.25.
    QTest::newRow("digit and symbol, a word with a digit, space")
        << QStringList{"a1", "b"} << pgcNone << 2 << " " << true << 2.0 + DigitAndSymbolBits + 0.9 * 4.25 << false;
    // a-b cannot be split into a, symbol, b here: neither a nor b is a word.
    QTest::newRow("digit and symbol, hyphenated word, hyphen")
        << QStringList{"a-b", "c"} << pgcNone << 2 << "-" << true << 2.0 + DigitAndSymbolBits + 29.0 / 30.0 * 4.25
        << false;
    QTest::newRow("digit and symbol, marked, inner symbol")
        << QStringList{"a-b", "c"} << pgcNone << 2 << " -" << true << 2.0 + DigitAndSymbolBits + 4.25 << true;
    // Without a word there is nothing to insert a digit or symbol into, so Add brings no bits
    // either.
    QTest::newRow("empty list") << QStringList{} << pgcNone << 5 << "-" << true << 0.0 << true;
    QTest::newRow("no words asked for") << Four << pgcNone << 0 << "-" << true << 0.0 << true;
}

void tst_uPasswordStrength::WordsFigure()
{
    QFETCH(QStringList, Words);
    QFETCH(TPwdGenCase, Case);
    QFETCH(int, NumWords);
    QFETCH(QString, Delimiter);
    QFETCH(bool, Add);
    QFETCH(double, Expected);
    QFETCH(bool, Exact);
    TPwdGenWords Generator;
    ConfigureWords(Generator, Words, Case, NumWords, Delimiter, Add);
    const TPasswordStrength Strength = WordsStrength(Generator);
    QVERIFY2(std::abs(Strength.Bits - Expected) < 1e-9, qPrintable(QString::number(Strength.Bits, 'g', 17)));
    QCOMPARE(Strength.Exact, Exact);
    // A template would reshape the joined words in ways not counted here.
    Generator.SetUsePasswordFormat(true);
    // Comes last because it changes the generator that the checks above rely on. The flag alone is
    // enough for a figure of 0, without a template being set.
    QCOMPARE(WordsStrength(Generator).Bits, 0.0);
}

void tst_uPasswordStrength::CharactersMatchEnumeration_data()
{
    QTest::addColumn<QString>("Set");
    QTest::addColumn<int>("Length");
    QTest::addColumn<QString>("Template");
    QTest::newRow("aab, three") << "aab" << 3 << QString();
    // All five characters are drawn, though the template shows two. The 243 runs therefore
    // collapse into 9 passwords, worth 2 * log2(3) bits.
    QTest::newRow("abc, 1-1 on five") << "abc" << 5 << "1-1";
    QTest::newRow("aabc, *-1 on four") << "aabc" << 4 << "*-1";
    QTest::newRow("ab, 2-2-2 on four") << "ab" << 4 << "[2-2-2]";
}

void tst_uPasswordStrength::CharactersMatchEnumeration()
{
    QFETCH(QString, Set);
    QFETCH(int, Length);
    QFETCH(QString, Template);
    TPwdGenCharacters Generator;
    ConfigureCustom(Generator, Set, Length, Template);
    // Counts repeated characters, as the draw does: aab has the values 0 to 2. It also counts
    // UTF-16 units, so the sets here must keep to characters of one unit that the generator really
    // draws.
    const int Range = int(Set.size()) - 1;
    // The same range for each of Length draws, whatever the template later leaves out; the bytes
    // read do not matter.
    const TEnumeration All =
        Enumerate(Generator, [&](const QList<std::uint8_t>&) { return QList<int>(Length, Range); });
    // Checked first, since with a wrong plan the probabilities, and so the entropy, mean nothing.
    QCOMPARE(All.Mismatches, 0);
    const TPasswordStrength Strength = CharactersStrength(Generator);
    QVERIFY2(std::abs(Strength.Bits - All.Entropy()) < 1e-9,
             qPrintable(QStringLiteral("%1 against %2").arg(Strength.Bits).arg(All.Entropy())));
}

void tst_uPasswordStrength::WordsMatchEnumeration_data()
{
    QTest::addColumn<QStringList>("Words");
    QTest::addColumn<TPwdGenCase>("Case");
    QTest::addColumn<int>("NumWords");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<bool>("Add");
    QTest::addColumn<bool>("Exact");
    const QStringList AB{"a", "b"};
    QTest::newRow("split certain") << QStringList{"ab", "cd", "e"} << pgcNone << 3 << "-" << false << true;
    QTest::newRow("upper case merges") << QStringList{"Apple", "apple", "pear"} << pgcUpper << 2 << "-" << false
                                       << true;
    QTest::newRow("random case, one word without letters")
        << QStringList{"12", "ab"} << pgcRandom << 2 << "-" << false << true;
    QTest::newRow("no delimiter, same lengths") << QStringList{"ab", "cd"} << pgcNone << 3 << "" << false << true;
    QTest::newRow("no delimiter, nested words") << QStringList{"a", "ab", "b"} << pgcNone << 3 << "" << false << false;
    // A real collision: ab followed by a and a followed by ba both read aba.
    QTest::newRow("no delimiter, really ambiguous")
        << QStringList{"a", "ab", "ba"} << pgcNone << 3 << "" << false << false;
    // All nine pairs still give different passwords, so the true entropy is the full 2 * log2(3).
    // The figure may stay below that, which is why the row is not exact.
    QTest::newRow("delimiter inside a word") << QStringList{"a", "a-b", "b"} << pgcNone << 2 << "-" << false << false;
    // a-- begins a---, but --a does not end --a-: read from the right the split is certain.
    QTest::newRow("delimiter overlapping a word end")
        << QStringList{"a", "a-"} << pgcNone << 3 << "--" << false << true;
    QTest::newRow("digit and symbol, space") << QStringList{"ab", "c"} << pgcNone << 2 << " " << true << true;
    QTest::newRow("digit and symbol, three words") << AB << pgcNone << 3 << " " << true << true;
    QTest::newRow("digit and symbol, one word, hyphen") << AB << pgcNone << 1 << "-" << true << true;
    QTest::newRow("digit and symbol, no delimiter") << AB << pgcNone << 2 << "" << true << true;
    QTest::newRow("digit and symbol, no delimiter, three words") << AB << pgcNone << 3 << "" << true << true;
    QTest::newRow("digit and symbol, random case") << QStringList{"ab", "x"} << pgcRandom << 2 << " " << true << true;
    QTest::newRow("digit and symbol, hyphen") << QStringList{"ab", "c"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, two symbols as delimiter") << AB << pgcNone << 2 << "+-" << true << false;
    QTest::newRow("digit and symbol, nested words")
        << QStringList{"a", "ab", "b"} << pgcNone << 2 << "" << true << false;
    QTest::newRow("digit and symbol, a word with a digit")
        << QStringList{"a1", "b"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, a word with the delimiter")
        << QStringList{"a-", "b"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, marked word ends")
        << QStringList{"a-b", "c"} << pgcNone << 2 << " " << true << true;
    QTest::newRow("digit and symbol, marked, symbol delimiter")
        << QStringList{"a1b", "c"} << pgcNone << 2 << "- " << true << true;
    // Differs from the marked rows above in that the hyphen ends a word instead of standing inside
    // it, where an inserted symbol could also stand.
    QTest::newRow("digit and symbol, marked, a word ending in a symbol")
        << QStringList{"a-", "b"} << pgcNone << 2 << " " << true << false;
    QTest::newRow("digit and symbol, an empty word") << QStringList{"", "a"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, hyphenated word")
        << QStringList{"a-b", "b", "cd"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, hyphenated word, no delimiter")
        << QStringList{"a-b", "b", "cd"} << pgcNone << 2 << "" << true << false;
    QTest::newRow("digit and symbol, words that continue others")
        << QStringList{"ab-c", "ab", "c"} << pgcNone << 2 << "-" << true << false;
    QTest::newRow("digit and symbol, digit delimiter") << AB << pgcNone << 2 << "7" << true << false;
    // ab7 is ab and an inserted 7, 7ab a 7 and ab: neither end of a word is certain.
    QTest::newRow("digit and symbol, words that are others with a digit")
        << QStringList{"ab", "ab7", "7ab", "c"} << pgcNone << 2 << "-" << true << false;
}

void tst_uPasswordStrength::WordsThatOthersContinueWithADigitLoseTheirEnds()
{
    // ab7 is ab and an inserted 7, 7ab a 7 and ab: where the 7 is not picked out, neither end of
    // a word shows, and the figure gives up the word lengths at the word end. The enumeration
    // bound above is loose by more than that loss, so the figure itself is held here.
    TPwdGenWords Generator;
    ConfigureWords(Generator, {"ab", "ab7", "7ab", "c"}, pgcNone, 2, QStringLiteral("-"), true);
    // Nine decimals pin the value itself. WordsMatchEnumeration would accept any lower figure for
    // this list, so a change that gives away more bits would show only here.
    QCOMPARE(QString::number(WordsStrength(Generator).Bits, 'f', 9), QStringLiteral("15.731318690"));
}

void tst_uPasswordStrength::WordsMatchEnumeration()
{
    QFETCH(QStringList, Words);
    QFETCH(TPwdGenCase, Case);
    QFETCH(int, NumWords);
    QFETCH(QString, Delimiter);
    QFETCH(bool, Add);
    QFETCH(bool, Exact);
    TPwdGenWords Generator;
    ConfigureWords(Generator, Words, Case, NumWords, Delimiter, Add);
    // The plan reads the word list, count, case and Add back from the generator, so it follows
    // whatever the row configured.
    const TEnumeration All =
        Enumerate(Generator, [&](const QList<std::uint8_t>& Bytes) { return WordsPlan(Generator, Bytes); });
    QCOMPARE(All.Mismatches, 0);
    const TPasswordStrength Strength = WordsStrength(Generator);
    const QString Figures =
        QStringLiteral("%1 against %2").arg(Strength.Bits, 0, 'g', 17).arg(All.Entropy(), 0, 'g', 17);
    // The flag is checked before it decides how strict the comparison is: a figure wrongly called
    // exact fails here, even if it is a valid lower bound.
    QCOMPARE(Strength.Exact, Exact);
    // An exact figure must equal the enumerated entropy. Any other is a lower bound: it may give
    // too few bits, but must not promise more than the generator delivers.
    if (Exact)
        QVERIFY2(std::abs(Strength.Bits - All.Entropy()) < 1e-9, qPrintable(Figures));
    else
        QVERIFY2(Strength.Bits <= All.Entropy() + 1e-9, qPrintable(Figures));
}

void tst_uPasswordStrength::ChainsFollowTheDelimiter()
{
    // The chains are kept for the last delimiter; asking with another must not reuse them.
    const QStringList Words{"a", "ab", "b", "ba"};
    const TWordListStrength Kept(Words, pgcNone);
    // Returns to the empty delimiter after the hyphen, so leftovers show in both directions, then
    // ends with a delimiter that is itself a word.
    for (const QString& Delimiter : {QString(), QStringLiteral("-"), QString(), QStringLiteral("b")}) {
        // Built anew in each round, so it has seen no other delimiter and can serve as the
        // reference.
        const TWordListStrength Fresh(Words, pgcNone);
        const TPasswordStrength Expected = Fresh.Strength(3, Delimiter, false);
        const TPasswordStrength Got = Kept.Strength(3, Delimiter, false);
        QCOMPARE(Got.Bits, Expected.Bits);
        QCOMPARE(Got.Exact, Expected.Exact);
    }
    // Without a delimiter ab, a and a, ba both give aba; with a hyphen, which no word contains,
    // the split is certain. Chains reused from the other delimiter would turn one of these two
    // answers around.
    QVERIFY(!Kept.Strength(3, QString(), false).Exact);
    QVERIFY(Kept.Strength(3, QStringLiteral("-"), false).Exact);
}

void tst_uPasswordStrength::StrengthBand_data()
{
    QTest::addColumn<double>("Bits");
    QTest::addColumn<int>("Band");
    // Each limit belongs to the band above it, so the rows test the limit and a value just below.
    // The bands are stored as int, which spares the enum a meta-type declaration.
    QTest::newRow("0") << 0.0 << int(sbWeak);
    QTest::newRow("just below 50") << 49.999 << int(sbWeak);
    QTest::newRow("50") << 50.0 << int(sbFair);
    QTest::newRow("just below 70") << 69.999 << int(sbFair);
    QTest::newRow("70") << 70.0 << int(sbStrong);
    QTest::newRow("just below 100") << 99.999 << int(sbStrong);
    QTest::newRow("100") << 100.0 << int(sbVeryStrong);
}

void tst_uPasswordStrength::StrengthBand()
{
    QFETCH(double, Bits);
    QFETCH(int, Band);
    // The leading :: is needed because the test slot has the same name and would hide the function
    // under test.
    QCOMPARE(int(::StrengthBand(Bits)), Band);
}

// Provides main with a QCoreApplication, so the test runs without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_uPasswordStrength)
#include "tst_uPasswordStrength.moc"
