// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uCommandLine.h"

#include "base/uConfig.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextUtils.h"
#include "generator/uSiteRules.h"
#include "storage/uGenerationFields.h"
#include "storage/uGenerationSettings.h"
#include "storage/uProfiles.h"

#include <algorithm>
#include <limits>

// Turns the program's arguments into a TCommandLine and lays the options in it over the generation
// settings. TParser reads leading --LANG arguments, then the batch switch, then one option after
// another, and at the end compares options with each other. A bad line does not throw while it is
// parsed: the first error stays in the result until ErrorText words it. ApplyProfileAndRules and
// ApplyCommandLine work from that result, and the former throws for a profile or site it cannot
// find. Options reach their fields through the member pointer in Spec.Field, so parsing, checking
// and applying share one option table.
TResourceString sNoFileName("fmain.snofilename", "No file name was given to save the passwords to.");

namespace {
// A whole number as people write it on a command line: decimal digits after an optional sign,
// nothing else. The settings file's reader takes hexadecimal and other bases too, which on a
// command line would turn a mistyped "0x10" into sixteen passwords.
bool TryDecimalInt32(QStringView Text, qint32& Value)
{
    // Only one sign is taken off; in "--5" the second dash fails the digit test.
    const QStringView Digits = Text.startsWith(u'-') || Text.startsWith(u'+') ? Text.sliced(1) : Text;
    // Ten digits are enough for every qint32, and the limit keeps toLongLong from overflowing. It
    // counts leading zeros too, so "00000000005" is refused. Comparing with '0' to '9' leaves out
    // the digits of other scripts.
    if (Digits.isEmpty() || Digits.size() > 10 ||
        !std::all_of(Digits.begin(), Digits.end(), [](QChar Ch) { return Ch >= u'0' && Ch <= u'9'; }))
        return false;
    const qint64 Magnitude = Digits.toLongLong();
    // The sign is applied in 64 bits: "-2147483648" has a magnitude one above the largest qint32
    // and still passes. Value is written only after the range test, so a refused text leaves it as
    // it was.
    const qint64 Number = Text.startsWith(u'-') ? -Magnitude : Magnitude;
    if (Number < std::numeric_limits<qint32>::min() || Number > std::numeric_limits<qint32>::max())
        return false;
    Value = qint32(Number);
    return true;
}

// The database for a site the window chose: when it cannot be read, the rule text saved with the
// site stands, as in the window.
TSiteRules SavedSiteRules(const QString& FileName)
{
    // Only EVornakError is swallowed. ApplyProfileAndRules loads the database without this guard
    // for --site, where the user asked for the listed rules and has to hear that they cannot be
    // read.
    TSiteRules Sites;
    try {
        Sites.LoadFromFile(FileName);
    } catch (const EVornakError&) {
    }
    return Sites;
}
TResourceString sUnknownOption("ucommandline.sunknownoption", "Unknown option: %s");
TResourceString sMissingValue("ucommandline.smissingvalue", "The option %s needs a value.");
TResourceString sNoValue("ucommandline.snovalue", "The option %s takes no value.");
TResourceString sValueOutOfRange("ucommandline.svalueoutofrange",
                                 "The option %s takes a whole number from %s to %s, not \"%s\".");
TResourceString sUnknownChoice("ucommandline.sunknownchoice", "The option %s takes one of %s, not \"%s\".");
TResourceString sNeedsSwitch("ucommandline.sneedsswitch",
                             "The option %s changes a batch run: give a switch such as %s first.");
TResourceString sConflictingOptions("ucommandline.sconflictingoptions",
                                    "The options %s and %s choose different generators; give one of them.");
TResourceString sBothRules("ucommandline.sbothrules",
                           "The options %s and %s both give the password rules; give one of them.");
TResourceString sOnlyWithCheck("ucommandline.sonlywithcheck", "The option %s belongs to %s.");
TResourceString sUnknownProfile("ucommandline.sunknownprofile", "There is no profile named \"%s\".");
TResourceString sUnknownSite("ucommandline.sunknownsite",
                             "No password rules are listed for %s or a domain it belongs to.");
TResourceString sSeeHelp("ucommandline.sseehelp", "%s lists the options.");
TResourceString
    sCheckReadsInput("ucommandline.scheckreadsinput",
                     "%s reads the passwords from standard input, one per line, never from the command line.");

// Qt's documented options of a window start, and whether each takes a value. Qt reads them with
// one or two dashes.
struct TQtOption
{
    const char* Name;
    // Tells ReadArgument whether the argument after the option is its value and must be passed
    // over with it.
    bool TakesValue;
};
constexpr TQtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", false},  {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

// Returns the table entry for "-style" as for "--style", and null for "style" or for a name in
// other letter case.
const TQtOption* FindQtOption(const QString& Name)
{
    if (!Name.startsWith(u'-'))
        return nullptr;
    const QString Bare = Name.mid(Name.startsWith(OptionPrefix()) ? 2 : 1);
    for (const TQtOption& Qt : QtOptions)
        if (Bare == QLatin1String(Qt.Name))
            return &Qt;
    return nullptr;
}

// The option that an argument names, and whether it names the "--no-" form.
struct TFoundOption
{
    // Null when no option matched. It points into the list from RunOptionSpecs(), which has to
    // outlive the pointer.
    const TOptionSpec* Spec = nullptr;
    bool Negated = false;
};

// Names are compared exactly, case included, because short options may differ in nothing but case.
// The test for a nonzero ShortName keeps options without a short letter out of the comparison.
TFoundOption FindRunOption(const QString& Name)
{
    for (const TOptionSpec& Spec : RunOptionSpecs()) {
        if (Name == LongOptionName(Spec) || (Spec.ShortName && Name == ShortOptionName(Spec.ShortName)))
            return {&Spec, false};
        if (IsToggle(Spec) &&
            (Name == NegatedOptionName(Spec) || (Spec.NegatedShort && Name == ShortOptionName(Spec.NegatedShort))))
            return {&Spec, true};
    }
    return {};
}

// A plain flag counts as given when it is true; the other fields count as soon as they hold a
// value, so a toggle set to false by its "--no-" form is given as well.
bool IsGiven(const TRunOptions& Options, const TOptionSpec& Spec)
{
    return std::visit(
        [&](auto Member) {
            if constexpr (std::is_same_v<decltype(Member), bool TRunOptions::*>)
                return Options.*Member;
            else
                return (Options.*Member).has_value();
        },
        Spec.Field);
}

// The first option given that belongs to Generator, if any.
const TOptionSpec* FirstOptionOf(const TRunOptions& Options, TOptionGenerator Generator)
{
    // The order of the table decides which option is found, not the order on the command line.
    for (const TOptionSpec& Spec : RunOptionSpecs())
        if (Spec.Generator == Generator && IsGiven(Options, Spec))
            return &Spec;
    return nullptr;
}

// Good for one Parse() call, since reading changes the index, the argument list and the result.
// FIndex stands at the next unread argument. Each step that handles an argument must move FIndex
// on, or replace the argument with pieces that the next step recognises; otherwise the loop in
// Parse() would not end.
class TParser
{
public:
    explicit TParser(const QStringList& Arguments) : FArguments(Arguments) {}

