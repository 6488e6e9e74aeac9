// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/uGenerationFields.h"

#include "base/uConfig.h"
#include "base/uTextUtils.h"
#include "storage/uIniFile.h"

#include <algorithm>

namespace {
// The summary's words of the fields.
TResourceString sSummaryLength("ugenerationfields.ssummarylength", "%s character", "%s characters");
// The first argument is the text's key, the rest its English wording. The table in MakeFields
// keeps only the addresses of these objects, so they stay at namespace scope, where they outlive
// each use of the table.
TResourceString sSummaryLower("ugenerationfields.ssummarylower", "lower letters");
TResourceString sSummaryUpper("ugenerationfields.ssummaryupper", "upper letters");
TResourceString sSummaryDigits("ugenerationfields.ssummarydigits", "digits");
TResourceString sSummarySymbols("ugenerationfields.ssummarysymbols", "symbols");
TResourceString sSummaryEveryClass("ugenerationfields.ssummaryeveryclass", "every chosen kind at least once");
// Said only beside the digits themselves: the field's Gate is UseDigits, so FieldApplies turns it
// down while digits are off.
TResourceString sSummaryDoubleDigits("ugenerationfields.ssummarydoubledigits", "digits twice as likely");
TResourceString sSummaryNoSimilar("ugenerationfields.ssummarynosimilar", "no look-alikes");
// The field with the text carries these words, and the switch UseCustomChars, which has none, is
// its Gate. Characters that are typed in but switched off are therefore not said. The format works
// the same way.
TResourceString sSummaryCustom("ugenerationfields.ssummarycustom", "custom \"%s\"");
TResourceString sSummaryFormat("ugenerationfields.ssummaryformat", "format \"%s\"");
// Singular and plural form, as with the length; "%s" takes the number.
TResourceString sSummaryWords("ugenerationfields.ssummarywords", "%s word", "%s words");
TResourceString sSummaryDelimiter("ugenerationfields.ssummarydelimiter", "joined by \"%s\"");
TResourceString sSummaryWordList("ugenerationfields.ssummarywordlist", "of the list \"%s\"");
// "%s" gets the display text from WordCaseName, the field's ValueName, not the stored number.
TResourceString sSummaryCase("ugenerationfields.ssummarycase", "case: %s");
TResourceString sSummaryDigitAndSymbol("ugenerationfields.ssummarydigitandsymbol", "a digit and a symbol added");
TResourceString sSummaryRules("ugenerationfields.ssummaryrules", "by the rules \"%s\"");
TResourceString sSummarySiteRules("ugenerationfields.ssummarysiterules", "by the rules of %s");
TResourceString sSummaryExcluded("ugenerationfields.ssummaryexcluded", "never \"%s\"");

// The longest text a one-line edit holds; it cuts longer ones when they are set.
constexpr qsizetype LineEditMaxLength = 32767;

using P = TGenerationParameters;
using K = TGenerationKeys;
using H = TFieldHome;
using G = TFieldGenerator;

// Builds the table row by row. The row order is what callers see as the order of the keys and of
// the summary, so moving a row moves its key. Rows kept in Options.ini may stand between those of
// Settings.ini, because ForEachSettingsField skips them.
std::vector<TGenerationField> MakeFields()
{
    // Designated initializers must follow the order in which TGenerationField declares its
    // members. Default must hold the same type as the field's members, with an enumeration given
    // as std::int32_t, because SetKeyValue and SetParameterValue take the value out with std::get,
    // which throws on another type. A numeric row needs both Minimum and Maximum, since they are 0
    // when left out. A Settings row needs Stored; an Options row leaves it empty.
    return {
        {.Key = u"GeneratorType",
         .Home = H::Settings,
         .Parameter = &P::GeneratorType,
         .Stored = &K::GeneratorType,
         .Default = std::int32_t(gtCharacters),
         .Minimum = gtCharacters,
         .Maximum = gtWords,
         .OutOfRange = TOutOfRange::ShownUnchanged,
         .Fallback = gtCharacters,
         .Control = "PageControl_Parameters"},
        {.Key = u"PasswordLength",
         .Home = H::Settings,
         .Parameter = &P::PasswordLength,
         .Stored = &K::PasswordLength,
         .Default = std::int32_t(10),
         .Minimum = 1,
         .Maximum = MaxWindowCount,
         .Generator = G::Characters,
         .Option = "length",
         .Control = "SpinEdit_PasswordLength",
         .Summary = &sSummaryLength,
         .SummaryHead = true},
        {.Key = u"NumberOfPasswords",
         .Home = H::Settings,
         .Parameter = &P::NumberOfPasswords,
         .Stored = &K::NumberOfPasswords,
         .Default = std::int32_t(5),
         .Minimum = 1,
         .Maximum = MaxWindowCount,
         .Option = "count",
         .Control = "SpinEdit_NumberOfPasswords",
         .ChangesStrength = false},
        {.Key = u"PasswordRules",
         .Home = H::Options,
         .Parameter = &P::PasswordRules,
         .Default = QString(),
         .Generator = G::Characters,
         .Option = "rules",
         .Control = "Edit_PasswordRules",
         .Summary = &sSummaryRules,
         .ChoosesCharacters = true},
        {.Key = u"PasswordSite",
         .Home = H::Options,
         .Parameter = &P::PasswordSite,
         .Default = QString(),
         .Generator = G::Characters,
         .Control = "Edit_PasswordRules",
         .Summary = &sSummarySiteRules,
         .Gate = u"PasswordRules",
         .GoesWith = u"PasswordRules"},
        {.Key = u"UseLowerLetters",
         .Home = H::Settings,
         .Parameter = &P::UseLowerLetters,
         .Stored = &K::UseLowerLetters,
         .Default = true,
         .Generator = G::Characters,
         .Option = "lower",
         .Control = "CB_UseLowerLetters",
         .Summary = &sSummaryLower,
         .OverriddenByRules = true,
         .ChoosesCharacters = true},
        {.Key = u"UseUpperLetters",
         .Home = H::Settings,
         .Parameter = &P::UseUpperLetters,
         .Stored = &K::UseUpperLetters,
         .Default = true,
         .Generator = G::Characters,
         .Option = "upper",
         .Control = "CB_UseUpperLetters",
         .Summary = &sSummaryUpper,
         .OverriddenByRules = true,
         .ChoosesCharacters = true},
        {.Key = u"UseDigits",
         .Home = H::Settings,
         .Parameter = &P::UseDigits,
         .Stored = &K::UseDigits,
         .Default = true,
         .Generator = G::Characters,
         .Option = "digits",
         .Control = "CB_UseDigits",
         .Summary = &sSummaryDigits,
         .OverriddenByRules = true,
         .ChoosesCharacters = true},
        {.Key = u"UseSymbols",
         .Home = H::Options,
         .Parameter = &P::UseSymbols,
         .Default = false,
         .WrittenWhenDefault = false,
         .Generator = G::Characters,
         .Option = "symbols",
         .Control = "CB_UseSymbols",
         .Summary = &sSummarySymbols,
         .OverriddenByRules = true,
         .ChoosesCharacters = true},
        {.Key = u"EveryClass",
         .Home = H::Options,
         .Parameter = &P::EveryClass,
         .Default = false,
         .WrittenWhenDefault = false,
         .Generator = G::Characters,
         .Option = "every-class",
         .Control = "CB_EveryClass",
         .Summary = &sSummaryEveryClass,
         .OverriddenByRules = true},
        {.Key = u"DoubleDigitProbability",
         .Home = H::Settings,
         .Parameter = &P::DoubleDigitProbability,
         .Stored = &K::DoubleDigitProbability,
         .Default = true,
         .Generator = G::Characters,
         .Option = "double-digits",
         .Control = "CB_DoubleDigitProbability",
         .Summary = &sSummaryDoubleDigits,
         .Gate = u"UseDigits",
         .OverriddenByRules = true},
        {.Key = u"NoSimilarChars",
         .Home = H::Settings,
         .Parameter = &P::NoSimilarChars,
         .Stored = &K::NoSimilarChars,
         .Default = true,
         .Generator = G::Characters,
         .Option = "similar",
         .OptionUse = TOptionUse::Opposite,
         .Control = "CB_NoSimilarChars",
         .Summary = &sSummaryNoSimilar},
        {.Key = u"CustomChars",
         .Home = H::Settings,
         .Parameter = &P::CustomChars,
         .Stored = &K::CustomChars,
         .Default = QString(),
         .Generator = G::Characters,
         .Option = "custom",
         .Control = "Edit_CustomChars",
         .Summary = &sSummaryCustom,
         .Gate = u"UseCustomChars",
         .OverriddenByRules = true,
         .ChoosesCharacters = true},
        {.Key = u"CustomFormat",
         .Home = H::Settings,
         .Parameter = &P::CustomFormat,
         .Stored = &K::CustomFormat,
         .Default = QString(),
         .Generator = G::Characters,
         .Option = "format",
         .Control = "CB_CustomFormat",
         .Summary = &sSummaryFormat,
         .Gate = u"UseCustomFormat",
         .OverriddenByRules = true},
        {.Key = u"UseCustomChars",
         .Home = H::Settings,
         .Parameter = &P::UseCustomChars,
         .Stored = &K::UseCustomChars,
         .Default = false,
         .Generator = G::Characters,
         .Option = "custom",
         .OptionUse = TOptionUse::GivenTurnsOn,
         .Control = "CB_UseCustomChars",
         .OverriddenByRules = true},
        {.Key = u"UseCustomFormat",
         .Home = H::Settings,
         .Parameter = &P::UseCustomFormat,
         .Stored = &K::UseCustomFormat,
         .Default = false,
         .Generator = G::Characters,
         .Option = "format",
         .OptionUse = TOptionUse::GivenTurnsOn,
         .Control = "CB_UseCustomFormat",
         .OverriddenByRules = true},
        {.Key = u"NumberOfWords",
         .Home = H::Settings,
         .Parameter = &P::NumberOfWords,
         .Stored = &K::NumberOfWords,
         .Default = std::int32_t(5),
         .Minimum = 1,
         .Maximum = MaxWindowCount,
         .Generator = G::Words,
         .Option = "words",
         .Control = "SpinEdit_NumWords",
         .Summary = &sSummaryWords,
         .SummaryHead = true},
        {.Key = u"WordDelimiter",
         .Home = H::Settings,
         .Parameter = &P::WordDelimiter,
         .Stored = &K::WordDelimiter,
         .Default = QStringLiteral("-"),
         .Form = TKeyForm::Quoted,
         .Generator = G::Words,
         .Option = "delimiter",
         .Control = "Edit_WordDelimiter",
         .Summary = &sSummaryDelimiter},
        {.Key = u"WordListName",
         .Home = H::Settings,
         .Parameter = &P::WordListName,
         .Stored = &K::WordListName,
         .Default = QString(),
         .Generator = G::Words,
         .Option = "wordlist",
         .Control = "ComboBox_WordListName",
         .Summary = &sSummaryWordList,
         .SummaryHead = true},
        {.Key = u"WordCase",
         .Home = H::Settings,
         .Parameter = &P::WordCase,
         .Stored = &K::WordCase,
         .Default = std::int32_t(pgcNone),
         .Minimum = pgcNone,
         .Maximum = pgcRandom,
         .OutOfRange = TOutOfRange::NoneShown,
         .Fallback = pgcNone,
         .Generator = G::Words,
         .Option = "case",
         .Control = "ComboBox_WordCase",
         .Summary = &sSummaryCase,
         .ValueName = WordCaseName},
        {.Key = u"AddRandomDigitAndSymbol",
         .Home = H::Settings,
         .Parameter = &P::AddRandomDigitAndSymbol,
         .Stored = &K::AddRandomDigitAndSymbol,
         .Default = false,
         .Generator = G::Words,
         .Option = "digit-and-symbol",
         .Control = "CheckBox_AddRandomDigitAndSymbol",
         .Summary = &sSummaryDigitAndSymbol},
        {.Key = u"ExcludedCharacters",
         .Home = H::Options,
         .Parameter = &P::ExcludedCharacters,
         .Default = QString(),
         .Option = "exclude",
         .Control = "Edit_ExcludedChars",
         .Summary = &sSummaryExcluded},
    };
}
} // namespace

