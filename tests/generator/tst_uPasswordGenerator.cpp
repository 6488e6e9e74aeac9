// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uPasswordGenerator.h"

#include "ScriptedRandom.h"
#include "base/uResourceStrings.h"
#include "generator/uEveryClass.h"
#include "generator/uPasswordStrength.h"
#include "support/ChiSquare.h"
#include "support/NeverDrawn.h"
#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {
// Checks the generators in two ways: with scripted bytes, where the exact password can be
// foretold, and with the system's random source, where just properties and frequencies can be. A
// TScriptedRandom takes effect by being alive, without being handed to a generator, so tests put
// it in a scope of its own when the same bytes are to be replayed. UsedExactly then shows whether
// a draw took the bytes it should, which fixes the order of the draws as well as the result.
const QString Lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
const QString Upper = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
// The zero comes last, so index 0 is '1', index 4 is '5' and index 9 is '0'. The scripts of the
// word tests count on this order.
const QString DigitChars = QStringLiteral("1234567890");
// Thirty characters, the symbols that are added to words: Punctuation without its two quotation
// marks. Index 0 is '!' and index 29 is '~'.
const QString SymbolChars = QStringLiteral("!#$%&()*+,-./:;<=>?@[\\]^_`{|}~");
// The 32 ASCII punctuation characters and symbols, as the character generator uses them.
const QString Punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");

// Takes plain int literals, which a list of bytes would need casts for. Values have to lie between
// 0 and 255, as the cast drops higher bits.
QList<std::uint8_t> Bytes(std::initializer_list<int> Values)
{
    QList<std::uint8_t> Result;
    for (int Value : Values)
        Result.append(std::uint8_t(Value));
    return Result;
}

// The bytes 0, 1, 2 and so on. For a set of the lower-case letters these are the indices of a, b,
// c, so the place of each draw can be read off the password. Beyond 256 the values repeat.
QList<std::uint8_t> Counting(int Count)
{
    QList<std::uint8_t> Result;
    for (int I = 0; I < Count; ++I)
        Result.append(std::uint8_t(I));
    return Result;
}

// Sources by letter: l lower, u upper, d digits, 2 doubled digits, y symbols, s no similar, c custom.
void Configure(TPwdGenCharacters& Gen, const QString& Sources, const QString& Custom)
{
    // A source whose letter is missing is switched off, not left as it was, and the custom text is
    // set even if "c" is missing, so that a row can check that such a text is ignored.
    Gen.SetUseLowerLetters(Sources.contains(u'l'));
    Gen.SetUseUpperLetters(Sources.contains(u'u'));
    Gen.SetUseDigits(Sources.contains(u'd'));
    Gen.SetDoubleProbabilityOfDigits(Sources.contains(u'2'));
    Gen.SetUseSymbols(Sources.contains(u'y'));
    Gen.SetNoSimilarChars(Sources.contains(u's'));
    Gen.SetUseCustomChars(Sources.contains(u'c'));
    Gen.SetCustomChars(Custom);
}

// What a generator that never cached would return for the same properties.
QString FreshCharacters(const TPwdGenCharacters& Gen)
{
    // The settings are carried over one by one through the getters. Excluded characters are not
    // among them, so the comparison holds for generators without an exclusion.
    TPwdGenCharacters Fresh;
    Fresh.SetUseLowerLetters(Gen.UseLowerLetters());
    Fresh.SetUseUpperLetters(Gen.UseUpperLetters());
    Fresh.SetUseDigits(Gen.UseDigits());
    Fresh.SetDoubleProbabilityOfDigits(Gen.DoubleProbabilityOfDigits());
    Fresh.SetUseSymbols(Gen.UseSymbols());
    Fresh.SetNoSimilarChars(Gen.NoSimilarChars());
    Fresh.SetUseCustomChars(Gen.UseCustomChars());
    Fresh.SetCustomChars(Gen.CustomChars());
    return Fresh.GetCharacters();
}

QString WithoutSimilar(QString Text)
{
    // Takes 3 of the lower-case letters, 2 of the upper-case ones, 2 of the digits and 3 of the 32
    // punctuation characters.
    Text.removeIf([](QChar Ch) { return QStringLiteral("1iIl0oO'`|").contains(Ch); });
    return Text;
}

using TChange = std::function<void(TPwdGenCharacters&)>;
using TBytes = QList<std::uint8_t>;
} // namespace

// Makes the type usable as a column of test data. The declarations have to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TChange)
Q_DECLARE_METATYPE(TBytes)
Q_DECLARE_METATYPE(TPwdGenCase)

class tst_uPasswordGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void GetCharacters_data();
    void GetCharacters();
    void CacheFollowsTheSetters_data();
    void CacheFollowsTheSetters();
    void DrawCharacters_data();
    void DrawCharacters();
    void DrawAsciiIsDraw_data();
    void DrawAsciiIsDraw();
    void AppendAsciiIsGenerateInPlace_data();
    void AppendAsciiIsGenerateInPlace();
    void GenerateAppliesTheFormat();
    void Kinds_data();
    void Kinds();
    void EveryClassHoldsEveryKind_data();
    void EveryClassHoldsEveryKind();
    void EveryClassThroughTheTemplateIsUniform();
    void NeverDrawnThroughEveryPath_data();
    void NeverDrawnThroughEveryPath();
    void LongPasswordFromTheSystem();
    void WordsDrawOrder_data();
    void WordsDrawOrder();
    void DigitAndSymbolFromTheSystem();
    void ApplyWordCase_data();
    void ApplyWordCase();
    void JoinWords_data();
    void JoinWords();
    void InsertRandomCharacterOnEmptyInput();
    void WordCaseName();
};

// Qt Test runs this after each test function and each of its data rows. Resource strings are
// shared by the whole program, so a text replaced in one test would otherwise show up in the next.
void tst_uPasswordGenerator::cleanup()
{
    ResetAllResourceStrings();
}

