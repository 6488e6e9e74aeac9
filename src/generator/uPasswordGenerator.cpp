// SPDX-License-Identifier: GPL-3.0-or-later
// The password generators and the word case.
#include "generator/uPasswordGenerator.h"

#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "generator/uEveryClass.h"
#include "generator/uPasswordFormat.h"
#include "generator/uPasswordStrength.h"
#include "generator/uRandom.h"

#include <algorithm>
#include <array>

namespace {

// Draws random passwords from a set of characters or a list of words, and converts the case of
// words. Generate takes the raw password from DoGenerate and, if a template is on, pours it into
// the template. The character generator builds its set and draw objects at first use and keeps
// them until a setter changes what they depend on; TCharacterDraw turns blocks of random indices
// into characters. The word generator draws words, converts their case, may add a digit and a
// symbol, and joins them with the delimiter, so its list must be filled beforehand.
TResourceString sOriginal("upasswordgenerator.soriginal", "Original");
TResourceString sLowerCase("upasswordgenerator.slowercase", "Lower case");
TResourceString sUpperCase("upasswordgenerator.suppercase", "Upper case");
TResourceString sCapitalizeWords("upasswordgenerator.scapitalizewords", "Capitalize words");
TResourceString sRandomCasePerWord("upasswordgenerator.srandomcaseperword", "Random case per word");

// The classes must stay ASCII and share no character: Kinds looks up only code points below 0x80
// in them and gives each to the first chosen class that holds it.
constexpr QStringView LowerLetters = u"abcdefghijklmnopqrstuvwxyz";
constexpr QStringView UpperLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr QStringView Digits = u"1234567890";

// Maps every code point of Text on its own, so a surrogate pair is never split and the number of
// characters never changes.
void AppendConvertedCase(QString& Result, QStringView Text, bool Upper)
{
    // ReadCodePoint moves At forward, so the loop has no step of its own. The mapping is one to
    // one: "straße" in upper case becomes "STRAßE", not "STRASSE".
    for (qsizetype At = 0; At < Text.size();) {
        const char32_t CodePoint = ReadCodePoint(Text, At);
        AppendCodePoint(Result, Upper ? QChar::toUpper(CodePoint) : QChar::toLower(CodePoint));
    }
}

} // namespace

void TPwdGen::Prepare()
{
    DoPrepare();
}

void TPwdGen::DoPrepare() {}

QString TPwdGen::Generate()
{
    const QString Password = DoGenerate();
    // The groups take their characters from the front of the raw password: "abcdefghij" in the
    // template "4-*-4" becomes "abcd-ef-ghij", the star getting the 2 that the fixed groups leave.
    if (FUsePasswordFormat)
        return FormatPassword(FPasswordFormat, Password);
    return Password;
}

// False means that nothing was appended and the caller has to fall back on Generate.
bool TPwdGen::AppendAscii(QByteArray&)
{
    return false;
}

// Shared by the switches that the set or its draws depend on. Setting the value a switch already
// has keeps the cached set, so repeated calls cost nothing.
void TPwdGenCharacters::SetSource(bool& Field, bool Value)
{
    if (Field == Value)
        return;
    Field = Value;
    InvalidateCharacters();
}

void TPwdGenCharacters::SetUseLowerLetters(bool Value)
{
    SetSource(FUseLowerLetters, Value);
}

void TPwdGenCharacters::SetUseUpperLetters(bool Value)
{
    SetSource(FUseUpperLetters, Value);
}

void TPwdGenCharacters::SetUseDigits(bool Value)
{
    SetSource(FUseDigits, Value);
}

void TPwdGenCharacters::SetDoubleProbabilityOfDigits(bool Value)
{
    SetSource(FDoubleProbabilityOfDigits, Value);
}

void TPwdGenCharacters::SetUseSymbols(bool Value)
{
    SetSource(FUseSymbols, Value);
}

void TPwdGenCharacters::SetEveryClass(bool Value)
{
    SetSource(FEveryClass, Value);
}

void TPwdGenCharacters::SetNoSimilarChars(bool Value)
{
    SetSource(FNoSimilarChars, Value);
}

void TPwdGenCharacters::SetUseCustomChars(bool Value)
{
    SetSource(FUseCustomChars, Value);
}

void TPwdGenCharacters::SetCustomChars(const QString& Value)
{
    // The cleaned text is what gets compared and stored, so a change that touches only characters
    // that are never drawn does not drop the cached set.
    const QString Drawable = DrawableText(Value);
    if (FCustomChars == Drawable)
        return;
    FCustomChars = Drawable;
    InvalidateCharacters();
}

void TPwdGenCharacters::SetExcludedChars(const QString& Value)
{
    if (FExcludedChars == Value)
        return;
    FExcludedChars = Value;
    InvalidateCharacters();
}

