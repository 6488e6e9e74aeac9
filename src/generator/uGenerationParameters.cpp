// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator/uGenerationParameters.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextUtils.h"
#include "generator/uRuleGenerator.h"
#include "generator/uWordLists.h"

#include <QFileInfo>
#include <algorithm>

// Turns one set of parameters into a configured generator and runs it. CreateGenerator first asks
// ExclusionProblem, then builds a rules, character or word generator, and reports settings that
// cannot work by throwing EVornakError before a password is made. GeneratePasswords calls Prepare
// once and then hands the passwords to a sink one by one, which GeneratePasswordText uses to join
// them into one text. GeneratorStrength picks the strength calculation from the generator's class.
TResourceString
    sNoPasswordCharacters("fmain.snopasswordcharacters",
                          "Selected parameters do not allow any characters to be used for generation of passwords.");
TResourceString sNoWordListSelected("fmain.snowordlistselected", "No word list selected.");
TResourceString sWordListFileNotFound("fmain.swordlistfilenotfound", "Word list file not found: %s");
TResourceString sWordListIsEmpty("fmain.swordlistisempty", "Word list is empty.");

namespace {
TResourceString sEveryClassTooShort("ugenerationparameters.severyclasstooshort",
                                    "A password with every chosen class at least once needs at least %s "
                                    "characters, one for each class (the custom characters outside the chosen "
                                    "classes count as one more), but the length is %s.");
TResourceString sEveryClassTemplate("ugenerationparameters.severyclasstemplate",
                                    "A password with every chosen class at least once needs at least %s "
                                    "characters in the groups of the format template, one for each class (the "
                                    "custom characters outside the chosen classes count as one more), but the "
                                    "groups hold %s.");
TResourceString sEveryClassExcluded("ugenerationparameters.severyclassexcluded",
                                    "No password can hold every chosen class at least once: the excluded "
                                    "characters take all characters of a chosen class.");

TResourceString sExcludedInDelimiter("ugenerationparameters.sexcludedindelimiter",
                                     "The word delimiter \"%s\" holds \"%s\", one of the characters not to include.");
TResourceString sExcludedInTemplate("ugenerationparameters.sexcludedintemplate",
                                    "The format template \"%s\" holds \"%s\", one of the characters not to include, "
                                    "as a character of its own.");
TResourceString sNoDigitLeft("ugenerationparameters.snodigitleft",
                             "The characters not to include (\"%s\") leave no digit to add to the words.");
TResourceString sNoSymbolLeft("ugenerationparameters.snosymbolleft",
                              "The characters not to include (\"%s\") leave no symbol to add to the words.");

// The first code point of Text that Excluded holds; empty for none.
QString FirstExcluded(const QString& Text, const QString& Excluded)
{
    // Both texts are compared as code points, so a surrogate pair is matched whole. The order of
    // Text decides: for Text "a-b" and Excluded "b-" the result is "-".
    const QList<uint> Gone = Excluded.toUcs4();
    for (const uint CodePoint : Text.toUcs4())
        if (Gone.contains(CodePoint))
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(&CodePoint), 1);
    return {};
}

// What a template copies into every password: all but its groups (digits and stars).
QString TemplateLiterals(const QString& Template)
{
    QString Literals;
    for (const QChar Ch : Template)
        if (!Ch.isDigit() && Ch != u'*')
            Literals += Ch;
    return Literals;
}

// Brings a length or word count into range: 0 and negative values become 1, and anything above
// MaxWindowCount becomes MaxWindowCount, so the generators are not handed a count that would draw
// nothing.
std::int32_t WindowCount(std::int32_t Value)
{
    return std::clamp(Value, 1, MaxWindowCount);
}

// The rules' classes without the excluded characters: a class that loses all of them leaves a
// demand nobody can meet, which the rule space reports.
TPasswordRules WithoutExcluded(TPasswordRules Rules, const QString& Excluded)
{
    // Rules is a copy, so the caller's rules stay as they were. The characters leave Allowed and
    // each Required set alike; otherwise a demand could still ask for a character that Allowed no
    // longer offers.
    const TCharSet Gone = TCharSet::Of(Excluded);
    Rules.Allowed = Rules.Allowed.Without(Gone);
    for (TCharSet& Required : Rules.Required)
        Required = Required.Without(Gone);
    return Rules;
}

std::unique_ptr<TPwdGen> CreateRulesGenerator(const TGenerationParameters& P)
{
    auto Generator = std::make_unique<TPwdGenRules>();
    // The exclusions go into the rules themselves, before SetRules, so the count below already
    // reflects them.
    Generator->SetRules(WithoutExcluded(ParsePasswordRules(P.PasswordRules), P.ExcludedCharacters));
    Generator->SetPasswordLength(WindowCount(P.PasswordLength));
    Generator->SetNoSimilarChars(P.NoSimilarChars);
    // Counted now, so that a rule nobody can satisfy is refused before the first password.
    Generator->Counter();
    return Generator;
}

