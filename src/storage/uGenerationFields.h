// SPDX-License-Identifier: GPL-3.0-or-later
// Every generation field described once: its member of TGenerationParameters, where it is kept (a
// key of Settings.ini, or of [Generator] in Options.ini; a profile holds both kinds under the same
// names), its default and range, its command-line option, the window control that shows it, its
// words in a profile's summary, and whether it changes the strength or gives way to password
// rules. Loading, saving and resetting, profiles, the command line, its -v text, the summary and the
// window walk this one table (GenerationFields), so a field cannot be forgotten by one of them.
#pragma once

#include "base/uCommandLineOptions.h"
#include "base/uResourceStrings.h"
#include "generator/uGenerationParameters.h"
#include "storage/uGenerationKeys.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <variant>

class TIniFile;

// A field's value as the files, the command line and the controls know it: a switch, a number
// (an enumeration by its number) or a text.
using TFieldValue = std::variant<bool, std::int32_t, QString>;

// Where a field is kept beside a profile, which holds every field.
enum class TFieldHome
{
    // A key of section General of Settings.ini: one of its twenty, kept in TGenerationKeys.
    Settings,
    // A key of [Generator] in Options.ini, kept in a TGenerationParameters (Options.Generation,
    // TSavedGeneration::Beside).
    Options
};

// The generator a field belongs to: -v and the summary say it only for that generator's passwords,
// and its option chooses that generator.
enum class TFieldGenerator
{
    Any,
    Characters,
    Words
};

// What a stored number outside the field's range becomes.
enum class TOutOfRange
{
    // Held to the range, as a spin edit holds it.
    Clamped,
    // Fallback for a generation; the window's choice shows no item.
    NoneShown,
    // Fallback for a generation; the window's choice stays as it is.
    ShownUnchanged
};

// How a field's option sets it.
enum class TOptionUse
{
    // The option's value is the field's.
    Value,
    // The option's switch says the opposite ("--similar" clears NoSimilarChars).
    Opposite,
    // Giving the option at all sets the field ("--custom" ticks UseCustomChars).
    GivenTurnsOn
};

// How a text key is written: as it is, or quoted with inner quotes doubled, so that blanks survive
// the file's trimming (TGenerationKeys::EncodeWordDelimiter).
enum class TKeyForm
{
    Plain,
    Quoted
};

using TParameterMember =
    std::variant<bool TGenerationParameters::*, std::int32_t TGenerationParameters::*, QString TGenerationParameters::*,
                 TGeneratorType TGenerationParameters::*, TPwdGenCase TGenerationParameters::*>;
using TKeyMember =
    std::variant<std::monostate, bool TGenerationKeys::*, qint32 TGenerationKeys::*, QString TGenerationKeys::*>;

struct TGenerationField
{
    // The key in its file and in a profile.
    const char16_t* Key;
    TFieldHome Home;
    TParameterMember Parameter;
    // For a Settings key: its member of TGenerationKeys, which keeps the number as the file has it.
    TKeyMember Stored = {};
    TFieldValue Default = false;
    // For a number: its range, and what a stored number outside it becomes (Fallback but for Clamped).
    std::int32_t Minimum = 0;
    std::int32_t Maximum = 0;
    TOutOfRange OutOfRange = TOutOfRange::Clamped;
    std::int32_t Fallback = 0;
    TKeyForm Form = TKeyForm::Plain;
    // Options.ini writes a key that earlier versions did not know only once it differs from its
    // default or is in the file already, so a file stays as they left it.
    bool WrittenWhenDefault = true;
    TFieldGenerator Generator = TFieldGenerator::Any;
    // The long name of its command-line option in RunOptionSpecs; none when the command line does
    // not set it. Options of a generator choose it.
    const char* Option = nullptr;
    TOptionUse OptionUse = TOptionUse::Value;
    // The objectName of the window control that shows it.
    const char* Control = nullptr;
    // Its words in the summary of a profile ("%s" for its value); none when it is not said. The
    // head of the summary names the password (its length, the words and their list); the other
    // words follow in parentheses.
    const TResourceString* Summary = nullptr;
    bool SummaryHead = false;
    // The display text of a number (the word case), else the number itself.
    QString (*ValueName)(int Value) = nullptr;
    // The key of the switch or text this field needs: said only while that is set, and then in
    // place of its words (digits twice as likely, the rules of a site).
    const char16_t* Gate = nullptr;
    // The key of the field it goes with: a profile that holds that key gives this one too (empty
    // when it lacks it), and the control of that field shows both.
    const char16_t* GoesWith = nullptr;
    bool ChangesStrength = true;
    // Password rules decide it instead while they apply (RulesApply): not said, greyed out.
    bool OverriddenByRules = false;
    // It chooses characters: a summary in which none is said says "none chosen".
    bool ChoosesCharacters = false;
};

// Every field, in the order of the files (the twenty keys of Settings.ini keep theirs), of -v and
// of the summary.
std::span<const TGenerationField> GenerationFields();
// The field of Key, compared exactly; null when there is none.
const TGenerationField* FindGenerationField(QStringView Key);

TFieldValue ParameterValue(const TGenerationField& Field, const TGenerationParameters& Parameters);
void SetParameterValue(const TGenerationField& Field, TGenerationParameters& Parameters, const TFieldValue& Value);
// The value of a Settings key in Keys (the default for a field of another home), and the same set.
TFieldValue KeyValue(const TGenerationField& Field, const TGenerationKeys& Keys);
void SetKeyValue(const TGenerationField& Field, TGenerationKeys& Keys, const TFieldValue& Value);
// The value as saved: the TGenerationKeys member of a Settings key, else the parameter of Beside.
TFieldValue SavedValue(const TGenerationField& Field, const TSavedGeneration& Saved);
void SetSavedValue(const TGenerationField& Field, TSavedGeneration& Saved, const TFieldValue& Value);
// A saved value as a control holds it: a number held to its range or replaced by the fallback,
// a text cut to the 32767 characters of a one-line edit.
TFieldValue UsableValue(const TGenerationField& Field, const TFieldValue& Value);
// True when a number lies in the field's range; true for every other field.
bool InRange(const TGenerationField& Field, const TFieldValue& Value);
// The summary's and the command line's sense of "set": a switch on, a number other than 0, a
// text that is not empty.
bool IsSet(const TFieldValue& Value);

// True when the field counts for what Parameters make: it belongs to their generator, password rules
// do not decide it instead, and its gate is set. -v and the summary say only such fields.
bool FieldApplies(const TGenerationField& Field, const TGenerationParameters& Parameters);
// The option of that long name in RunOptionSpecs; null for none.
const TOptionSpec* FieldOption(const TGenerationField& Field);

// The key of Field in Section, in the form of its type (Current when the key is missing or unusable),
// and the same written.
TFieldValue ReadFieldValue(const TIniFile& Ini, QStringView Section, const TGenerationField& Field,
                           const TFieldValue& Current);
void WriteFieldValue(TIniFile& Ini, QStringView Section, const TGenerationField& Field, const TFieldValue& Value);