std::span<const TGenerationField> GenerationFields()
{
    // Built on the first call and never changed afterwards. The span, and the pointers that
    // FindGenerationField returns, therefore stay valid while the program runs.
    static const std::vector<TGenerationField> Fields = MakeFields();
    return Fields;
}

// A plain walk over the table, comparing with case: "UseDigits" is found, "usedigits" is not.
const TGenerationField* FindGenerationField(QStringView Key)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Key == QStringView(Field.Key))
            return &Field;
    return nullptr;
}

// The variant in Field.Parameter holds a pointer to member, and the visitor is compiled once for
// each member type it can point to. The value comes back as a copy, so changing it leaves
// Parameters alone.
TFieldValue ParameterValue(const TGenerationField& Field, const TGenerationParameters& Parameters)
{
    return std::visit(
        [&](auto Member) -> TFieldValue {
            const auto& Value = Parameters.*Member;
            // The decay is needed because decltype gives a const reference here, which is never an
            // enumeration type. Enumerations such as GeneratorType and WordCase leave as their
            // number, as TFieldValue has no alternative of their own for them.
            if constexpr (std::is_enum_v<std::decay_t<decltype(Value)>>)
                return std::int32_t(Value);
            else
                return Value;
        },
        Field.Parameter);
}

// Value must hold the alternative that ParameterValue would return for this field: a number for an
// enumeration, else the member's own type. std::get throws std::bad_variant_access for any other.
void SetParameterValue(const TGenerationField& Field, TGenerationParameters& Parameters, const TFieldValue& Value)
{
    std::visit(
        [&](auto Member) {
            auto& Target = Parameters.*Member;
            using TTarget = std::decay_t<decltype(Target)>;
            // The number is cast as it is, with no look at the field's range; UsableValue is the
            // function that brings a number into it.
            if constexpr (std::is_enum_v<TTarget>)
                Target = TTarget(std::get<std::int32_t>(Value));
            else
                Target = std::get<TTarget>(Value);
        },
        Field.Parameter);
}