void tst_uPasswordGenerator::GetCharacters_data()
{
    QTest::addColumn<QString>("Sources");
    QTest::addColumn<QString>("Custom");
    QTest::addColumn<QString>("Expected");
    // Written out by hand, so a mistake that Expected shares with the code, or one in
    // WithoutSimilar, still shows as a wrong number.
    QTest::addColumn<int>("Size");
    QTest::newRow("lower") << "l"
                           << "" << Lower << 26;
    QTest::newRow("lower, no similar") << "ls"
                                       << "" << WithoutSimilar(Lower) << 23;
    QTest::newRow("upper") << "u"
                           << "" << Upper << 26;
    QTest::newRow("upper, no similar") << "us"
                                       << "" << WithoutSimilar(Upper) << 24;
    QTest::newRow("digits") << "d"
                            << "" << DigitChars << 10;
    QTest::newRow("digits, no similar") << "ds"
                                        << "" << QStringLiteral("23456789") << 8;
    // The digits come twice in a row, which makes each of them twice as likely to be drawn.
    QTest::newRow("doubled digits") << "d2"
                                    << "" << DigitChars + DigitChars << 20;
    QTest::newRow("doubled digits, no similar") << "d2s"
                                                << "" << QStringLiteral("2345678923456789") << 16;
    QTest::newRow("all three") << "lud"
                               << "" << Lower + Upper + DigitChars << 62;
    QTest::newRow("all three, no similar") << "luds"
                                           << "" << WithoutSimilar(Lower + Upper + DigitChars) << 55;
    QTest::newRow("all, doubled digits") << "lud2"
                                         << "" << Lower + Upper + DigitChars + DigitChars << 72;
    QTest::newRow("all, doubled, no similar") << "lud2s"
                                              << "" << WithoutSimilar(Lower + Upper + DigitChars + DigitChars) << 63;
    QTest::newRow("symbols") << "y"
                             << "" << Punctuation << 32;
    QTest::newRow("symbols, no similar") << "ys"
                                         << "" << QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_{}~") << 29;
    // Adds up as 23 + 24 + 8 + 8 + 29 = 92, with the similar characters gone from every part.
    QTest::newRow("all four, doubled digits, no similar")
        << "lud2ys"
        << "" << WithoutSimilar(Lower + Upper + DigitChars + DigitChars + Punctuation) << 92;
    // Doubling has no effect when the digits themselves are off.
    QTest::newRow("doubling without digits") << "l2"
                                             << "" << Lower << 26;
    // The filter works on the built-in classes alone: 0 and O are dropped from those but stay when
    // given as custom characters, so 8 digits and 2 custom characters make 10.
    QTest::newRow("custom survives the filter") << "dsc"
                                                << "0O" << QStringLiteral("234567890O") << 10;
    // NUL, TAB, ESC, DEL, C1 controls, the Unicode line breaks and the spaces but U+0020 would
    // split or hide in a password.
    QTest::newRow("custom controls, line breaks and other spaces dropped")
        << "c" << QString(QChar(0)) + QStringLiteral(u"a\tb\x1B\x7F\x80\x85\x9F\u2028c\u2029\xA0 \u3000")
        << QStringLiteral(u"abc ") << 4;
    // Repeats are kept, so a, b and c become twice as likely: 26 + 3 = 29.
    QTest::newRow("custom repeats built-ins") << "lc"
                                              << "abc" << Lower + "abc" << 29;
    QTest::newRow("custom text but custom off") << "l"
                                                << "xyz" << Lower << 26;
    QTest::newRow("custom on but empty") << "c"
                                         << ""
                                         << "" << 0;
    QTest::newRow("nothing on") << ""
                                << ""
                                << "" << 0;
}

void tst_uPasswordGenerator::GetCharacters()
{
    QFETCH(QString, Sources);
    QFETCH(QString, Custom);
    QFETCH(QString, Expected);
    QFETCH(int, Size);
    TPwdGenCharacters Gen;
    Configure(Gen, Sources, Custom);
    QCOMPARE(Gen.GetCharacters(), Expected);
    QCOMPARE(Gen.GetCharacters().size(), Size);
}

void tst_uPasswordGenerator::CacheFollowsTheSetters_data()
{
    QTest::addColumn<TChange>("Change");
    // Whether the change has to give a new character set. False covers a setter called with the
    // value already set and settings that have no part in the set.
    QTest::addColumn<bool>("Rebuilds");
    const auto Row = [](const char* Name, TChange Change, bool Rebuilds) { QTest::newRow(Name) << Change << Rebuilds; };
    // Starting from lower + upper + digits + custom "abc".
    Row(
        "UseLowerLetters changed", [](TPwdGenCharacters& G) { G.SetUseLowerLetters(false); }, true);
    Row(
        "UseUpperLetters changed", [](TPwdGenCharacters& G) { G.SetUseUpperLetters(false); }, true);
    Row(
        "UseDigits changed", [](TPwdGenCharacters& G) { G.SetUseDigits(false); }, true);
    Row(
        "DoubleProbabilityOfDigits changed", [](TPwdGenCharacters& G) { G.SetDoubleProbabilityOfDigits(true); }, true);
    Row(
        "UseSymbols changed", [](TPwdGenCharacters& G) { G.SetUseSymbols(true); }, true);
    Row(
        "NoSimilarChars changed", [](TPwdGenCharacters& G) { G.SetNoSimilarChars(true); }, true);
    Row(
        "UseCustomChars changed", [](TPwdGenCharacters& G) { G.SetUseCustomChars(false); }, true);
    Row(
        "CustomChars changed", [](TPwdGenCharacters& G) { G.SetCustomChars(QStringLiteral("xyz")); }, true);
    // A comparison that ignored case would take "ABC" for the old "abc" and keep the wrong set.
    Row(
        "CustomChars changed in case only", [](TPwdGenCharacters& G) { G.SetCustomChars(QStringLiteral("ABC")); },
        true);
    Row(
        "UseLowerLetters same", [](TPwdGenCharacters& G) { G.SetUseLowerLetters(true); }, false);
    Row(
        "UseUpperLetters same", [](TPwdGenCharacters& G) { G.SetUseUpperLetters(true); }, false);
    Row(
        "UseDigits same", [](TPwdGenCharacters& G) { G.SetUseDigits(true); }, false);
    Row(
        "DoubleProbabilityOfDigits same", [](TPwdGenCharacters& G) { G.SetDoubleProbabilityOfDigits(false); }, false);
    Row(
        "UseSymbols same", [](TPwdGenCharacters& G) { G.SetUseSymbols(false); }, false);
    Row(
        "NoSimilarChars same", [](TPwdGenCharacters& G) { G.SetNoSimilarChars(false); }, false);
    Row(
        "UseCustomChars same", [](TPwdGenCharacters& G) { G.SetUseCustomChars(true); }, false);
    Row(
        "CustomChars same", [](TPwdGenCharacters& G) { G.SetCustomChars(QStringLiteral("abc")); }, false);
    // The length and the template shape the password but not the set, so this row and the two
    // after it expect the cached text to be kept.
    Row(
        "PasswordLength", [](TPwdGenCharacters& G) { G.SetPasswordLength(99); }, false);
    Row(
        "UsePasswordFormat", [](TPwdGenCharacters& G) { G.SetUsePasswordFormat(true); }, false);
    Row(
        "PasswordFormat", [](TPwdGenCharacters& G) { G.SetPasswordFormat(QStringLiteral("4-*")); }, false);
}