    TCommandLine Parse()
    {
        // Argument 0 is the program itself.
        FIndex = 1;
        // ReadSwitch looks at a single argument, so --LANG and its value have to be out of the way
        // first.
        while (SkipLanguage()) {
        }
        ReadSwitch();
        // Reading goes on after an error, because a later --help or --version clears it.
        while (FIndex < FArguments.size())
            ReadArgument();
        if (!Failed())
            CheckGenerators();
        return FResult;
    }

private:
    bool Failed() const { return FResult.Error != nullptr; }

    void Fail(const TResourceString& Message, const QStringList& Arguments)
    {
        // The first error wins; later ones are often only its consequences. The message is kept by
        // address, so it must outlive the result, as the namespace-level strings here do.
        if (!Failed()) {
            FResult.Error = &Message;
            FResult.ErrorArguments = Arguments;
        }
    }

    void ClearError()
    {
        FResult.Error = nullptr;
        FResult.ErrorArguments.clear();
    }

    // The argument at FIndex as "--name" and its "=value" part, if any.
    void SplitArgument(QString& Name, std::optional<QString>& Value) const
    {
        const QString& Argument = FArguments[FIndex];
        // Splits at the first "=" only: "--rules=a=b" gives "--rules" and "a=b". An argument
        // without a leading dash stays whole. "--rules=" gives an empty value, which is not the
        // same as none. FIndex must be within the list.
        const qsizetype Equals = Argument.startsWith(u'-') ? Argument.indexOf(u'=') : -1;
        Name = Equals < 0 ? Argument : Argument.left(Equals);
        Value.reset();
        if (Equals >= 0)
            Value = Argument.mid(Equals + 1);
    }

