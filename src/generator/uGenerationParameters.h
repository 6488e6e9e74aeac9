// SPDX-License-Identifier: GPL-3.0-or-later
// Every parameter of a generation run as one value, and the widget-free pipeline over it: the
// generator it configures (with the refusals the user sees), the passwords it makes, and their
// strength. The window, the saved settings, a profile and the command line all produce this value.
#pragma once

#include "base/uConfig.h"
#include "base/uResourceStrings.h"
#include "generator/uPasswordGenerator.h"
#include "generator/uPasswordStrength.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// The messages of the pipeline. Their identifiers name the main window, where they were shown
// first; the catalogues are keyed by them.
extern TResourceString sNoPasswordCharacters;
extern TResourceString sNoWordListSelected;
extern TResourceString sWordListFileNotFound;
extern TResourceString sWordListIsEmpty;

// Which generator a run uses; stored as its number (GeneratorType of Settings.ini and profiles).
// Any other number generates nothing.
enum TGeneratorType : std::int32_t
{
    gtNone = 0,
    gtCharacters = 1,
    gtWords = 2
};

struct TGenerationParameters
{
    TGeneratorType GeneratorType = gtCharacters;
    std::int32_t PasswordLength = 1;
    std::int32_t NumberOfPasswords = 1;
    bool UseLowerLetters = false;
    bool UseUpperLetters = false;
    bool UseDigits = false;
    // The 32 printable ASCII punctuation marks.
    bool UseSymbols = false;
    // Every chosen class at least once (the custom characters outside them as one more kind).
    bool EveryClass = false;
    bool DoubleDigitProbability = false;
    bool NoSimilarChars = false;
    QString CustomChars;
    QString CustomFormat;
    bool UseCustomChars = false;
    bool UseCustomFormat = false;
    // Never drawn, whatever else chooses the characters (the set, custom characters, rules).
    QString ExcludedCharacters;
    std::int32_t NumberOfWords = 1;
    QString WordDelimiter;
    // A list name of the Words folder, or a path.
    QString WordListName;
    TPwdGenCase WordCase = pgcNone;
    bool AddRandomDigitAndSymbol = false;
    // A text of the password rules language; when it is not blank, the character generator makes
    // passwords that satisfy it instead of using the class switches, custom characters, digit
    // weighting and template.
    QString PasswordRules;
    // The listed website whose rules PasswordRules holds, empty for rules typed out; the
    // generator does not read it, the strength figure and the saved settings name it.
    QString PasswordSite;

    bool operator==(const TGenerationParameters&) const = default;
};

// Why the excluded characters leave the parameters no password, or empty: a word delimiter or a
// template's own character that holds one, or no digit or symbol left to add to words. A list
// whose every word holds one is found only when it is read (NoWordLeftMessage).
QString ExclusionProblem(const TGenerationParameters& Parameters);
QString NoWordLeftMessage(const QString& Excluded);

// The generator the parameters describe, ready for Prepare, or none for gtNone or an unknown type.
// Lengths and word counts are held to 1..MaxWindowCount. Throws EVornakError when the parameters
// cannot produce a password: no characters, no list chosen, a list that is missing or empty (or
// left empty by the excluded characters, whose words are left out for the run), ExclusionProblem,
// or password rules that do not parse or that no password can satisfy.
std::unique_ptr<TPwdGen> CreateGenerator(const TGenerationParameters& Parameters);
// The word generator without its list, and the file of the chosen list (throws EVornakError when
// none is chosen or the file does not exist): what the live strength figure needs without
// reading the list on every change.
std::unique_ptr<TPwdGenWords> WordGeneratorWithoutList(const TGenerationParameters& Parameters);
QString WordListFileOf(const TGenerationParameters& Parameters);

// How a caller follows a long run and ends it early, from another thread if it likes (the run
// itself stays on the thread that calls it, with the generator it was given):
// - Progress, when set, is called on the generating thread after every password with how many
//   are made and how many were asked for;
// - Cancel, when set, is read before every password: once it holds true the run stops there.
struct TGenerationControl
{
    std::function<void(std::int64_t Done, std::int64_t Total)> Progress;
    const std::atomic<bool>* Cancel = nullptr;
};

// Makes Count passwords one after another and hands each to Emit; nothing for gtNone or an
// unknown generator type. Errors as CreateGenerator, before the first password. Returns false
// when the run was cancelled.
using TPasswordSink = std::function<void(const QString& Password)>;
bool GeneratePasswords(const TGenerationParameters& Parameters, std::int64_t Count, const TPasswordSink& Emit,
                       const TGenerationControl& Control = {});
// The same with a generator made by CreateGenerator (Prepare is called here).
bool GeneratePasswords(TPwdGen& Generator, std::int64_t Count, const TPasswordSink& Emit,
                       const TGenerationControl& Control = {});
// The loop of GeneratePasswords over a generator already prepared: calls Emit() Count times with
// the control's cancel and progress, without a function object per password.
template <typename TEmit> bool ForEachPassword(std::int64_t Count, const TGenerationControl& Control, TEmit&& Emit)
{
    for (std::int64_t Done = 0; Done < Count; ++Done) {
        if (Control.Cancel && Control.Cancel->load(std::memory_order_relaxed))
            return false;
        Emit();
        if (Control.Progress)
            Control.Progress(Done + 1, Count);
    }
    return true;
}
// Count passwords as one text, Separator between them and none after the last (so a password
// that ends in a blank stays whole). A cancelled run gives the passwords made until then.
QString GeneratePasswordText(TPwdGen& Generator, std::int64_t Count, QStringView Separator,
                             const TGenerationControl& Control = {});

// True when the parameters' password rules are in force: a character generator and a rule text that is not blank.
bool RulesApply(const TGenerationParameters& Parameters);

// The strength of one password of a configured generator.
TPasswordStrength GeneratorStrength(const TPwdGen& Generator);