// The set and both draw objects must go together: a draw left behind would keep producing
// characters from the old set.
void TPwdGenCharacters::InvalidateCharacters()
{
    FCharactersValid = false;
    FCharacters.clear();
    FDraw.reset();
    FEveryClassDraw.Draw.reset();
}

QString TPwdGenCharacters::GetCharacters() const
{
    // A separate flag, because an empty set is a valid result that FCharacters alone could not
    // tell from one not yet built. This const method fills the cache without a lock, so two
    // threads must not share a generator.
    if (FCharactersValid)
        return FCharacters;
    QString Characters;
    if (FUseLowerLetters)
        Characters += LowerLetters;
    if (FUseUpperLetters)
        Characters += UpperLetters;
    if (FUseDigits) {
        Characters += Digits;
        // Listing the digits twice doubles their weight, as each entry of the set is equally
        // likely: with lower-case letters a digit comes up in 20 of 46 draws instead of 10 of 36.
        // Nothing here may therefore remove duplicates.
        if (FDoubleProbabilityOfDigits)
            Characters += Digits;
    }
    if (FUseSymbols)
        Characters += Symbols;
    if (FNoSimilarChars)
        Characters.removeIf([](QChar Ch) { return TPwdGenCharacters::SimilarChars.contains(Ch); });
    // After the filter: custom characters are the user's explicit choice and always stay.
    if (FUseCustomChars)
        Characters += FCustomChars;
    // Last: what the user excludes never comes back, not even as a custom character.
    FCharacters = WithoutCharacters(Characters, FExcludedChars);
    FCharactersValid = true;
    return FCharacters;
}

QStringList TPwdGenCharacters::Kinds() const
{
    // The chosen classes in their order; the classes share no character.
    QList<QStringView> Chosen;
    for (const auto& [On, Class] :
         {std::pair{FUseLowerLetters, LowerLetters}, std::pair{FUseUpperLetters, UpperLetters},
          std::pair{FUseDigits, Digits}, std::pair{FUseSymbols, Symbols}}) {
        if (On)
            Chosen.append(Class);
    }
    // Starts with one empty string per chosen class. A class whose characters were all filtered
    // out stays empty at its place, and RefuseUncoverable depends on finding it there.
    QStringList Kinds(Chosen.size());
    QString Custom;
    const QString Characters = GetCharacters();
    for (qsizetype At = 0; At < Characters.size();) {
        const qsizetype Start = At;
        const char32_t CodePoint = ReadCodePoint(Characters, At);
        // A custom character inside a chosen class counts for that class. With lower-case letters
        // and digits chosen and "x7é" as custom characters, "x" and "7" join their classes and "é"
        // forms a third kind.
        const auto Home = std::find_if(Chosen.begin(), Chosen.end(), [&](QStringView Class) {
            return CodePoint < 0x80 && Class.contains(QChar(char16_t(CodePoint)));
        });
        (Home == Chosen.end() ? Custom : Kinds[Home - Chosen.begin()]) +=
            QStringView(Characters).sliced(Start, At - Start);
    }
    if (!Custom.isEmpty())
        Kinds.append(Custom);
    return Kinds;
}

std::int32_t TPwdGenCharacters::CharactersShown() const
{
    if (!UsePasswordFormat())
        return std::max<std::int32_t>(FPasswordLength, 0);
    return std::int32_t(CharactersUsedByFormat(PasswordFormat(), FPasswordLength));
}

// The returned reference holds until the draw is rebuilt or a setter drops it, so use it at once
// and do not store it.
const TEveryClassDraw& TPwdGenCharacters::EveryClassDraw() const
{
    // The length and the template are set without touching the set, so the draw checks them.
    const std::int32_t Shown = CharactersShown();
    if (!FEveryClassDraw.Draw || FEveryClassDraw.Draw->Length() != Shown)
        FEveryClassDraw.Draw = std::make_shared<const TEveryClassDraw>(Kinds(), Shown);
    return *FEveryClassDraw.Draw;
}

bool TPwdGenCharacters::AppendAscii(QByteArray& Bytes)
{
    // Both cases need the work of DoGenerate or Generate, which this shortcut leaves out. Bytes is
    // untouched whenever the result is false.
    if (UsePasswordFormat() || FEveryClass)
        return false;
    if (!FDraw)
        FDraw.emplace(GetCharacters());
    // Also false for an empty set, so DrawAscii is not reached without characters to pick from.
    if (!FDraw->Ascii())
        return false;
    const std::int32_t Length = std::max<std::int32_t>(FPasswordLength, 0);
    const qsizetype Start = Bytes.size();
    Bytes.resize(Start + Length);
    FDraw->DrawAscii(Length, Bytes.data() + Start);
    return true;
}