// Unlike ParameterValue, this needs no case for enumerations: TGenerationKeys keeps them as plain
// numbers, so a number outside the range passes through unchanged.
TFieldValue KeyValue(const TGenerationField& Field, const TGenerationKeys& Keys)
{
    return std::visit(
        [&](auto Member) -> TFieldValue {
            // An Options field has std::monostate here, which points to no member. The test has to
            // be made at compile time, because the other branch would not compile for that type.
            if constexpr (std::is_same_v<decltype(Member), std::monostate>)
                return Field.Default;
            else
                return Keys.*Member;
        },
        Field.Stored);
}

// For a field without a Stored member this does nothing and reports nothing; SetSavedValue is the
// one that sends such a field to its parameter instead.
void SetKeyValue(const TGenerationField& Field, TGenerationKeys& Keys, const TFieldValue& Value)
{
    std::visit(
        [&](auto Member) {
            if constexpr (!std::is_same_v<decltype(Member), std::monostate>) {
                auto& Target = Keys.*Member;
                // Throws std::bad_variant_access when Value holds another type than the member.
                // Numbers are stored without a range check.
                Target = std::get<std::decay_t<decltype(Target)>>(Value);
            }
        },
        Field.Stored);
}

TFieldValue SavedValue(const TGenerationField& Field, const TSavedGeneration& Saved)
{
    // The home has to be asked first: KeyValue would answer for an Options field with its default,
    // not with what was saved. UseSymbols thus comes from Saved.Beside and UseDigits from
    // Saved.Keys.
    return Field.Home == TFieldHome::Options ? ParameterValue(Field, Saved.Beside) : KeyValue(Field, Saved.Keys);
}