    // The value of the option at FIndex: after "=", else the next argument.
    std::optional<QString> TakeValue(const QString& Name, const std::optional<QString>& Inline)
    {
        // Leaves FIndex behind whatever was used. The next argument is taken even if it starts
        // with a dash, so a negative number can be a value.
        ++FIndex;
        if (Inline)
            return Inline;
        if (FIndex < FArguments.size())
            return FArguments[FIndex++];
        Fail(sMissingValue, {Name});
        return std::nullopt;
    }

    // --LANG and its value, read by the language choice, are passed over wherever they stand; a
    // last --LANG without a value is ignored, as the language choice ignores it.
    bool SkipLanguage()
    {
        if (FIndex >= FArguments.size())
            return false;
        QString Name;
        std::optional<QString> Inline;
        SplitArgument(Name, Inline);
        if (Name.compare(LongOptionName("LANG"), Qt::CaseInsensitive) != 0)
            return false;
        // "--LANG=de" and a last "--LANG" are one argument, "--LANG de" is two.
        FIndex += Inline || FIndex + 1 >= FArguments.size() ? 1 : 2;
        return true;
    }

    // A batch switch is the first argument but for --LANG, compared exactly.
    void ReadSwitch()
    {
        if (FIndex >= FArguments.size())
            return;
        QString Name;
        std::optional<QString> Inline;
        SplitArgument(Name, Inline);
        // File is handled apart from the other switches because it is the one with a value,
        // written "--file=out.txt" or "--file out.txt".
        if (Name == LongOptionName("file")) {
            FResult.Mode = TRunMode::File;
            // Whatever follows is the name, even when it looks like an option.
            ++FIndex;
            FResult.FileName = Inline ? *Inline : FIndex < FArguments.size() ? FArguments[FIndex++] : QString();
            if (FResult.FileName.isEmpty())
                Fail(sNoFileName, {});
            // A lone dash means standard output; FileName keeps the dash.
            if (FResult.FileName == QLatin1String("-"))
                FResult.Mode = TRunMode::Stdout;
            return;
        }
        const struct
        {
            const char* Name;
            TRunMode Mode;
        } Switches[] = {{"stdout", TRunMode::Stdout},
                        {"clipboard", TRunMode::Clipboard},
                        {"strength", TRunMode::Strength},
                        {"check", TRunMode::Check}};
        // Without a match neither Mode nor FIndex changes, and ReadArgument reads the argument as
        // an ordinary option. The same happens to a switch with "=value".
        for (const auto& Switch : Switches)
            if (Name == LongOptionName(Switch.Name) && !Inline) {
                FResult.Mode = Switch.Mode;
                ++FIndex;
            }
    }