QString TPwdGenCharacters::DoGenerate()
{
    if (!FDraw)
        FDraw.emplace(GetCharacters());
    if (!FEveryClass)
        return FDraw->Draw(FPasswordLength);
    // The characters that the template leaves out are drawn freely: they only keep the length
    // that its variable groups share.
    const TEveryClassDraw& Covering = EveryClassDraw();
    if (!Covering.Possible())
        return {};
    // The covering characters must come first, because the template fills its groups from the
    // front. If the groups show 8 of 12 characters, those 8 cover the classes and the 4 free ones
    // after them are dropped. Without a template the free part has length 0.
    return Covering.Draw() + FDraw->Draw(FPasswordLength - Covering.Length());
}

QString WithoutCharacters(const QString& Text, const QString& Excluded)
{
    if (Excluded.isEmpty())
        return Text;
    const QList<uint> Gone = Excluded.toUcs4();
    // Order and duplicates of what remains are kept, so weighted digits stay weighted:
    // "1234567890" without "05" gives "12346789".
    QList<uint> Kept = Text.toUcs4();
    Kept.removeIf([&](uint Ch) { return Gone.contains(Ch); });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(Kept.constData()), Kept.size());
}

// The set as code points, so that a character outside the Basic Multilingual Plane is drawn whole
// and no password ever holds half a surrogate pair.
TCharacterDraw::TCharacterDraw(const QString& Characters)
    : FSet(Characters.toUcs4()),
      FAscii(!FSet.isEmpty() && std::all_of(FSet.begin(), FSet.end(), [](uint Ch) { return Ch < 0x80; })),
      FWide(std::any_of(FSet.begin(), FSet.end(), [](uint Ch) { return QChar::requiresSurrogates(Ch); })),
      FIndex(std::uint32_t(FSet.size()))
{
}

// Draws in blocks through a fixed buffer, so memory does not grow with the length: 2500 indices
// arrive as 1024, 1024 and 452. Write may thus be called several times and must remember where it
// stopped. The set must not be empty.
template <typename TWrite> void TCharacterDraw::DrawIndices(std::int32_t Length, TWrite&& Write) const
{
    std::array<std::uint32_t, 1024> Indices;
    for (std::int32_t Left = Length; Left > 0;) {
        const std::int32_t Chunk = std::min<std::int32_t>(Left, Indices.size());
        const std::span Drawn(Indices.data(), std::size_t(Chunk));
        FIndex.Fill(Drawn);
        Write(std::span<const std::uint32_t>(Drawn));
        Left -= Chunk;
    }
}

QString TCharacterDraw::Draw(std::int32_t Length) const
{
    if (Length < 1 || FSet.isEmpty())
        return {};
    // Room for the worst case, two UTF-16 units per character if the set holds a surrogate pair.
    // Ten characters reserve 20 units; if 4 of them are pairs, 14 are used and the rest is cut off
    // below.
    QString Result(qsizetype(Length) * (FWide ? 2 : 1), Qt::Uninitialized);
    QChar* Out = Result.data();
    DrawIndices(Length, [&](std::span<const std::uint32_t> Indices) {
        if (FWide) {
            for (const std::uint32_t Index : Indices)
                Out = WriteCodePoint(Out, FSet[Index]);
        } else {
            for (const std::uint32_t Index : Indices)
                *Out++ = QChar(char16_t(FSet[Index]));
        }
    });
    Result.truncate(Out - Result.constData());
    return Result;
}

// Writes exactly Length bytes and no terminating zero, so Out needs that much room. Call it only
// when Ascii() is true, since the cast to char would cut larger code points.
void TCharacterDraw::DrawAscii(std::int32_t Length, char* Out) const
{
    // Set and Next live in registers: through the captured references, every byte written would
    // make them read again.
    DrawIndices(Length, [&Out, Set = FSet.constData()](std::span<const std::uint32_t> Indices) {
        char* Next = Out;
        for (const std::uint32_t Index : Indices)
            *Next++ = char(Set[Index]);
        // Carries the position over to the next block; without it a password longer than 1024
        // characters would overwrite its own start.
        Out = Next;
    });
}

void AppendWordCase(QString& Text, QStringView Word, TPwdGenCase Case)
{
    switch (Case) {
    case pgcLower:
        AppendConvertedCase(Text, Word, false);
        return;
    case pgcUpper:
        AppendConvertedCase(Text, Word, true);
        return;
    case pgcCapitalize: {
        // The length of the first character in UTF-16 units: 1 for "hELLO", which becomes "Hello",
        // 2 for a surrogate pair, and 0 for an empty word, which leaves both parts empty.
        const qsizetype First = Word.isEmpty() ? 0 : CodePointEnd(Word, 0);
        AppendConvertedCase(Text, Word.first(First), true);
        AppendConvertedCase(Text, Word.sliced(First), false);
        return;
    }
    case pgcRandom:
        // One random choice for the whole word. LeaveOutExcludedWords relies on this when it tests
        // just the lower-case and upper-case forms.
        AppendConvertedCase(Text, Word, !RandomBoolean());
        return;
    case pgcNone:
        break;
    }
    Text += Word;
}

