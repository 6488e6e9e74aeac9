// SPDX-License-Identifier: GPL-3.0-or-later
// The password generators: the base TPwdGen with the optional format template step, the
// character-set generator and the word generator with its word case.
#pragma once

#include "generator/uRandom.h"
#include "generator/uWordLists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class TEveryClassDraw;

// Configured through its properties, told once that a batch begins (Prepare), then asked for one
// password at a time (Generate). A password is always one line that shows every character and can
// be typed (IsDrawable): the custom characters drop those that are not drawable, the word delimiter
// too but for Tab, word lists hold no word with one, and a template's literals leave them out.
class TPwdGen
{
public:
    virtual ~TPwdGen() = default;

    bool UsePasswordFormat() const { return FUsePasswordFormat; }
    void SetUsePasswordFormat(bool Value) { FUsePasswordFormat = Value; }
    QString PasswordFormat() const { return FPasswordFormat; }
    void SetPasswordFormat(const QString& Value) { FPasswordFormat = Value; }

    void Prepare();
    // One raw password, reshaped by PasswordFormat when UsePasswordFormat is set.
    QString Generate();
    // The password Generate would give, drawn alike, appended to Bytes as ASCII without a string
    // of its own; false, leaving Bytes and the random source as they were, where this generator
    // cannot (its password may be other than ASCII, or needs more than one draw).
    virtual bool AppendAscii(QByteArray& Bytes);

protected:
    virtual void DoPrepare();
    virtual QString DoGenerate() = 0;

private:
    bool FUsePasswordFormat = false;
    QString FPasswordFormat;
};

// Draws from the code points of one character set, set up once for every password drawn from it.
class TCharacterDraw
{
public:
    explicit TCharacterDraw(const QString& Characters);
    // Length characters (code points) drawn independently and uniformly from the code points of
    // the set. A character outside the Basic Multilingual Plane is drawn whole. Empty when Length
    // is below 1 or the set is empty.
    QString Draw(std::int32_t Length) const;
    // Whether the set has characters and every one is ASCII.
    bool Ascii() const { return FAscii; }
    // What Draw(Length) gives, drawn alike, into Out as ASCII (Length bytes): only for an Ascii() set.
    void DrawAscii(std::int32_t Length, char* Out) const;

private:
    // Calls Write(Indices) for the drawn indices of Length characters, a block at a time.
    template <typename TWrite> void DrawIndices(std::int32_t Length, TWrite&& Write) const;

    QList<uint> FSet;
    bool FAscii;
    bool FWide;
    TRandomIndexDraw FIndex;
};

// Draws every character independently and uniformly from a set built of five switchable sources;
// with EveryClass, uniformly among the passwords that hold every kind of the set (Kinds) at least
// once, a character occurring k times in a kind still drawn k times as often as one occurring once.
class TPwdGenCharacters : public TPwdGen
{
public:
    bool UseLowerLetters() const { return FUseLowerLetters; }
    void SetUseLowerLetters(bool Value);
    bool UseUpperLetters() const { return FUseUpperLetters; }
    void SetUseUpperLetters(bool Value);
    bool UseDigits() const { return FUseDigits; }
    void SetUseDigits(bool Value);
    bool DoubleProbabilityOfDigits() const { return FDoubleProbabilityOfDigits; }
    void SetDoubleProbabilityOfDigits(bool Value);
    bool UseSymbols() const { return FUseSymbols; }
    void SetUseSymbols(bool Value);
    bool NoSimilarChars() const { return FNoSimilarChars; }
    void SetNoSimilarChars(bool Value);
    bool UseCustomChars() const { return FUseCustomChars; }
    void SetUseCustomChars(bool Value);
    QString CustomChars() const { return FCustomChars; }
    void SetCustomChars(const QString& Value);
    // Characters never drawn, whichever source holds them.
    QString ExcludedChars() const { return FExcludedChars; }
    void SetExcludedChars(const QString& Value);
    std::int32_t PasswordLength() const { return FPasswordLength; }
    void SetPasswordLength(std::int32_t Value) { FPasswordLength = Value; }
    bool EveryClass() const { return FEveryClass; }
    void SetEveryClass(bool Value);

    // The 32 printable ASCII punctuation marks, in ASCII order.
    static constexpr QStringView Symbols = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    // The look-alikes that NoSimilarChars leaves out, here and under password rules: of the
    // letters and digits, and of the symbols the apostrophe and the grave accent (one for the
    // other) and the bar (for l, I and 1).
    static constexpr QStringView SimilarChars = u"1iIl0oO'`|";

    // The character set split into the kinds that EveryClass asks for: the characters of each
    // chosen class (lower, upper, digits, symbols, in that order; custom characters that fall in a
    // chosen class count in it), then the custom characters that fall in none, when there are
    // any. Each keeps every occurrence it has in the set; a chosen class whose characters are all
    // excluded is an empty kind.
    QStringList Kinds() const;
    // How many characters of a raw password show in the password: what the template pours into
    // its groups, or the whole length. EveryClass asks these for every kind.
    std::int32_t CharactersShown() const;
    // The draw that EveryClass uses, for the current set and CharactersShown().
    const TEveryClassDraw& EveryClassDraw() const;

