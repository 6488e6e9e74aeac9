// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uCommandLine.h"

#include "base/uConfig.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextUtils.h"
#include "generator/uSiteRules.h"
#include "storage/uGenerationKeys.h"
#include "storage/uIniFile.h"
#include "storage/uProfiles.h"

TResourceString sNoFileName("fmain.snofilename", "No file name was given to save the passwords to.");

namespace {
TResourceString sUnknownOption("ucommandline.sunknownoption", "Unknown option: %s");
TResourceString sMissingValue("ucommandline.smissingvalue", "The option %s needs a value.");
TResourceString sValueOutOfRange("ucommandline.svalueoutofrange",
                                 "The option %s takes a whole number from %s to %s, not \"%s\".");
TResourceString sConflictingOptions("ucommandline.sconflictingoptions",
                                    "The options %s and %s choose different generators; give one of them.");
TResourceString sBothRules("ucommandline.sbothrules",
                           "The options %s and %s both give the password rules; give one of them.");
TResourceString sUnknownProfile("ucommandline.sunknownprofile", "There is no profile named \"%s\".");
TResourceString sUnknownSite("ucommandline.sunknownsite",
                             "No password rules are listed for %s or a domain it belongs to.");
TResourceString sSeeHelp("ucommandline.sseehelp", "%s lists the options.");

TResourceString sHelpStdout("ucommandline.shelpstdout",
                            "%s - generate passwords and write them to standard output, one per line.");
TResourceString sHelpStrength("ucommandline.shelpstrength",
                              "%s - print the strength of one password of the current settings in bits.");
TResourceString sHelpHelp("ucommandline.shelphelp", "%s, %s - print this help.");
TResourceString sHelpVersion("ucommandline.shelpversion", "%s - print the version.");
TResourceString sHelpLanguage("ucommandline.shelplanguage", "%s <code> - the language of this run, such as de.");
TResourceString sHelpOptions("ucommandline.shelpoptions",
                             "Options after a switch change that run only and are never saved:");
TResourceString sHelpCount("ucommandline.shelpcount", "%s <n> - the number of passwords (1 to %s).");
TResourceString sHelpLength("ucommandline.shelplength", "%s <n> - the length of a character password (1 to %s).");
TResourceString sHelpFormat("ucommandline.shelpformat", "%s <template> - shape the passwords by a format template.");
TResourceString sHelpWords("ucommandline.shelpwords", "%s <n> - join n words of the word list (1 to %s).");
TResourceString sHelpWordList("ucommandline.shelpwordlist", "%s <name or path> - the word list to use.");
TResourceString sHelpProfile("ucommandline.shelpprofile",
                             "%s <name> - start from a saved profile instead of the saved settings.");
TResourceString sHelpRules("ucommandline.shelprules",
                           "%s <rules> - passwords that satisfy these password rules, such as \"%s\".");
TResourceString sHelpSite("ucommandline.shelpsite",
                          "%s <domain> - the password rules listed for this website (or the domain it belongs to).");
TResourceString sHelpFileDash("ucommandline.shelpfiledash", "%s - the same as %s.");
TResourceString sHelpWindowsPrograms("ucommandline.shelpwindowsprograms",
                                     "%s opens no console window; %s is the program for the command line.");

QString Option(const char* Name)
{
    return OptionPrefix() + QLatin1String(Name);
}

// The options that take a value, in the order the help lists them.
enum class TValueOption
{
    Count,
    Length,
    Format,
    Words,
    WordList,
    Profile,
    Rules,
    Site
};

struct TOptionInfo
{
    TValueOption Id;
    const char* Name;
    std::int32_t Maximum; // 0 for a text value
};

constexpr TOptionInfo ValueOptions[] = {
    {TValueOption::Count, "count", MaxBatchCount}, {TValueOption::Length, "length", MaxWindowCount},
    {TValueOption::Format, "format", 0},           {TValueOption::Words, "words", MaxWindowCount},
    {TValueOption::WordList, "wordlist", 0},
    {TValueOption::Profile, "profile", 0},
    {TValueOption::Rules, "rules", 0},
    {TValueOption::Site, "site", 0},
};

class TParser
{
public:
    explicit TParser(const QStringList& Arguments) : FArguments(Arguments) {}

    TCommandLine Parse()
    {
        FIndex = 1;
        ReadSwitch();
        while (FIndex < FArguments.size())
            ReadArgument();
        if (FResult.Mode == TRunMode::Window)
            ClearError();
        else if (!Failed())
            CheckGenerators();
        return FResult;
    }

private:
    bool Failed() const { return FResult.Error != nullptr; }