// Refuses what no password can meet: a kind with no character left, or more kinds than characters
// where they must show.
void RefuseUncoverable(const TPwdGenCharacters& Generator)
{
    // Kinds keeps an empty entry for a chosen class that lost all its characters, which the first
    // test looks for. It runs before the length test because a longer password would not help
    // there.
    const QStringList Kinds = Generator.Kinds();
    if (std::any_of(Kinds.begin(), Kinds.end(), [](const QString& Kind) { return Kind.isEmpty(); }))
        throw EVornakError(sEveryClassExcluded.Text());
    // Each character can stand for one kind, so four kinds need four characters: with length 3 the
    // test 3 < 4 refuses, and the message names 4 and 3. Under a template, the characters shown in
    // its groups count, not the password length.
    const std::int32_t Shown = Generator.CharactersShown();
    if (Shown < Kinds.size()) {
        const TResourceString& Message = Generator.UsePasswordFormat() ? sEveryClassTemplate : sEveryClassTooShort;
        throw EVornakError(FormatMessage(Message.Text(), {QString::number(Kinds.size()), QString::number(Shown)}));
    }
}

std::unique_ptr<TPwdGen> CreateCharacterGenerator(const TGenerationParameters& P)
{
    // The setters may run in any order, since the character set is put together at the first
    // GetCharacters call, which comes after them all.
    auto Generator = std::make_unique<TPwdGenCharacters>();
    Generator->SetPasswordLength(WindowCount(P.PasswordLength));
    Generator->SetUseLowerLetters(P.UseLowerLetters);
    Generator->SetUseUpperLetters(P.UseUpperLetters);
    Generator->SetUseDigits(P.UseDigits);
    Generator->SetDoubleProbabilityOfDigits(P.DoubleDigitProbability);
    Generator->SetUseSymbols(P.UseSymbols);
    Generator->SetNoSimilarChars(P.NoSimilarChars);
    Generator->SetUseCustomChars(P.UseCustomChars);
    Generator->SetCustomChars(P.CustomChars);
    Generator->SetExcludedChars(P.ExcludedCharacters);
    Generator->SetUsePasswordFormat(P.UseCustomFormat);
    Generator->SetPasswordFormat(P.CustomFormat);
    Generator->SetEveryClass(P.EveryClass);
    // Needed before RefuseUncoverable: with no class chosen and no custom characters the list of
    // kinds is empty, and that check would let it pass.
    if (Generator->GetCharacters().isEmpty())
        throw EVornakError(sNoPasswordCharacters.Text());
    if (P.EveryClass)
        RefuseUncoverable(*Generator);
    return Generator;
}

std::unique_ptr<TPwdGen> CreateWordGenerator(const TGenerationParameters& P)
{
    std::unique_ptr<TPwdGenWords> Generator = WordGeneratorWithoutList(P);
    LoadWordList(WordListFileOf(P), Generator->Words());
    if (Generator->Words().isEmpty())
        throw EVornakError(sWordListIsEmpty.Text());
    // Taken before the filter below, which shrinks the list in place; afterwards the number of
    // words read could no longer be told.
    const qsizetype Listed = Generator->Words().size();
    LeaveOutExcludedWords(Generator->Words(), P.ExcludedCharacters, Generator->WordCase());
    Generator->SetListedWords(Listed);
    // A second test with its own message: the list had words, but the exclusions took them all.
    if (Generator->Words().isEmpty())
        throw EVornakError(NoWordLeftMessage(P.ExcludedCharacters));
    return Generator;
}
} // namespace

TResourceString sNoWordLeft("ugenerationparameters.snowordleft",
                            "Every word of the list holds one of the characters not to include (\"%s\"): "
                            "no word is left to draw.");

QString NoWordLeftMessage(const QString& Excluded)
{
    return FormatMessage(sNoWordLeft.Text(), {Excluded});
}

// Returns the first problem found as a message text and leaves throwing to the caller; an empty
// result means that none was found.
QString ExclusionProblem(const TGenerationParameters& P)
{
    const QString& Excluded = P.ExcludedCharacters;
    if (Excluded.isEmpty())
        return {};
    if (P.GeneratorType == gtWords) {
        // Cleaned the same way as in TPwdGenWords::SetDelimiter, so a character that never reaches
        // a password is not reported.
        const QString Delimiter = DrawableDelimiter(P.WordDelimiter);
        if (const QString Found = FirstExcluded(Delimiter, Excluded); !Found.isEmpty())
            return FormatMessage(sExcludedInDelimiter.Text(), {Delimiter, Found});
        // A generator without its list is enough to learn which digits and symbols remain, and it
        // spares reading the file.
        const std::unique_ptr<TPwdGenWords> Words = WordGeneratorWithoutList(P);
        if (P.AddRandomDigitAndSymbol && Words->DigitSet().isEmpty())
            return FormatMessage(sNoDigitLeft.Text(), {Excluded});
        if (P.AddRandomDigitAndSymbol && Words->SymbolSet().isEmpty())
            return FormatMessage(sNoSymbolLeft.Text(), {Excluded});
    }
    // Skipped while rules apply, because the rules generator is not given the template. The digits
    // of a group are instructions, not output: excluding "4" does not clash with the template
    // "4-4", but excluding "-" does.
    if (P.GeneratorType == gtCharacters && P.UseCustomFormat && !RulesApply(P)) {
        if (const QString Found = FirstExcluded(TemplateLiterals(P.CustomFormat), Excluded); !Found.isEmpty())
            return FormatMessage(sExcludedInTemplate.Text(), {P.CustomFormat, Found});
    }
    return {};
}