QString ApplyWordCase(QStringView Word, TPwdGenCase Case)
{
    QString Result;
    Result.reserve(Word.size());
    AppendWordCase(Result, Word, Case);
    return Result;
}

// Takes a plain number, and one that names no case gives an empty string.
QString WordCaseName(int Case)
{
    switch (Case) {
    case pgcNone:
        return sOriginal.Text();
    case pgcLower:
        return sLowerCase.Text();
    case pgcUpper:
        return sUpperCase.Text();
    case pgcCapitalize:
        return sCapitalizeWords.Text();
    case pgcRandom:
        return sRandomCasePerWord.Text();
    }
    return {};
}

void TPwdGenWords::SetDelimiter(const QString& Value)
{
    FDelimiter = DrawableDelimiter(Value);
}

QString TPwdGenWords::DoGenerate()
{
    if (FWords.isEmpty() || FNumWords < 1)
        return {};
    QStringList Drawn;
    Drawn.reserve(FNumWords);
    // RandomBetween includes both ends, hence the last index and not the size. Draws are
    // independent, so a word can occur more than once.
    const std::int32_t LastWord = std::int32_t(FWords.size() - 1);
    for (std::int32_t I = 0; I < FNumWords; ++I) {
        const QStringView Word = FWords[RandomBetween(0, LastWord)];
        // Without a case rule the word is used where it lies in the list, which outlives Drawn; a
        // change (the digit or symbol) copies it first.
        Drawn.append(FWordCase == pgcNone ? QString::fromRawData(Word.data(), Word.size())
                                          : ApplyWordCase(Word, FWordCase));
    }
    if (FAddRandomDigitAndSymbol) {
        const QString Digits = DigitSet();
        const QString Symbols = SymbolSet();
        // Both characters can land at the same end of the same word. Were the digit always first,
        // the symbol would always be the outer one: "#7tree" could occur but "7#tree" could not.
        const bool DigitFirst = RandomBoolean();
        InsertRandomCharacter(Drawn, DigitFirst ? Digits : Symbols);
        InsertRandomCharacter(Drawn, DigitFirst ? Symbols : Digits);
    }
    return JoinWords(Drawn, FDelimiter);
}

// Tests words as they will be shown, not as they are listed. With "A" excluded, "apple" stays in
// its original case but goes for upper case, and for random case too, because one of its two forms
// shows the "A". Words is changed in place, so a different case or exclusion needs a freshly
// loaded list.
void LeaveOutExcludedWords(TWordList& Words, const QString& Excluded, TPwdGenCase Case)
{
    if (Excluded.isEmpty())
        return;
    const QList<uint> Gone = Excluded.toUcs4();
    const auto Shows = [&](const QString& Form) {
        const QList<uint> CodePoints = Form.toUcs4();
        return std::any_of(CodePoints.begin(), CodePoints.end(), [&](uint Ch) { return Gone.contains(Ch); });
    };
    // Random case draws lower or upper case for the whole word.
    const QList<TPwdGenCase> Forms = Case == pgcRandom ? QList<TPwdGenCase>{pgcLower, pgcUpper} : QList{Case};
    Words.Filter([&](QStringView Word) {
        return std::none_of(Forms.begin(), Forms.end(), [&](TPwdGenCase Form) { return Shows(ApplyWordCase(Word, Form)); });
    });
    Words.Squeeze();
}

void TPwdGenWords::InsertRandomCharacter(QStringList& List, const QString& Characters)
{
    if (List.isEmpty() || Characters.isEmpty())
        return;
    QString& Word = List[RandomBetween(0, std::int32_t(List.size() - 1))];
    const QList<uint> CodePoints = Characters.toUcs4();
    QString Character;
    // Draws a 1-based position and subtracts 1: for ten digits 1 to 10 becomes index 0 to 9.
    // Indexing code points keeps a surrogate pair whole.
    AppendCodePoint(Character, CodePoints[RandomBetween(1, std::int32_t(CodePoints.size())) - 1]);
    // The character goes to either end and never inside, so the word itself stays in one piece.
    if (RandomBoolean())
        Word.append(Character);
    else
        Word.prepend(Character);
}

QString TPwdGenWords::JoinWords(const QStringList& List, const QString& Delimiter)
{
    return List.join(Delimiter);
}