    // --help and --version answer whatever else the line holds.
    bool ReadAnswer(const QString& Name, bool HasValue)
    {
        // Sees only arguments that stand as options themselves: a --help directly after an option
        // that needs a value has already been taken as that value.
        if (HasValue)
            return false;
        if (Name == LongOptionName("help") || Name == QLatin1String("-h"))
            FResult.Mode = TRunMode::Help;
        else if (Name == LongOptionName("version") || Name == QLatin1String("-V"))
            FResult.Mode = TRunMode::Version;
        else
            return false;
        ClearError();
        // Ends the loop in Parse(), so the rest of the line is not read.
        FIndex = FArguments.size();
        return true;
    }

    void ReadArgument()
    {
        if (SkipLanguage())
            return;
        QString Name;
        std::optional<QString> Inline;
        SplitArgument(Name, Inline);
        if (ReadAnswer(Name, Inline.has_value()))
            return;
        // Qt's options belong to a window start. After a batch switch they are looked up like any
        // other name.
        if (!FResult.IsBatch()) {
            if (const TQtOption* Qt = FindQtOption(Name)) {
                // Left in the arguments for Qt's application object to read.
                FIndex += Qt->TakesValue && !Inline ? 2 : 1;
                return;
            }
        }
        const TFoundOption Found = FindRunOption(Name);
        // The whole name is looked up before it is split, so an option that exists under that name
        // is never taken apart. Arguments with "=value" are not split.
        if (!Found.Spec && !Inline && SplitShortOptions(Name))
            return;
        if (!Found.Spec && FResult.Mode == TRunMode::Check) {
            // What does not belong may be a password: it is never repeated in a message.
            Fail(sCheckReadsInput, {LongOptionName("check")});
            ++FIndex;
            return;
        }
        if (!Found.Spec) {
            // Repeats the argument in full, with its "=value" part.
            Fail(sUnknownOption, {FArguments[FIndex]});
            ++FIndex;
            return;
        }
        if (!FResult.IsBatch())
            Fail(sNeedsSwitch, {Name, LongOptionName("stdout")});
        // Runs even after the error above, so that the option's value is consumed with it and not
        // read as an argument of its own.
        Store(*Found.Spec, Found.Negated, Name, Inline);
    }

    // Short options written together, as pwgen and keepassxc-cli read them: "-lUn" is "-l -U -n",
    // and "-L20" is "-L 20". The argument at FIndex is replaced by its pieces, which are read next.
    bool SplitShortOptions(const QString& Name)
    {
        // "-l" alone is too short to split, and long names are left whole.
        if (Name.size() < 3 || Name.startsWith(OptionPrefix()) || !Name.startsWith(u'-'))
            return false;
        QStringList Pieces;
        const TFoundOption First = FindRunOption(Name.left(2));
        // The first letter takes a value, so everything after it is that value, unexamined: "-L20"
        // becomes "-L" and "20".
        if (First.Spec && *First.Spec->ValueName) {
            Pieces = {Name.left(2), Name.mid(2)};
        } else {
            for (const QChar Letter : Name.mid(1)) {
                const QString Piece = QString(u'-') + Letter;
                const TFoundOption Found = FindRunOption(Piece);
                // An unknown letter, or one that takes a value after the first place, refuses the
                // whole group: "-lL20" is not split. Nothing has been changed by then, so the
                // caller can still report the argument as typed.
                if (!Found.Spec || *Found.Spec->ValueName)
                    return false;
                Pieces.append(Piece);
            }
        }
        // FIndex stays, so the next ReadArgument starts with the first piece. Pieces of two
        // characters are not split again.
        FArguments.remove(FIndex);
        for (qsizetype I = 0; I < Pieces.size(); ++I)
            FArguments.insert(FIndex + I, Pieces[I]);
        return true;
    }