std::unique_ptr<TPwdGen> CreateGenerator(const TGenerationParameters& Parameters)
{
    // Comes before the switch so that a clash is reported before a word list is looked up or read.
    if (const QString Problem = ExclusionProblem(Parameters); !Problem.isEmpty())
        throw EVornakError(Problem);
    switch (Parameters.GeneratorType) {
    case gtCharacters:
        return RulesApply(Parameters) ? CreateRulesGenerator(Parameters) : CreateCharacterGenerator(Parameters);
    case gtWords:
        return CreateWordGenerator(Parameters);
    // gtNone and unknown numbers end here, so callers must test for null before they use the
    // result.
    default:
        return nullptr;
    }
}

std::unique_ptr<TPwdGenWords> WordGeneratorWithoutList(const TGenerationParameters& Parameters)
{
    // Never given the custom format: word passwords are not reshaped by a template.
    auto Generator = std::make_unique<TPwdGenWords>();
    Generator->SetNumWords(WindowCount(Parameters.NumberOfWords));
    Generator->SetDelimiter(Parameters.WordDelimiter);
    Generator->SetWordCase(Parameters.WordCase);
    Generator->SetAddRandomDigitAndSymbol(Parameters.AddRandomDigitAndSymbol);
    Generator->SetExcludedChars(Parameters.ExcludedCharacters);
    return Generator;
}

QString WordListFileOf(const TGenerationParameters& Parameters)
{
    const QString Name = TrimBlanks(Parameters.WordListName);
    if (Name.isEmpty())
        throw EVornakError(sNoWordListSelected.Text());
    const QString FileName = ResolveWordListFile(Name);
    // isFile is also false for a folder, so a path to one is reported as not found.
    if (!QFileInfo(FileName).isFile())
        throw EVornakError(FormatMessage(sWordListFileNotFound.Text(), {FileName}));
    return FileName;
}

bool GeneratePasswords(const TGenerationParameters& Parameters, std::int64_t Count, const TPasswordSink& Emit,
                       const TGenerationControl& Control)
{
    // Without a generator nothing is emitted, yet the result is true: false is kept for a
    // cancelled run.
    if (const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters))
        return GeneratePasswords(*Generator, Count, Emit, Control);
    return true;
}

bool GeneratePasswords(TPwdGen& Generator, std::int64_t Count, const TPasswordSink& Emit,
                       const TGenerationControl& Control)
{
    // Done once per run, before the first password; a caller that loops with ForEachPassword
    // itself has to do this first.
    Generator.Prepare();
    return ForEachPassword(Count, Control, [&] { Emit(Generator.Generate()); });
}

bool RulesApply(const TGenerationParameters& Parameters)
{
    return Parameters.GeneratorType == gtCharacters && !TrimBlanks(Parameters.PasswordRules).isEmpty();
}

QString GeneratePasswordText(TPwdGen& Generator, std::int64_t Count, QStringView Separator,
                             const TGenerationControl& Control)
{
    QString Text;
    bool First = true;
    // The cancel result is not passed on, so a caller that must know whether the text is complete
    // has to look at its own Cancel flag.
    GeneratePasswords(
        Generator, Count,
        [&](const QString& Password) {
            // A flag instead of a test for an empty Text, because an empty first password must
            // still be followed by a separator. The reservation takes the first password as
            // typical: 10 passwords of 8 characters with a separator of 1 reserve 90, one more
            // than the 89 used. Longer passwords simply make Text grow.
            if (First)
                Text.reserve((Password.size() + Separator.size()) * Count);
            else
                Text += Separator;
            First = false;
            Text += Password;
        },
        Control);
    return Text;
}

// Tells the generators apart by their run-time class. The last cast is to a reference, so a
// generator of a further class throws std::bad_cast here until it gets a branch of its own.
TPasswordStrength GeneratorStrength(const TPwdGen& Generator)
{
    // Every compliant password is equally likely, so the entropy is log2 of their exact number.
    if (const auto* Rules = dynamic_cast<const TPwdGenRules*>(&Generator))
        return {Rules->Counter().Count().Log2(), true};
    if (const auto* Characters = dynamic_cast<const TPwdGenCharacters*>(&Generator))
        return CharactersStrength(*Characters);
    return WordsStrength(dynamic_cast<const TPwdGenWords&>(Generator));
}