void tst_uPasswordGenerator::CacheFollowsTheSetters()
{
    QFETCH(TChange, Change);
    QFETCH(bool, Rebuilds);
    TPwdGenCharacters Gen;
    Configure(Gen, QStringLiteral("ludc"), QStringLiteral("abc"));
    Gen.SetPasswordLength(64);
    Gen.Generate(); // the generator now holds its draw of the set, which must follow the change too
    // Before shares the buffer of the cached text and keeps it alive. A rebuilt text therefore
    // cannot land at the same address, which is what the comparison of addresses below relies on.
    const QString Before = Gen.GetCharacters();
    Change(Gen);
    const QString After = Gen.GetCharacters();
    // Checks the content against a new generator, so that a cache kept by mistake is found even if
    // the expectation about rebuilding were off.
    QCOMPARE(After, FreshCharacters(Gen));
    // A kept cache hands out the very same shared text; a rebuilt one is a new text.
    QCOMPARE(After.constData() != Before.constData(), Rebuilds);
    QCOMPARE(After != Before, Rebuilds);
    TBytes Script;
    // As 97 is odd, the 256 bytes hold each value once, in mixed order. That leaves enough to
    // spare for the values a draw rejects, even with a password of 99 characters.
    for (int I = 0; I < 256; ++I)
        Script.append(std::uint8_t(I * 97 + 13));
    // One of the changes switches the template on, but the comparison below is with a plain draw.
    Gen.SetUsePasswordFormat(false);
    QString Drawn;
    {
        // The inner scope ends this script before the second one starts, so both draws begin at
        // the first byte.
        TScriptedRandom Random(Script);
        Drawn = Gen.Generate();
        QVERIFY(!Random.Overrun());
    }
    TScriptedRandom Random(Script);
    // Drawing afresh from the current set has to give the same password, which shows that Generate
    // did not go on with a draw prepared for the old set.
    QCOMPARE(Drawn, TCharacterDraw(After).Draw(Gen.PasswordLength()));
}

void tst_uPasswordGenerator::DrawCharacters_data()
{
    QTest::addColumn<int>("Length");
    QTest::addColumn<QString>("Characters");
    QTest::addColumn<TBytes>("Script");
    QTest::addColumn<QString>("Expected");
    // With 26 characters a byte below 26 is the index itself: 25 gives z.
    QTest::newRow("index by byte") << 5 << Lower << Bytes({0, 1, 2, 3, 25}) << "abcdz";
    // Higher bytes are reduced: 26 mod 26 = 0 gives a, and 233 mod 26 = 25 gives z. 233 is the
    // last byte accepted.
    QTest::newRow("modulo below the limit") << 2 << Lower << Bytes({26, 233}) << "az";
    // 234 = 9 * 26 is the largest multiple of 26 within a byte. The bytes from there on would
    // favour the first letters, so 234 and 255 are thrown away and 1 and 2 give b and c.
    QTest::newRow("rejection at the limit") << 2 << Lower << Bytes({234, 255, 1, 2}) << "bc";
    QTest::newRow("length 0") << 0 << Lower << TBytes{} << "";
    QTest::newRow("negative length") << -3 << Lower << TBytes{} << "";
    QTest::newRow("empty set") << 5 << "" << TBytes{} << "";
    // With one character there is nothing to choose, so the script is empty and a draw that took a
    // byte would fail.
    QTest::newRow("one character needs no randomness") << 4 << "x" << TBytes{} << "xxxx";
    // Both places of a count: bytes 0 and 1 give a, byte 2 gives b.
    QTest::newRow("repeated characters") << 3 << "aab" << Bytes({0, 1, 2}) << "aab";
    // The emoji takes two QChars but has a single index, so byte 2 means b and the password of 4
    // characters is 6 QChars long.
    QTest::newRow("outside the BMP, drawn whole")
        << 4 << QStringLiteral("a\U0001F600b") << Bytes({1, 1, 0, 2}) << QStringLiteral("\U0001F600\U0001F600ab");
    // The set has 301 characters, too many for one byte. Each index takes two bytes, the high one
    // first: 0x012b = 299 is x and 0x012c = 300 is y.
    QTest::newRow("more than 256 characters")
        << 2 << QString(299, u'.') + "xy" << Bytes({0x01, 0x2b, 0x01, 0x2c}) << "xy";
    // Each draw from two characters takes a whole byte, so 1030 bytes of value 1 give 1030 times
    // b.
    QTest::newRow("beyond one chunk of draws")
        << 1030 << QStringLiteral("ab") << TBytes(1030, 1) << QString(1030, u'b');
}