void SetSavedValue(const TGenerationField& Field, TSavedGeneration& Saved, const TFieldValue& Value)
{
    // Must choose the same side as SavedValue, or a value set here would not be the one read back.
    if (Field.Home == TFieldHome::Options)
        SetParameterValue(Field, Saved.Beside, Value);
    else
        SetKeyValue(Field, Saved.Keys, Value);
}

bool InRange(const TGenerationField& Field, const TFieldValue& Value)
{
    const std::int32_t* Number = std::get_if<std::int32_t>(&Value);
    // Both ends belong to the range: a PasswordLength of 1 passes and 0 does not. Switches and
    // texts hold no number and pass.
    return !Number || (*Number >= Field.Minimum && *Number <= Field.Maximum);
}

TFieldValue UsableValue(const TGenerationField& Field, const TFieldValue& Value)
{
    // A text has no range, only a length: one of 40000 characters keeps its first 32767, and a
    // shorter one comes back whole.
    if (const QString* Text = std::get_if<QString>(&Value))
        return Text->left(LineEditMaxLength);
    const std::int32_t* Number = std::get_if<std::int32_t>(&Value);
    if (!Number || InRange(Field, Value))
        return Value;
    // A PasswordLength of 0 becomes 1, the nearest end of its range. For a choice the nearest item
    // would be arbitrary, so its row names a fallback.
    if (Field.OutOfRange == TOutOfRange::Clamped)
        return std::clamp(*Number, Field.Minimum, Field.Maximum);
    // NoneShown and ShownUnchanged both end here; they differ only in what the window shows. A
    // WordCase above pgcRandom becomes pgcNone.
    return Field.Fallback;
}