    void Fail(const TResourceString& Message, const QStringList& Arguments)
    {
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
        const qsizetype Equals = Argument.startsWith(OptionPrefix()) ? Argument.indexOf(u'=') : -1;
        Name = Equals < 0 ? Argument : Argument.left(Equals);
        Value.reset();
        if (Equals >= 0)
            Value = Argument.mid(Equals + 1);
    }

    // The value of the option at FIndex: after "=", else the next argument.
    std::optional<QString> TakeValue(const QString& Name, const std::optional<QString>& Inline)
    {
        ++FIndex;
        if (Inline)
            return Inline;
        if (FIndex < FArguments.size())
            return FArguments[FIndex++];
        Fail(sMissingValue, {Name});
        return std::nullopt;
    }

    // A batch switch counts only as the first argument, compared exactly.
    void ReadSwitch()
    {
        if (FArguments.size() < 2)
            return;
        QString Name;
        std::optional<QString> Inline;
        SplitArgument(Name, Inline);
        if (Name == Option("file")) {
            FResult.Mode = TRunMode::File;
            // Whatever follows is the name, even when it looks like an option.
            ++FIndex;
            FResult.FileName = Inline ? *Inline : FIndex < FArguments.size() ? FArguments[FIndex++] : QString();
            if (FResult.FileName.isEmpty())
                Fail(sNoFileName, {});
            if (FResult.FileName == QLatin1String("-"))
                FResult.Mode = TRunMode::Stdout;
            return;
        }
        const struct
        {
            const char* Name;
            TRunMode Mode;
        } Switches[] = {{"stdout", TRunMode::Stdout}, {"clipboard", TRunMode::Clipboard}, {"strength", TRunMode::Strength}};
        for (const auto& Switch : Switches)
            if (Name == Option(Switch.Name) && !Inline) {
                FResult.Mode = Switch.Mode;
                ++FIndex;
            }
    }

    void ReadArgument()
    {
        QString Name;
        std::optional<QString> Inline;
        SplitArgument(Name, Inline);
        if ((Name == Option("help") || Name == QLatin1String("-h")) && !Inline) {
            FResult.Mode = TRunMode::Help;
            ClearError();
            FIndex = FArguments.size();
            return;
        }
        if (Name == Option("version") && !Inline) {
            FResult.Mode = TRunMode::Version;
            ClearError();
            FIndex = FArguments.size();
            return;
        }
        if (Name.compare(Option("LANG"), Qt::CaseInsensitive) == 0) {
            // Read by the language choice; here it only has to be passed over with its value.
            TakeValue(Name, Inline);
            return;
        }
        for (const TOptionInfo& Info : ValueOptions)
            if (Name == Option(Info.Name)) {
                if (const std::optional<QString> Value = TakeValue(Name, Inline))
                    Store(Info, Name, *Value);
                return;
            }
        Fail(sUnknownOption, {FArguments[FIndex]});
        ++FIndex;
    }

    void Store(const TOptionInfo& Info, const QString& Name, const QString& Value)
    {
        if (Value.isEmpty()) {
            Fail(sMissingValue, {Name});
            return;
        }
        if (std::optional<QString>* Text = TextOption(Info.Id)) {
            *Text = Value;
            return;
        }
        qint32 Number = 0;
        if (!TryStrToInt32(Value, Number) || Number < 1 || Number > Info.Maximum) {
            Fail(sValueOutOfRange, {Name, QStringLiteral("1"), QString::number(Info.Maximum), Value});
            return;
        }
        if (std::optional<qint32>* Field = NumberOption(Info.Id))
            *Field = Number;
    }

    // Both switches list every option and have no default: an option missing from them is a
    // compiler warning (-Wswitch), never a value stored into the field of another.
    std::optional<QString>* TextOption(TValueOption Id)
    {
        switch (Id) {
        case TValueOption::Format:
            return &FResult.Format;
        case TValueOption::WordList:
            return &FResult.WordList;
        case TValueOption::Profile:
            return &FResult.Profile;
        case TValueOption::Rules:
            return &FResult.Rules;
        case TValueOption::Site:
            return &FResult.Site;
        case TValueOption::Count:
        case TValueOption::Length:
        case TValueOption::Words:
            break;
        }
        return nullptr;
    }

    std::optional<qint32>* NumberOption(TValueOption Id)
    {
        switch (Id) {
        case TValueOption::Count:
            return &FResult.Count;
        case TValueOption::Length:
            return &FResult.Length;
        case TValueOption::Words:
            return &FResult.Words;
        case TValueOption::Format:
        case TValueOption::WordList:
        case TValueOption::Profile:
        case TValueOption::Rules:
        case TValueOption::Site:
            break;
        }
        return nullptr;
    }