    // The type of the field chooses the reading at compile time. An option given twice keeps its
    // last value, since each store overwrites the one before. A new field type needs a branch
    // here, or it ends in the last one, which stores a number.
    void Store(const TOptionSpec& Spec, bool Negated, const QString& Name, const std::optional<QString>& Inline)
    {
        std::visit(
            [&](auto Member) {
                using TMember = decltype(Member);
                if constexpr (std::is_same_v<TMember, bool TRunOptions::*>) {
                    StoreFlag(Name, Inline, [&] { FResult.*Member = true; });
                } else if constexpr (std::is_same_v<TMember, std::optional<bool> TRunOptions::*>) {
                    // Stores false for the "--no-" form, which differs from an option not given:
                    // false overrides the settings, an empty field leaves them alone.
                    StoreFlag(Name, Inline, [&] { FResult.*Member = !Negated; });
                } else {
                    const std::optional<QString> Value = TakeValue(Name, Inline);
                    if (!Value)
                        return;
                    // The value is already consumed here, so an empty one that is refused does not
                    // disturb the reading of the next argument.
                    if (Value->isEmpty() && !Spec.EmptyAllowed)
                        Fail(sMissingValue, {Name});
                    else if constexpr (std::is_same_v<TMember, std::optional<QString> TRunOptions::*>)
                        FResult.*Member = *Value;
                    else if (const std::optional<std::int32_t> Number = NumberOf(Spec, Name, *Value))
                        FResult.*Member = *Number;
                }
            },
            Spec.Field);
    }

    template <typename TSet> void StoreFlag(const QString& Name, const std::optional<QString>& Inline, TSet Set)
    {
        // A value after "=" is refused and the flag stays unset; "=true" is no exception.
        ++FIndex;
        if (Inline)
            Fail(sNoValue, {Name});
        else
            Set();
    }

    // A whole number in the option's range, or the index of one of its choices.
    std::optional<std::int32_t> NumberOf(const TOptionSpec& Spec, const QString& Name, const QString& Value)
    {
        if (Spec.Choices) {
            // The position in Choices is the number stored: with "a|b|c", "B" gives 1. Reordering
            // the names changes what an option means, and since the value is lowered first, a name
            // with capitals in the table would never match.
            const QStringList Choices = QString::fromLatin1(Spec.Choices).split(u'|');
            const qsizetype Index = Choices.indexOf(Value.toLower());
            if (Index >= 0)
                return std::int32_t(Index);
            Fail(sUnknownChoice, {Name, Choices.join(QStringLiteral(", ")), Value});
            return std::nullopt;
        }
        qint32 Number = 0;
        // Both limits are included.
        if (TryDecimalInt32(Value, Number) && Number >= Spec.Minimum && Number <= Spec.Maximum)
            return Number;
        Fail(sValueOutOfRange, {Name, QString::number(Spec.Minimum), QString::number(Spec.Maximum), Value});
        return std::nullopt;
    }

    void CheckGenerators()
    {
        const TOptionSpec* Characters = FirstOptionOf(FResult, TOptionGenerator::Characters);
        const TOptionSpec* Words = FirstOptionOf(FResult, TOptionGenerator::Words);
        // Fail keeps the first error, so the order of these checks decides which one is reported
        // when several apply.
        if (Characters && Words)
            Fail(sConflictingOptions, {LongOptionName(*Characters), LongOptionName(*Words)});
        // ApplyProfileAndRules would otherwise let the site's rules silently replace the ones
        // given.
        if (FResult.Rules && FResult.Site)
            Fail(sBothRules, {LongOptionName("rules"), LongOptionName("site")});
        const TOptionSpec* CheckOnly = FirstOptionOf(FResult, TOptionGenerator::Check);
        if (CheckOnly && FResult.Mode != TRunMode::Check)
            Fail(sOnlyWithCheck, {LongOptionName(*CheckOnly), LongOptionName("check")});
    }

    // A copy: grouped short options are split in place.
    QStringList FArguments;
    qsizetype FIndex = 1;
    TCommandLine FResult;
};

// The value that the command line gives the field's option, if it gives one.
std::optional<TFieldValue> GivenValue(const TRunOptions& Options, const TGenerationField& Field)
{
    // Fields without an option of their own keep their setting.
    const TOptionSpec* Spec = FieldOption(Field);
    if (!Spec)
        return std::nullopt;
    return std::visit(
        [&](auto Member) -> std::optional<TFieldValue> {
            const auto& Value = Options.*Member;
            // A plain flag that is false was not given, so it yields nothing. A toggle that holds
            // false yields false.
            if constexpr (std::is_same_v<std::decay_t<decltype(Value)>, bool>)
                return Value ? std::optional<TFieldValue>(true) : std::nullopt;
            else if (Value)
                return TFieldValue(*Value);
            else
                return std::nullopt;
        },
        Spec->Field);
}
} // namespace