bool IsSet(const TFieldValue& Value)
{
    return std::visit(
        [](const auto& V) {
            // Text needs its own branch, as it is judged by being empty. A single blank counts as
            // set. Comparing with 0 serves switches and numbers alike.
            if constexpr (std::is_same_v<std::decay_t<decltype(V)>, QString>)
                return !V.isEmpty();
            else
                return V != 0;
        },
        Value);
}

bool FieldApplies(const TGenerationField& Field, const TGenerationParameters& Parameters)
{
    // A field of Any, such as ExcludedCharacters, counts for both generators. Any other counts
    // only for its own, so NumberOfWords is left out while characters are generated.
    const bool OfGenerator =
        Field.Generator == TFieldGenerator::Any ||
        (Field.Generator == TFieldGenerator::Characters && Parameters.GeneratorType == gtCharacters) ||
        (Field.Generator == TFieldGenerator::Words && Parameters.GeneratorType == gtWords);
    // Only the marked fields give way to the rules. PasswordLength and NoSimilarChars are not
    // marked and still count beside them.
    if (!OfGenerator || (Field.OverriddenByRules && RulesApply(Parameters)))
        return false;
    // Only the gate's value is tested, not whether the gate field itself applies.
    // DoubleDigitProbability, for example, needs UseDigits to be on. A key that matches no field
    // counts as no gate.
    const TGenerationField* Gate = Field.Gate ? FindGenerationField(Field.Gate) : nullptr;
    return !Gate || IsSet(ParameterValue(*Gate, Parameters));
}

const TOptionSpec* FieldOption(const TGenerationField& Field)
{
    // GeneratorType and PasswordSite, for example, name no option.
    if (!Field.Option)
        return nullptr;
    // Two fields may share one option: CustomChars and UseCustomChars both lead to "custom", the
    // one taking its value, the other being switched on by it.
    for (const TOptionSpec& Spec : RunOptionSpecs())
        if (qstrcmp(Spec.Name, Field.Option) == 0)
            return &Spec;
    return nullptr;
}

// Current does two jobs: its type decides how the key is read, and its value is handed over as the
// default. It must therefore have the field's own type, as the result of KeyValue does.
TFieldValue ReadFieldValue(const TIniFile& Ini, QStringView Section, const TGenerationField& Field,
                           const TFieldValue& Current)
{
    return std::visit(
        [&](const auto& Value) -> TFieldValue {
            using TValue = std::decay_t<decltype(Value)>;
            // In the quoted form the default is encoded before the read, since whatever comes back
            // is decoded. A missing key then still gives Current: - goes in as "-" and comes out
            // as - again.
            if constexpr (std::is_same_v<TValue, bool>)
                return Ini.ReadBool(Section, Field.Key, Value);
            else if constexpr (std::is_same_v<TValue, std::int32_t>)
                return std::int32_t(Ini.ReadInteger(Section, Field.Key, Value));
            else if (Field.Form == TKeyForm::Quoted)
                return TGenerationKeys::DecodeWordDelimiter(
                    Ini.ReadString(Section, Field.Key, TGenerationKeys::EncodeWordDelimiter(Value)));
            else
                return Ini.ReadString(Section, Field.Key, Value);
        },
        Current);
}