    void CheckGenerators()
    {
        // Password rules are followed by the character generator.
        const char* Rules = FResult.Rules ? "rules" : FResult.Site ? "site" : nullptr;
        const char* Characters = FResult.Length ? "length" : FResult.Format ? "format" : Rules;
        const char* Words = FResult.Words ? "words" : FResult.WordList ? "wordlist" : nullptr;
        if (Characters && Words)
            Fail(sConflictingOptions, {Option(Characters), Option(Words)});
        if (FResult.Rules && FResult.Site)
            Fail(sBothRules, {Option("rules"), Option("site")});
    }

    const QStringList& FArguments;
    qsizetype FIndex = 1;
    TCommandLine FResult;
};
} // namespace

QString TCommandLine::ErrorText() const
{
    if (!Error)
        return QString();
    return FormatMessage(Error->Text(), ErrorArguments) + QStringLiteral("\r\n") +
           FormatMessage(sSeeHelp.Text(), {QLatin1String(Config::ExecutableName) + u' ' + Option("help")});
}

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    return TParser(Arguments).Parse();
}

void ApplyCommandLine(const TCommandLine& CommandLine, TGenerationParameters& Parameters,
                      const QString& DefaultWordList)
{
    if (CommandLine.Count)
        Parameters.NumberOfPasswords = *CommandLine.Count;
    if (CommandLine.Length || CommandLine.Format || CommandLine.Rules || CommandLine.Site)
        Parameters.GeneratorType = gtCharacters;
    if (CommandLine.Length)
        Parameters.PasswordLength = *CommandLine.Length;
    if (CommandLine.Format) {
        Parameters.CustomFormat = *CommandLine.Format;
        Parameters.UseCustomFormat = true;
    }
    if (CommandLine.Words || CommandLine.WordList) {
        Parameters.GeneratorType = gtWords;
        if (Parameters.WordListName.trimmed().isEmpty())
            Parameters.WordListName = DefaultWordList;
    }
    if (CommandLine.Words)
        Parameters.NumberOfWords = *CommandLine.Words;
    if (CommandLine.WordList)
        Parameters.WordListName = *CommandLine.WordList;
}

void ApplyProfileAndRules(const TCommandLine& CommandLine, TSavedGeneration& Generation, const QString& ProfilesFile,
                          const QString& SiteRulesFile)
{
    if (CommandLine.Profile) {
        TProfiles Profiles;
        Profiles.LoadFromFile(ProfilesFile);
        const QString Name = Profiles.Find(TrimBlanks(*CommandLine.Profile));
        if (Name.isEmpty())
            throw EVornakError(FormatMessage(sUnknownProfile.Text(), {*CommandLine.Profile}));
        Profiles.Apply(Name, Generation);
    }
    if (CommandLine.Rules)
        Generation.PasswordRules = *CommandLine.Rules;
    if (CommandLine.Site) {
        TSiteRules Sites;
        Sites.LoadFromFile(SiteRulesFile);
        const std::optional<TSiteRule> Site = Sites.Find(*CommandLine.Site);
        if (!Site)
            throw EVornakError(FormatMessage(sUnknownSite.Text(), {*CommandLine.Site}));
        Generation.PasswordRules = Site->Rules;
    }
}

QString FullCommandLineHelp()
{
    const QString CrLf = QStringLiteral("\r\n");
    const auto Line = [](const TResourceString& Text, const QStringList& Arguments) {
        return FormatMessage(Text.Text(), Arguments);
    };
    const QString Max = QString::number(MaxWindowCount);
    QStringList Lines{CommandLineHelp(),
                      Line(sHelpStdout, {Option("stdout")}),
                      Line(sHelpStrength, {Option("strength")}),
                      Line(sHelpHelp, {Option("help"), QStringLiteral("-h")}),
                      Line(sHelpVersion, {Option("version")}),
                      Line(sHelpLanguage, {Option("LANG")}),
                      QString(),
                      sHelpOptions.Text(),
                      Line(sHelpCount, {Option("count"), QString::number(MaxBatchCount)}),
                      Line(sHelpLength, {Option("length"), Max}),
                      Line(sHelpFormat, {Option("format")}),
                      Line(sHelpWords, {Option("words"), Max}),
                      Line(sHelpWordList, {Option("wordlist")}),
                      Line(sHelpProfile, {Option("profile")}),
                      Line(sHelpRules, {Option("rules"), QStringLiteral("minlength: 12; required: digit;")}),
                      Line(sHelpSite, {Option("site")}),
                      Line(sHelpFileDash, {Option("file") + QLatin1String(" -"), Option("stdout")})};
#ifdef Q_OS_WIN
    Lines << QString() << Line(sHelpWindowsPrograms, {QStringLiteral("vornak.exe"), QStringLiteral("vornak.com")});
#endif
    return Lines.join(CrLf);
}