void tst_uPasswordGenerator::DrawCharacters()
{
    QFETCH(int, Length);
    QFETCH(QString, Characters);
    QFETCH(TBytes, Script);
    QFETCH(QString, Expected);
    TScriptedRandom Random(Script);
    QCOMPARE(TCharacterDraw(Characters).Draw(Length), Expected);
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::DrawAsciiIsDraw_data()
{
    // The same rows serve both tests, so the two ways of drawing are held to the same bytes and
    // the same results.
    DrawCharacters_data();
}

void tst_uPasswordGenerator::DrawAsciiIsDraw()
{
    QFETCH(int, Length);
    QFETCH(QString, Characters);
    QFETCH(TBytes, Script);
    QFETCH(QString, Expected);
    const TCharacterDraw Draw(Characters);
    // An empty set is expected not to count as ASCII. It has to be asked for by itself, because
    // all_of is true for an empty range.
    const bool Ascii = !Characters.isEmpty() && std::all_of(Characters.begin(), Characters.end(),
                                                            [](QChar Ch) { return Ch.unicode() < 0x80; });
    QCOMPARE(Draw.Ascii(), Ascii);
    if (!Ascii)
        return;
    TScriptedRandom Random(Script);
    // DrawAscii gets a bare pointer, so the buffer needs its full size beforehand. The row with a
    // negative length gets an empty buffer.
    QByteArray Bytes(std::max(Length, 0), '\0');
    Draw.DrawAscii(Length, Bytes.data());
    QCOMPARE(Bytes, Expected.toLatin1());
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::AppendAsciiIsGenerateInPlace_data()
{
    QTest::addColumn<TChange>("Change");
    // Whether AppendAscii can write the password straight into the buffer. Any of the other four
    // cases has to make it decline: a template, every class, a character outside ASCII or an empty
    // set.
    QTest::addColumn<bool>("InPlace");
    const auto Row = [](const char* Name, bool InPlace, TChange Change) { QTest::newRow(Name) << Change << InPlace; };
    Row("letters", true, [](TPwdGenCharacters&) {});
    Row("a template", false, [](TPwdGenCharacters& G) {
        G.SetPasswordFormat(QStringLiteral("4-*"));
        G.SetUsePasswordFormat(true);
    });
    Row("every class", false, [](TPwdGenCharacters& G) {
        G.SetUseDigits(true);
        G.SetEveryClass(true);
    });
    Row("a character beyond ASCII", false, [](TPwdGenCharacters& G) {
        G.SetCustomChars(QStringLiteral("\u00e9"));
        G.SetUseCustomChars(true);
    });
    Row("no characters", false, [](TPwdGenCharacters& G) { G.SetUseLowerLetters(false); });
}

void tst_uPasswordGenerator::AppendAsciiIsGenerateInPlace()
{
    // Drawn in place where it can be, the password is the one Generate gives from the same bytes;
    // where it cannot, nothing is drawn and nothing appended.
    QFETCH(TChange, Change);
    QFETCH(bool, InPlace);
    TPwdGenCharacters Gen;
    Gen.SetPasswordLength(16);
    Gen.SetUseLowerLetters(true);
    Change(Gen);
    Gen.Prepare();
    // The text in front shows that the password is appended and that the bytes already there are
    // left alone.
    QByteArray Bytes("before:");
    {
        // Where nothing may be drawn the script is empty, so a single byte taken before declining
        // would be noticed.
        TScriptedRandom Random(InPlace ? Counting(16) : TBytes{});
        QCOMPARE(Gen.AppendAscii(Bytes), InPlace);
        QVERIFY(Random.UsedExactly());
    }
    if (!InPlace) {
        QCOMPARE(Bytes, QByteArray("before:"));
        return;
    }
    // The first script ended with its scope; the same 16 bytes are now played to Generate, for a
    // password to compare with.
    TScriptedRandom Random(Counting(16));
    QCOMPARE(Bytes, "before:" + Gen.Generate().toLatin1());
}

void tst_uPasswordGenerator::GenerateAppliesTheFormat()
{
    TPwdGenCharacters Gen;
    Gen.SetPasswordLength(16);
    Gen.SetUseLowerLetters(true);
    Gen.SetPasswordFormat(QStringLiteral("4-*-4"));
    Gen.Prepare();
    {
        // The template is set but not yet switched on, so the 16 letters come out as drawn.
        TScriptedRandom Random(Counting(16));
        QCOMPARE(Gen.Generate(), QStringLiteral("abcdefghijklmnop"));
    }
    Gen.SetUsePasswordFormat(true);
    TScriptedRandom Random(Counting(16));
    // The same letters again: the fixed groups take 4 each, the star takes the 16 - 8 = 8 left
    // between them, and the hyphens come from the template without using a byte.
    QCOMPARE(Gen.Generate(), QStringLiteral("abcd-efghijkl-mnop"));
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::Kinds_data()
{
    QTest::addColumn<QString>("Sources");
    QTest::addColumn<QString>("Custom");
    QTest::addColumn<QString>("Excluded");
    QTest::addColumn<QStringList>("Expected");
    QTest::newRow("the classes in their order") << "ludy"
                                                << ""
                                                << "" << QStringList{Lower, Upper, DigitChars, Punctuation};
    // The letters a and b join the lower-case kind, where they are now twice as likely, and the
    // euro sign is left as a kind of its own.
    QTest::newRow("custom characters in a chosen class count there, the rest is one kind")
        << "lc" << QStringLiteral(u"ab€") << "" << QStringList{Lower + "ab", QStringLiteral(u"€")};
    // The upper-case letters, digits and symbols are off, so A, 1 and ! have no class to join and
    // together form one kind, not three.
    QTest::newRow("custom characters of classes not chosen are the custom kind") << "lc"
                                                                                 << "A1!"
                                                                                 << "" << QStringList{Lower, "A1!"};
    QTest::newRow("no custom kind when all custom characters fall in chosen classes")
        << "ldc"
        << "z9"
        << "" << QStringList{Lower + "z", DigitChars + "9"};
    QTest::newRow("doubled digits keep both occurrences") << "d2"
                                                          << ""
                                                          << "" << QStringList{DigitChars + DigitChars};
    // The filter takes l and the apostrophe from the classes, yet their custom copies return to
    // the class they belong to and are put at its end.
    QTest::newRow("a look-alike custom character counts in its class")
        << "lysc"
        << "l'"
        << "" << QStringList{WithoutSimilar(Lower) + "l", WithoutSimilar(Punctuation) + "'"};
    // The empty kind stays in the list. If it were left out, a password without digits would seem
    // to hold every class.
    QTest::newRow("a class the exclusion empties is an empty kind") << "ld"
                                                                    << ""
                                                                    << "0123456789" << QStringList{Lower, ""};
    QTest::newRow("custom characters alone") << "c"
                                             << "xy"
                                             << "" << QStringList{"xy"};
    QTest::newRow("outside the BMP") << "lc" << QStringLiteral("a\U0001F600") << ""
                                     << QStringList{Lower + "a", QStringLiteral("\U0001F600")};
}

void tst_uPasswordGenerator::Kinds()
{
    QFETCH(QString, Sources);
    QFETCH(QString, Custom);
    QFETCH(QString, Excluded);
    QFETCH(QStringList, Expected);
    TPwdGenCharacters Gen;
    Configure(Gen, Sources, Custom);
    Gen.SetExcludedChars(Excluded);
    QCOMPARE(Gen.Kinds(), Expected);
}

void tst_uPasswordGenerator::EveryClassHoldsEveryKind_data()
{
    QTest::addColumn<int>("Length");
    QTest::addColumn<QString>("Format");
    // How many of the drawn characters the password shows, which may be fewer than Length.
    QTest::addColumn<int>("Shown");
    // The place of the template's own character in the password, or -1 if there is none.
    QTest::addColumn<int>("Literal");
    QTest::newRow("as long as there are kinds") << 5 << "" << 5 << -1;
    QTest::newRow("long") << 1000 << "" << 1000 << -1;
    // The groups show 3 + 2 = 5 of the 9 characters, just enough for the five kinds, with the
    // hyphen at index 3.
    QTest::newRow("a template that shows the first five") << 9 << "3-2" << 5 << 3;
    QTest::newRow("a template whose group takes the rest") << 7 << "*" << 7 << -1;
}

// The characters that show hold every kind, the rest of the raw password keeps the length the
// template shares out, and the figure is the draw's.
void tst_uPasswordGenerator::EveryClassHoldsEveryKind()
{
    QFETCH(int, Length);
    QFETCH(QString, Format);
    QFETCH(int, Shown);
    QFETCH(int, Literal);
    TPwdGenCharacters Gen;
    // Four classes and the euro sign, which falls into none of them, make five kinds.
    Configure(Gen, QStringLiteral("ludysc"), QStringLiteral(u"€"));
    Gen.SetPasswordLength(Length);
    Gen.SetUsePasswordFormat(!Format.isEmpty());
    Gen.SetPasswordFormat(Format);
    Gen.SetEveryClass(true);
    QCOMPARE(Gen.CharactersShown(), Shown);
    const QStringList Kinds = Gen.Kinds();
    QCOMPARE(Kinds.size(), 5);
    for (int I = 0; I < 100; ++I) {
        const QString Password = Gen.Generate();
        // The hyphen of the template is itself one of the symbols. Left in, it would pass for the
        // symbol kind even if no symbol had been drawn.
        const QString Raw = Literal < 0 ? Password : QString(Password).remove(Literal, 1);
        QCOMPARE(Raw.size(), Shown);
        for (const QString& Kind : Kinds)
            QVERIFY2(std::any_of(Raw.begin(), Raw.end(), [&](QChar Ch) { return Kind.contains(Ch); }),
                     qPrintable(Password));
    }
    const TPasswordStrength Strength = CharactersStrength(Gen);
    QVERIFY(Strength.Exact);
    // The figure goes by the characters shown and not by the length: those that the template drops
    // add nothing for anyone who sees the password.
    QCOMPARE(Strength.Bits, TEveryClassDraw(Kinds, Shown).Bits());
    // Without the demand more passwords are possible, so the figure has to rise.
    Gen.SetEveryClass(false);
    QVERIFY(Strength.Bits < CharactersStrength(Gen).Bits);
}

// A template that drops the last raw character: the four that show are uniform among those that
// hold a letter, a digit and the custom mark, each doubled digit doubling the odds.
void tst_uPasswordGenerator::EveryClassThroughTheTemplateIsUniform()
{
    TPwdGenCharacters Gen;
    Configure(Gen, QStringLiteral("ld2c"), QStringLiteral("!"));
    // The exclusion leaves a and b of the letters and 1 of the digits, which is few enough to list
    // all passwords.
    Gen.SetExcludedChars(QStringLiteral("cdefghijklmnopqrstuvwxyz234567890"));
    // Five characters are drawn and the template shows four, so a kind that came up in the fifth
    // place alone would be missing from the password.
    Gen.SetPasswordLength(5);
    Gen.SetUsePasswordFormat(true);
    Gen.SetPasswordFormat(QStringLiteral("2-2"));
    Gen.SetEveryClass(true);
    QCOMPARE(Gen.Kinds(), (QStringList{"ab", "11", "!"}));
    QHash<QString, double> Weights;
    double Total = 0.0;
    const QString Distinct = QStringLiteral("ab1!");
    // Each Code is one password of four places with two bits for each place, the lowest first.
    // Code 14 has the pairs 2, 3, 0, 0 and spells "1!aa".
    for (int Code = 0; Code < 256; ++Code) {
        QString Shown;
        for (int Place = 0; Place < 4; ++Place)
            Shown.append(Distinct[(Code >> (2 * Place)) & 3]);
        if (!Shown.contains(u'1') || !Shown.contains(u'!') || !(Shown.contains(u'a') || Shown.contains(u'b')))
            continue;
        // The digit 1 is in its kind twice, so each 1 doubles the ways to reach a password: "1!aa"
        // has weight 2 and "11!a" has weight 4.
        const double Weight = std::pow(2.0, double(Shown.count(u'1')));
        // Stored with the hyphen in place, as Generate returns it.
        Weights[Shown.first(2) + u'-' + Shown.sliced(2)] = Weight;
        Total += Weight;
    }
    // The weights add up to 240 and the smallest is 2, so the rarest password is expected about
    // 333 times, plenty for the chi-square test.
    const int Draws = 40000;
    QHash<QString, qint64> Seen;
    for (int I = 0; I < Draws; ++I)
        ++Seen[Gen.Generate()];
    QList<qint64> Observed;
    QList<double> Expected;
    for (auto It = Weights.cbegin(); It != Weights.cend(); ++It) {
        // Taking the counts out leaves in Seen the passwords that should not have been possible,
        // which the check below the loop reports.
        Observed.append(Seen.take(It.key()));
        Expected.append(Draws * It.value() / Total);
    }
    QVERIFY2(Seen.isEmpty(), qPrintable(Seen.keys().join(u' ')));
    VerifyChiSquare(Observed, Expected);
}

void tst_uPasswordGenerator::NeverDrawnThroughEveryPath_data()
{
    QTest::addColumn<QString>("Character");
    for (const TNeverDrawn& Character : NeverDrawn)
        QTest::newRow(Character.Name) << Character.Text();
}

// Each way a character reaches a password leaves it out, and the strength figure counts what is
// drawn: the same as for the settings written without it. Only Tab stays, in the word delimiter.
void tst_uPasswordGenerator::NeverDrawnThroughEveryPath()
{
    QFETCH(QString, Character);
    // Tab is treated apart because the word delimiter may hold it; in the custom characters, the
    // template and the words it is left out like the others.
    const bool Tab = Character == QStringLiteral("\t");

    // Custom characters.
    TPwdGenCharacters Custom;
    Custom.SetPasswordLength(64);
    Custom.SetUseCustomChars(true);
    Custom.SetCustomChars(QStringLiteral("a") + Character + QStringLiteral("b"));
    TPwdGenCharacters Plain;
    Plain.SetPasswordLength(64);
    Plain.SetUseCustomChars(true);
    Plain.SetCustomChars(QStringLiteral("ab"));
    QCOMPARE(Custom.GetCharacters(), QStringLiteral("ab"));
    QVERIFY(!Custom.Generate().contains(Character));
    QCOMPARE(CharactersStrength(Custom).Bits, CharactersStrength(Plain).Bits);

    // A template's literals: the groups stay as written.
    Plain.SetUseCustomChars(false);
    Plain.SetUseLowerLetters(true);
    Plain.SetPasswordLength(4);
    Plain.SetUsePasswordFormat(true);
    // The character stands between the two groups and at the end. Both places have to vanish from
    // the output, while the hyphen stays.
    Plain.SetPasswordFormat(QStringLiteral("2") + Character + QStringLiteral("2-") + Character);
    {
        TScriptedRandom Random(Counting(4));
        QCOMPARE(Plain.Generate(), QStringLiteral("abcd-"));
    }
    // Taken before the template is changed, so that the two figures come from the same generator
    // with and without the character.
    const double TemplateBits = CharactersStrength(Plain).Bits;
    Plain.SetPasswordFormat(QStringLiteral("22-"));
    QCOMPARE(TemplateBits, CharactersStrength(Plain).Bits);

    // The word delimiter.
    TPwdGenWords Words;
    Words.SetWords(QStringList{QStringLiteral("x"), QStringLiteral("y")});
    Words.SetNumWords(2);
    Words.SetDelimiter(QStringLiteral("<") + Character + QStringLiteral(">"));
    const QString Delimiter = Tab ? QStringLiteral("<\t>") : QStringLiteral("<>");
    QCOMPARE(Words.Delimiter(), Delimiter);
    {
        // With two words the bytes 0 and 1 pick x and y, and the delimiter uses none.
        TScriptedRandom Random({0, 1});
        QCOMPARE(Words.Generate(), QStringLiteral("x") + Delimiter + QStringLiteral("y"));
    }
    const double DelimiterBits = WordsStrength(Words).Bits;
    Words.SetDelimiter(Delimiter);
    QCOMPARE(DelimiterBits, WordsStrength(Words).Bits);

    // A word list file (UTF-16, so that a lone surrogate can be written): a word holding the
    // character goes whole, the others stay as they are spelt.
    QTemporaryDir Dir;
    const QString FileName = Dir.filePath(QStringLiteral("Marked.wordlist"));
    // The byte order mark tells the loader that the file is UTF-16.
    QStringEncoder Encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The character stands inside the second line, at the end of the third and at the start of the
    // fourth. The first and the last line have none and have to survive in any case.
    QVERIFY(
        WriteTestFile(FileName, Encoder.encode(QStringLiteral("alpha\r\nbr") + Character +
                                               QStringLiteral("avo\r\ncharlie") + Character + QStringLiteral("\r\n") +
                                               Character + QStringLiteral("delta\r\necho\r\n"))));
    LoadWordList(FileName, Words.Words());
    // Words gives views into its own storage. They are copied here because SetWords replaces that
    // storage further down.
    QStringList Loaded;
    for (const QStringView Word : Words.Words())
        Loaded.append(Word.toString());
    // Blanks and controls up to code 32 are trimmed from both ends of a line first.
    const bool Trimmed = Character.size() == 1 && Character[0].unicode() <= 32;
    // Trimming takes the character from the end of "charlie" and the start of "delta" and so saves
    // both words; within "bravo" it cannot be trimmed, and that word goes.
    QCOMPARE(Loaded, Trimmed ? (QStringList{QStringLiteral("alpha"), QStringLiteral("charlie"), QStringLiteral("delta"),
                                            QStringLiteral("echo")})
                             : (QStringList{QStringLiteral("alpha"), QStringLiteral("echo")}));
    const double ListBits = WordsStrength(Words).Bits;
    // The list is set again from the words that were kept, and the figure must not move: dropped
    // lines may not count.
    Words.SetWords(Loaded);
    QCOMPARE(ListBits, WordsStrength(Words).Bits);
}

void tst_uPasswordGenerator::LongPasswordFromTheSystem()
{
    // The custom zero and O must turn up although the filter took them from the digits and
    // letters: absent from 1000 draws of 25 characters with probability below 1e-17.
    TPwdGenCharacters Gen;
    Configure(Gen, QStringLiteral("ldsc"), QStringLiteral("0O"));
    Gen.SetPasswordLength(1000);
    const QString Set = Gen.GetCharacters();
    const QString Password = Gen.Generate();
    QCOMPARE(Password.size(), 1000);
    // No script is in force here, so the password itself is unknown and is checked character by
    // character against the set.
    for (QChar Ch : Password)
        QVERIFY(Set.contains(Ch));
    QVERIFY(Password.contains(u'0'));
    QVERIFY(Password.contains(u'O'));
}

void tst_uPasswordGenerator::WordsDrawOrder_data()
{
    QTest::addColumn<QStringList>("Words");
    QTest::addColumn<int>("NumWords");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<TPwdGenCase>("Case");
    QTest::addColumn<bool>("AddDigitAndSymbol");
    QTest::addColumn<TBytes>("Script");
    QTest::addColumn<QString>("Expected");
    const QStringList Three{"one", "two", "three"};
    QTest::newRow("upper case, hyphen") << Three << 3 << "-" << pgcUpper << false << Bytes({2, 0, 1})
                                        << "THREE-ONE-TWO";
    // The same index twice gives the same word twice: words are drawn with repetition.
    QTest::newRow("empty delimiter") << Three << 2 << "" << pgcNone << false << Bytes({1, 1}) << "twotwo";
    QTest::newRow("long delimiter") << Three << 2 << " + " << pgcNone << false << Bytes({0, 2}) << "one + three";
    // 255 = 85 * 3 is the first byte rejected for three words, and 4 mod 3 = 1 then picks "two".
    QTest::newRow("index rejection") << Three << 1 << "" << pgcNone << false << Bytes({255, 4}) << "two";
    QTest::newRow("capitalize") << QStringList{"HELLO", "x"} << 2 << " " << pgcCapitalize << false << Bytes({0, 1})
                                << "Hello X";
    // Per word its index and its coin (0 lower, 1 upper); a list of one word needs no index.
    QTest::newRow("random case per word")
        << QStringList{"MiXeD"} << 4 << " " << pgcRandom << false << Bytes({0, 1, 1, 0}) << "mixed MIXED MIXED mixed";
    // Indices and coins of the words; the order coin (1: symbol first); then per insertion the
    // word, the character and the side (0 end, 1 start).
    QTest::newRow("symbol first") << QStringList{"alpha", "beta", "gamma"} << 2 << "-" << pgcRandom << true
                                  << Bytes({2, 1, 0, 0, 1, 1, 0, 0, 0, 9, 1}) << "0GAMMA-alpha!";
    // There is one word, so neither the draw nor the insertions need an index. Coin 0 puts the
    // digit first: index 4 is '5' and side 0 makes "w5". Then index 1 is '#' and side 1 puts it in
    // front: "#w5".
    QTest::newRow("digit first, one word")
        << QStringList{"w"} << 1 << "" << pgcNone << true << Bytes({0, 4, 0, 1, 1}) << "#w5";
    // Coin 1 puts the symbol first: index 29 is '~' and gives "w~". The digit of index 0 goes to
    // the end as well, behind the symbol and not between it and the word.
    QTest::newRow("both behind the same word")
        << QStringList{"w"} << 1 << "" << pgcNone << true << Bytes({1, 29, 0, 0, 0}) << "w~1";
    // Without words there is nothing to add a digit or symbol to, so not even the order coin is
    // drawn. The same goes for the next two rows.
    QTest::newRow("no words") << QStringList{} << 3 << "-" << pgcNone << true << TBytes{} << "";
    QTest::newRow("zero words") << Three << 0 << "-" << pgcNone << true << TBytes{} << "";
    QTest::newRow("negative words") << Three << -1 << "-" << pgcNone << true << TBytes{} << "";
}

void tst_uPasswordGenerator::WordsDrawOrder()
{
    QFETCH(QStringList, Words);
    QFETCH(int, NumWords);
    QFETCH(QString, Delimiter);
    QFETCH(TPwdGenCase, Case);
    QFETCH(bool, AddDigitAndSymbol);
    QFETCH(TBytes, Script);
    QFETCH(QString, Expected);
    TPwdGenWords Gen;
    Gen.Words() = Words;
    Gen.SetNumWords(NumWords);
    Gen.SetDelimiter(Delimiter);
    Gen.SetWordCase(Case);
    Gen.SetAddRandomDigitAndSymbol(AddDigitAndSymbol);
    Gen.Prepare();
    TScriptedRandom Random(Script);
    QCOMPARE(Gen.Generate(), Expected);
    // Bytes left over would mean that a step of the draw was skipped, even if the text came out
    // right.
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::DigitAndSymbolFromTheSystem()
{
    const QStringList Words{"abc", "defg", "hi"};
    TPwdGenWords Gen;
    Gen.SetWords(Words);
    Gen.SetNumWords(3);
    // A space is neither a digit nor one of the symbols, so the delimiters do not disturb the
    // counts below.
    Gen.SetDelimiter(QStringLiteral(" "));
    Gen.SetAddRandomDigitAndSymbol(true);
    for (int I = 0; I < 500; ++I) {
        const QString Password = Gen.Generate();
        int Digits = 0;
        int Symbols = 0;
        for (QChar Ch : Password) {
            Digits += DigitChars.contains(Ch);
            Symbols += SymbolChars.contains(Ch);
        }
        QCOMPARE(Digits, 1);
        QCOMPARE(Symbols, 1);
        // The quotation marks are not in SymbolChars, so the count above would not notice them;
        // they are ruled out here.
        QVERIFY(!Password.contains(u'"') && !Password.contains(u'\''));
        // Each added character sits at the start or the end of a word.
        for (QString Word : Password.split(u' ')) {
            // Strips digits and symbols from both ends. One put inside a word would stay and make
            // the word unknown to the list. Both can sit on the same side, hence the loops.
            while (!Word.isEmpty() && (DigitChars.contains(Word.front()) || SymbolChars.contains(Word.front())))
                Word.remove(0, 1);
            while (!Word.isEmpty() && (DigitChars.contains(Word.back()) || SymbolChars.contains(Word.back())))
                Word.chop(1);
            QVERIFY2(Words.contains(Word), qPrintable(Password));
        }
    }
}

void tst_uPasswordGenerator::ApplyWordCase_data()
{
    QTest::addColumn<QString>("Word");
    QTest::addColumn<TPwdGenCase>("Case");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("original") << "MiXed" << pgcNone << "MiXed";
    QTest::newRow("lower") << QStringLiteral("MiXed \u00c4\u00d6") << pgcLower << QStringLiteral("mixed \u00e4\u00f6");
    QTest::newRow("upper") << QStringLiteral("mixed \u00e4\u00f6") << pgcUpper << QStringLiteral("MIXED \u00c4\u00d6");
    QTest::newRow("capitalize capitals") << "HELLO" << pgcCapitalize << "Hello";
    QTest::newRow("capitalize one letter") << "a" << pgcCapitalize << "A";
    QTest::newRow("capitalize empty") << "" << pgcCapitalize << "";
    // The first letter is raised and the rest lowered, for accented letters too.
    QTest::newRow("capitalize accented") << QStringLiteral("\u00e9LAN") << pgcCapitalize << QStringLiteral("\u00c9lan");
    // Each of these letters is a surrogate pair. Raising the first QChar alone would change
    // nothing, so the first whole code point has to be mapped.
    QTest::newRow("capitalize outside the BMP")
        << QStringLiteral("\U00010428\U00010400") << pgcCapitalize << QStringLiteral("\U00010400\U00010428");
    QTest::newRow("upper outside the BMP") << QStringLiteral("\U00010428") << pgcUpper << QStringLiteral("\U00010400");
    QTest::newRow("no case stays") << "12-_!" << pgcUpper << "12-_!";
    // Simple mapping: one code point each, no locale rules.
    QTest::newRow("sharp s keeps its length")
        << QStringLiteral("stra\u00dfe") << pgcUpper << QStringLiteral("STRA\u00dfE");
    QTest::newRow("i is not Turkish") << "i" << pgcUpper << "I";
    // Full Unicode rules would write the last sigma of a word in another form; here both become
    // the same small letter.
    QTest::newRow("no final sigma") << QStringLiteral("\u03a3\u0391\u03a3") << pgcLower
                                    << QStringLiteral("\u03c3\u03b1\u03c3");
}

void tst_uPasswordGenerator::ApplyWordCase()
{
    QFETCH(QString, Word);
    QFETCH(TPwdGenCase, Case);
    QFETCH(QString, Expected);
    // The script is empty, so a fixed case that took even one random byte would fail the check at
    // the end.
    TScriptedRandom Random({});
    // The leading colons reach the free function, which is hidden here by the test method of the
    // same name.
    QCOMPARE(::ApplyWordCase(Word, Case), Expected);
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::JoinWords_data()
{
    QTest::addColumn<QStringList>("List");
    QTest::addColumn<QString>("Delimiter");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("empty list") << QStringList{} << "-"
                                << "";
    QTest::newRow("one entry") << QStringList{"a"} << "-"
                               << "a";
    QTest::newRow("long delimiter") << QStringList{"a", "b", "c"} << "--"
                                    << "a--b--c";
    QTest::newRow("empty delimiter") << QStringList{"a", "b"} << ""
                                     << "ab";
    // Empty entries count like others, so two of them still have one delimiter between them.
    QTest::newRow("empty entries") << QStringList{"", ""} << "-"
                                   << "-";
}

void tst_uPasswordGenerator::JoinWords()
{
    QFETCH(QStringList, List);
    QFETCH(QString, Delimiter);
    QFETCH(QString, Expected);
    QCOMPARE(TPwdGenWords::JoinWords(List, Delimiter), Expected);
}

void tst_uPasswordGenerator::InsertRandomCharacterOnEmptyInput()
{
    // With no word to put a character on, or no character to put, the list has to stay as it is
    // and no byte may be drawn.
    TScriptedRandom Random({});
    QStringList Empty;
    TPwdGenWords::InsertRandomCharacter(Empty, QStringLiteral("123"));
    QVERIFY(Empty.isEmpty());
    QStringList One{"w"};
    TPwdGenWords::InsertRandomCharacter(One, QString());
    QCOMPARE(One, QStringList{"w"});
    QVERIFY(Random.UsedExactly());
}

void tst_uPasswordGenerator::WordCaseName()
{
    QCOMPARE(::WordCaseName(pgcNone), QStringLiteral("Original"));
    QCOMPARE(::WordCaseName(pgcLower), QStringLiteral("Lower case"));
    QCOMPARE(::WordCaseName(pgcUpper), QStringLiteral("Upper case"));
    QCOMPARE(::WordCaseName(pgcCapitalize), QStringLiteral("Capitalize words"));
    QCOMPARE(::WordCaseName(pgcRandom), QStringLiteral("Random case per word"));
    // Numbers just outside the five cases give an empty name.
    QCOMPARE(::WordCaseName(-1), QString());
    QCOMPARE(::WordCaseName(5), QString());
    // A translation installed later shows at once.
    TResourceString* Upper = FindResourceString(QStringLiteral("upasswordgenerator.suppercase"));
    // Stops the test before the pointer is used if the identifier is unknown.
    QVERIFY(Upper);
    // Changes the text for the whole program; cleanup puts it back after this test.
    Upper->SetText(QStringLiteral("Majuscules"));
    QCOMPARE(::WordCaseName(pgcUpper), QStringLiteral("Majuscules"));
    // The upper-case string was looked up above, so these four complete the set. A translation
    // finds a text by its identifier, so a renamed one would lose its translation without any
    // other sign.
    for (const char* Identifier : {"upasswordgenerator.soriginal", "upasswordgenerator.slowercase",
                                   "upasswordgenerator.scapitalizewords", "upasswordgenerator.srandomcaseperword"})
        QVERIFY2(FindResourceString(QString::fromLatin1(Identifier)), Identifier);
}

// Runs without an application object, so the tests here must not depend on one.
QTEST_APPLESS_MAIN(tst_uPasswordGenerator)
#include "tst_uPasswordGenerator.moc"