// The type held by Value picks the form. WrittenWhenDefault is not looked at here, so a caller
// that wants to leave out a default has to decide that before the call.
void WriteFieldValue(TIniFile& Ini, QStringView Section, const TGenerationField& Field, const TFieldValue& Value)
{
    std::visit(
        [&](const auto& V) {
            using TValue = std::decay_t<decltype(V)>;
            if constexpr (std::is_same_v<TValue, bool>)
                Ini.WriteBool(Section, Field.Key, V);
            else if constexpr (std::is_same_v<TValue, std::int32_t>)
                Ini.WriteInteger(Section, Field.Key, V);
            else
                Ini.WriteString(Section, Field.Key,
                                Field.Form == TKeyForm::Quoted ? TGenerationKeys::EncodeWordDelimiter(V) : V);
        },
        Value);
}

// The keys of Settings.ini are read, written and reset by walking their fields.
namespace {
const QChar Quote = u'"';

// Visit(Field) for every field kept in Settings.ini, in the file's order.
template <typename TVisitor> void ForEachSettingsField(TVisitor&& Visit)
{
    for (const TGenerationField& Field : GenerationFields())
        if (Field.Home == TFieldHome::Settings)
            Visit(Field);
}
} // namespace

// Each key falls back to what the object holds at that moment, so keys missing from the file keep
// their earlier values. Call ResetKeys first where they should become the defaults. Numbers are
// kept as read, even outside their range.
void TGenerationKeys::LoadKeys(const TIniFile& Ini, QStringView Section)
{
    ForEachSettingsField([&](const TGenerationField& Field) {
        SetKeyValue(Field, *this, ReadFieldValue(Ini, Section, Field, KeyValue(Field, *this)));
    });
}

// Writes every Settings field, those at their default too, and numbers as they are held, so one
// outside the range goes back to the file unchanged.
void TGenerationKeys::SaveKeys(TIniFile& Ini, QStringView Section) const
{
    ForEachSettingsField(
        [&](const TGenerationField& Field) { WriteFieldValue(Ini, Section, Field, KeyValue(Field, *this)); });
}

void TGenerationKeys::ResetKeys()
{
    ForEachSettingsField([&](const TGenerationField& Field) { SetKeyValue(Field, *this, Field.Default); });
}

QString TGenerationKeys::EncodeWordDelimiter(const QString& S)
{
    // The file's lines hold no line break, and no password either: one is dropped before the
    // quoting, not by the writer from the quoted text, so what is written decodes to what was meant.
    QString Doubled = RemoveLineBreaks(S);
    // Tested after the line breaks are gone, so a delimiter made only of them is written as an
    // empty value without quotes, which DecodeWordDelimiter returns as empty.
    if (Doubled.isEmpty())
        return Doubled;
    // Inner quotes are doubled before the outer ones are added, so that the outer ones stay single
    // and can be told apart. The text a"b becomes "a""b", and a lone quote becomes four.
    Doubled.replace(Quote, QStringLiteral("\"\""));
    return Quote + Doubled + Quote;
}

QString TGenerationKeys::DecodeWordDelimiter(const QString& S)
{
    // A value that does not begin with a quote is taken literally, so an unquoted - in the file
    // reads as -.
    if (S.isEmpty() || S.front() != Quote)
        return S;
    QString Result;
    // Starts behind the opening quote. If the closing quote is missing, the loop runs to the end
    // and keeps all the text.
    for (qsizetype I = 1; I < S.size(); ++I) {
        if (S[I] != Quote) {
            Result += S[I];
        } else if (I + 1 < S.size() && S[I + 1] == Quote) {
            Result += Quote;
            // Steps over the second quote of the pair, which would otherwise be taken for the
            // closing one. With four quotes, the middle two give one quote and the last ends the
            // text.
            ++I;
        } else {
            break; // the closing quote; whatever follows it is dropped
        }
    }
    return Result;
}