    // The character set: a sequence in which a character occurring k times is drawn k times as
    // often. Built on first use after a change and cached; empty when no source is on.
    QString GetCharacters() const;
    void InvalidateCharacters();

    bool AppendAscii(QByteArray& Bytes) override;

protected:
    QString DoGenerate() override;

private:
    void SetSource(bool& Field, bool Value);

    bool FUseLowerLetters = false;
    bool FUseUpperLetters = false;
    bool FUseDigits = false;
    bool FDoubleProbabilityOfDigits = false;
    bool FUseSymbols = false;
    bool FNoSimilarChars = false;
    bool FUseCustomChars = false;
    QString FCustomChars;
    QString FExcludedChars;
    std::int32_t FPasswordLength = 0;
    bool FEveryClass = false;
    mutable QString FCharacters;
    mutable bool FCharactersValid = false;
    // Made from the set on the first password after a change.
    std::optional<TCharacterDraw> FDraw;
    // Made on first use after a change of the set or of CharactersShown(). A copy of the
    // generator makes its own: the draw remembers counts as it goes, which two generators on two
    // threads must not share.
    struct TEveryClassCache
    {
        TEveryClassCache() = default;
        TEveryClassCache(const TEveryClassCache&) {}
        TEveryClassCache& operator=(const TEveryClassCache&)
        {
            Draw.reset();
            return *this;
        }
        // Never shared; a shared_ptr binds its deleter where the draw is made, so this header
        // needs no definition of the draw.
        std::shared_ptr<const TEveryClassDraw> Draw;
    };
    mutable TEveryClassCache FEveryClassDraw;
};

// Text without every code point that Excluded holds.
QString WithoutCharacters(const QString& Text, const QString& Excluded);

// The word case; persisted as its number.
enum TPwdGenCase : int
{
    pgcNone = 0,
    pgcLower = 1,
    pgcUpper = 2,
    pgcCapitalize = 3,
    pgcRandom = 4
};

// Word case on code points with Qt's locale-independent simple case mapping (one code point to one
// code point); characters without case stay. pgcRandom draws a coin: lower case on true.
QString ApplyWordCase(QStringView Word, TPwdGenCase Case);
// The same, appended to Text.
void AppendWordCase(QString& Text, QStringView Word, TPwdGenCase Case);
// The display text of Case (0 to 4) as currently translated; empty for any other value.
QString WordCaseName(int Case);

// Joins NumWords words drawn from Words in the chosen case with Delimiter, optionally with one
// random digit and one random symbol attached to the start or end of random words.
class TPwdGenWords : public TPwdGen
{
public:
    // The list itself, filled in place; a word occurring k times is drawn k times as often.
    TWordList& Words() { return FWords; }
    const TWordList& Words() const { return FWords; }
    void SetWords(const TWordList& Value) { FWords = Value; }
    std::int32_t NumWords() const { return FNumWords; }
    void SetNumWords(std::int32_t Value) { FNumWords = Value; }
    QString Delimiter() const { return FDelimiter; }
    void SetDelimiter(const QString& Value);
    TPwdGenCase WordCase() const { return FWordCase; }
    void SetWordCase(TPwdGenCase Value) { FWordCase = Value; }
    bool AddRandomDigitAndSymbol() const { return FAddRandomDigitAndSymbol; }
    void SetAddRandomDigitAndSymbol(bool Value) { FAddRandomDigitAndSymbol = Value; }
    // Characters the random digit and symbol are never drawn from (the words are left out of the
    // list by LeaveOutExcludedWords).
    QString ExcludedChars() const { return FExcludedChars; }
    void SetExcludedChars(const QString& Value) { FExcludedChars = Value; }
    // How many words the list held before the excluded ones were left out.
    qsizetype ListedWords() const { return FListedWords; }
    void SetListedWords(qsizetype Value) { FListedWords = Value; }
    // RandomDigits and RandomSymbols without the excluded characters.
    QString DigitSet() const { return WithoutCharacters(RandomDigits.toString(), FExcludedChars); }
    QString SymbolSet() const { return WithoutCharacters(RandomSymbols.toString(), FExcludedChars); }

    // The sets that AddRandomDigitAndSymbol draws from. The symbols are all ASCII punctuation but
    // the double quote and the apostrophe, so a password can be quoted as it stands.
    static constexpr QStringView RandomDigits = u"1234567890";
    static constexpr QStringView RandomSymbols = u"!#$%&()*+,-./:;<=>?@[\\]^_`{|}~";

    // Attaches one random code point of Characters to the start or end of a random entry of List;
    // nothing when either is empty.
    static void InsertRandomCharacter(QStringList& List, const QString& Characters);
    // The entries with Delimiter between them, never before the first or after the last.
    static QString JoinWords(const QStringList& List, const QString& Delimiter);

protected:
    QString DoGenerate() override;

private:
    TWordList FWords;
    std::int32_t FNumWords = 0;
    QString FDelimiter;
    TPwdGenCase FWordCase = pgcNone;
    bool FAddRandomDigitAndSymbol = false;
    QString FExcludedChars;
    qsizetype FListedWords = 0;
};

// Leaves out of Words, in place, every word that would show one of the Excluded characters in the
// word case Case: in random case, in either of its two forms.
void LeaveOutExcludedWords(TWordList& Words, const QString& Excluded, TPwdGenCase Case);