QString TCommandLine::ErrorText() const
{
    if (!Error)
        return QString();
    // The message text is fetched here, not during parsing. Without an error the result is empty.
    return FormatMessage(Error->Text(), ErrorArguments) + QStringLiteral("\r\n") +
           FormatMessage(sSeeHelp.Text(), {QLatin1String(Config::ExecutableName) + u' ' + LongOptionName("help")});
}

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    return TParser(Arguments).Parse();
}

void ApplyCommandLine(const TCommandLine& CommandLine, TGenerationParameters& Parameters,
                      const QString& DefaultWordList)
{
    // Giving any option of a generator also selects that generator. Were both kinds present, the
    // words would win by coming second, but CheckGenerators reports that as an error.
    if (FirstOptionOf(CommandLine, TOptionGenerator::Characters))
        Parameters.GeneratorType = gtCharacters;
    if (FirstOptionOf(CommandLine, TOptionGenerator::Words)) {
        Parameters.GeneratorType = gtWords;
        // The default fills in only for a blank name; a list name given as an option can still
        // replace it in the loop below.
        if (Parameters.WordListName.trimmed().isEmpty())
            Parameters.WordListName = DefaultWordList;
    }
    for (const TGenerationField& Field : GenerationFields()) {
        const std::optional<TFieldValue> Given = GivenValue(CommandLine, Field);
        if (!Given)
            continue;
        switch (Field.OptionUse) {
        case TOptionUse::Value:
            SetParameterValue(Field, Parameters, *Given);
            break;
        case TOptionUse::Opposite:
            // For options worded against their setting: given as true, it stores false. std::get
            // throws unless the value is a bool, so this use fits flags and toggles only.
            SetParameterValue(Field, Parameters, !std::get<bool>(*Given));
            break;
        case TOptionUse::GivenTurnsOn:
            // Being given is enough; the value itself is not used for this field.
            SetParameterValue(Field, Parameters, true);
            break;
        }
    }
}

void ApplyProfileAndRules(const TCommandLine& CommandLine, TSavedGeneration& Generation, const QString& ProfilesFile,
                          const QString& SiteRulesFile)
{
    // The profile comes first, so that the rules or site of the command line replace what it
    // brings.
    if (CommandLine.Profile) {
        TProfiles Profiles;
        Profiles.LoadFromFile(ProfilesFile);
        const QString Name = Profiles.Find(TrimBlanks(*CommandLine.Profile));
        if (Name.isEmpty())
            throw EBadCommandLine(FormatMessage(sUnknownProfile.Text(), {*CommandLine.Profile}));
        Profiles.Apply(Name, Generation);
    }
    if (CommandLine.Rules) {
        Generation.Beside.PasswordRules = *CommandLine.Rules;
        // With the site cleared, the last branch below does not run and cannot replace the rules
        // just given.
        Generation.Beside.PasswordSite.clear();
    }
    if (CommandLine.Site) {
        TSiteRules Sites;
        Sites.LoadFromFile(SiteRulesFile);
        const std::optional<TSiteRule> Site = Sites.Find(SiteDomain(*CommandLine.Site));
        if (!Site)
            throw EBadCommandLine(FormatMessage(sUnknownSite.Text(), {*CommandLine.Site}));
        Generation.Beside.PasswordRules = Site->Rules;
        // Takes the domain as the database lists it, which may be a parent of the one typed.
        Generation.Beside.PasswordSite = Site->Domain;
    } else if (!Generation.Beside.PasswordSite.isEmpty()) {
        ApplySavedSite(Generation, SavedSiteRules(SiteRulesFile));
    }
}
