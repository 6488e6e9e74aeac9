// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uBatch.h"

#include "app/uClipboard.h"
#include "app/uPasswordCheck.h"
#include "app/uProgressLine.h"
#include "base/uCommandLineHelp.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uMemoryUse.h"
#include "base/uSecretWipe.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "base/uWindowsPath.h"
#include "generator/uGenerationParameters.h"
#include "generator/uPasswordRules.h"
#include "generator/uRuleGenerator.h"
#include "generator/uSiteRules.h"
#include "generator/uWordLists.h"
#include "i18n/uLanguages.h"
#include "storage/uGenerationFields.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "storage/uWordListStrength.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#undef FormatMessage // windows.h's macro would rename ours
#endif

TResourceString sWindowNeedsDesktop(
    "ubatch.swindowneedsdesktop",
    "The Vornak window needs a desktop session, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY "
    "is set).\r\n%s NAME generates passwords into the file NAME without one.");
TResourceString sWeakPasswords("ubatch.sweakpasswords", "Warning: these settings make weak passwords (%s bits each).");

namespace {
TResourceString sStrengthLine("ubatch.sstrengthline", "bits (%s)");
TResourceString sUnknownWordList("ubatch.sunknownwordlist", "There is no word list named \"%s\". The lists found: %s.");
TResourceString sFormatWithRules("ubatch.sformatwithrules",
                                 "The option %s cannot shape passwords made by the password rules \"%s\"; "
                                 "give the rules or the template.");
TResourceString sLengthClamped("ubatch.slengthclamped",
                               "The password rules hold the length to %s characters (%s were asked).");
TResourceString sPasswordsOnClipboard("ubatch.spasswordsonclipboard", "%s password is on the clipboard",
                                      "%s passwords are on the clipboard");
TResourceString sClipboardCleared("ubatch.sclipboardcleared", "it is cleared in %s second.",
                                  "it is cleared in %s seconds.");
TResourceString sClipboardKept("ubatch.sclipboardkept", "it is not cleared.");
// How many passwords, then when the clipboard is cleared.
TResourceString sClipboardNote("ubatch.sclipboardnote", "%s; %s");
TResourceString sParametersUsed("ubatch.sparametersused", "Parameters: %s");
TResourceString sWordsLeft("ubatch.swordsleft",
                           "Words: %s of the %s words of the list hold none of the characters not to include.");
TResourceString sStrengthOfRun("ubatch.sstrengthofrun", "Strength: %s");
TResourceString
    sUnavailableLanguage("ubatch.sunavailablelanguage",
                         "Warning: there is no translation for the language \"%s\"; the texts are in English.");
TResourceString sWordListTooBig("ubatch.swordlisttoobig",
                                "The word list %s (%s MB) needs at least %s MB of memory, and %s MB are left.");
TResourceString sTheWordList("ubatch.sthewordlist", "the word list %s");
TResourceString sPasswordsOfLength("ubatch.spasswordsoflength", "%s passwords of %s characters");
TResourceString sPasswords("ubatch.spasswords", "%s passwords");
TResourceString sCannotReadInput("ubatch.scannotreadinput", "The passwords could not be read from standard input.");

// Written in pieces of about this size, so memory does not grow with the number of passwords.
constexpr qsizetype ChunkSize = 1 << 20;

void WriteToStandardOutput(const QString& Text)
{
    WriteConsoleText(stdout, Text);
}

// The bytes of Text.toUtf8() appended to Bytes; ASCII, the usual password, goes in place without an
// array per password.
void AppendUtf8(QByteArray& Bytes, const QString& Text)
{
    if (!std::all_of(Text.begin(), Text.end(), [](QChar Ch) { return Ch.unicode() < 0x80; })) {
        Bytes += Text.toUtf8();
        return;
    }
    const qsizetype Start = Bytes.size();
    Bytes.resize(Start + Text.size());
    std::transform(Text.begin(), Text.end(), Bytes.data() + Start, [](QChar Ch) { return char(Ch.unicode()); });
}

// Streams Count passwords of Generator onto Device, each followed by LineEnd. A failed write
// ends the run with the device's reason.
bool WritePasswords(TPwdGen& Generator, std::int64_t Count, const QByteArray& LineEnd, QIODevice& Device,
                    QString* ErrorText, const TGenerationControl& Control)
{
    QByteArray Chunk;
    Chunk.reserve(ChunkSize + 4096);
    bool Written = true;
    // The passwords written are wiped from the piece, which keeps its room for the next.
    const auto Flush = [&] {
        Written = Written && WriteAll(Device, Chunk, ErrorText);
        WipeInPlace(Chunk);
        Chunk.resize(0);
    };
    Generator.Prepare();
    ForEachPassword(Count, Control, [&] {
        // ASCII passwords, the usual ones, are drawn straight into the piece.
        if (!Generator.AppendAscii(Chunk)) {
            const QString Password = Generator.Generate();
            AppendUtf8(Chunk, Password);
            WipeInPlace(Password);
        }
        Chunk += LineEnd;
        if (Chunk.size() >= ChunkSize)
            Flush();
    });
    Flush();
    return Written;
}

void WriteToFile(TPwdGen& Generator, std::int64_t Count, const QString& FileName, const TGenerationControl& Control)
{
    QString ErrorText;
    const bool Saved = WriteFileStream(
        FileName,
        [&](QIODevice& Device, QString* WriteError) {
            return WritePasswords(Generator, Count, QByteArrayLiteral("\r\n"), Device, WriteError, Control);
        },
        &ErrorText);
    if (!Saved)
        throw EVornakError(ErrorText);
    // The list is where Windows put it, which is not quite the name typed: say so.
    if (const TWindowsPath Written = WindowsPathForWriting(FileName); Written.Trimmed)
        PrintToStandardError(TrimmedPathNote(Written.Path));
}

void WriteToStandardOutput(TPwdGen& Generator, std::int64_t Count, const TGenerationControl& Control)
{
    QFile Output;
    QString ErrorText;
    SetBinaryOutput(stdout); // every line ends in LF, on Windows too
    if (!Output.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !WritePasswords(Generator, Count, QByteArrayLiteral("\n"), Output, &ErrorText, Control))
        throw EVornakError(ErrorText.isEmpty() ? Output.errorString() : ErrorText);
}

// Runs Write with the control of a progress line, which is erased when Write returns: before any
// warning or error comes out.
void WithProgressLine(bool Wanted, const std::function<void(const TGenerationControl& Control)>& Write)
{
    TProgressLine Line(Wanted);
    Write(Line.Control());
}

// The strength as a number first on the line, so scripts can read it.
QString StrengthLine(const TPasswordStrength& Strength)
{
    const double Bits = std::floor(Strength.Bits * 100 + 1e-7) / 100;
    return QString::number(Bits, 'f', 2) + u' ' +
           FormatMessage(sStrengthLine.Text(), {StrengthBandName(StrengthBand(Bits))});
}

// A word list's figure is kept from run to run: working it out reads every word. A --strength run
// changes no file, so it only reads what is kept.
TPasswordStrength StrengthOfRun(const TPwdGen& Generator, const TCommandLine& CommandLine)
{
    return KeptGeneratorStrength(Generator, WordListStrengthFileName(), CommandLine.Mode != TRunMode::Strength);
}

void WarnWhenWeak(const TPasswordStrength& Strength)
{
    if (StrengthBand(Strength.Bits) == sbWeak)
        PrintToStandardError(
            FormatMessage(sWeakPasswords.Text(), {QString::number(std::floor(Strength.Bits + 1e-9), 'f', 0)}));
}

// A list is read whole and then held as text of two bytes a character: one that cannot fit twice
// in the memory left is refused before any work, with its size, not after minutes of loading.
void CheckWordListFits(const QString& FileName)
{
    constexpr qint64 BytesPerListByte = 2;
    constexpr qint64 Megabyte = 1024 * 1024;
    const qint64 Size = QFileInfo(FileName).size();
    const qint64 Available = AvailableMemory();
    if (Available >= 0 && Size * BytesPerListByte > Available)
        throw EVornakError(
            FormatMessage(sWordListTooBig.Text(), {QDir::toNativeSeparators(FileName), QString::number(Size / Megabyte),
                                                   QString::number(Size * BytesPerListByte / Megabyte),
                                                   QString::number(Available / Megabyte)}));
}

// A word list the command line names that is not there is a bad command line: a path is named as the
// missing file, a name with the lists there are. A saved list that has gone is a fault of the run, and
// its message names the file, as in the window.
void CheckWordList(const TGenerationParameters& Parameters, const TCommandLine& CommandLine)
{
    if (!CommandLine.WordList) {
        CheckWordListFits(WordListFileOf(Parameters));
        return;
    }
    QString FileName;
    try {
        FileName = WordListFileOf(Parameters);
    } catch (const EVornakError& Error) {
        if (IsWordListPath(*CommandLine.WordList))
            throw EBadCommandLine(Error.Message());
        QStringList Names;
        ListWordLists(Names);
        throw EBadCommandLine(FormatMessage(sUnknownWordList.Text(),
                                            {TrimBlanks(Parameters.WordListName), Names.join(QStringLiteral(", "))}));
    }
    CheckWordListFits(FileName);
}

// Rules that do not parse are a mistake on the command line (or in the profile it names).
TPasswordRules ParseRulesOfRun(const QString& Text)
{
    try {
        return ParsePasswordRules(Text);
    } catch (const EVornakError& Error) {
        throw EBadCommandLine(Error.Message());
    }
}

// The saved settings and rules, then the profile, the password rules and the options of the command
// line. What the command line names but is not there (a profile, a site, a word list, rules that do
// not parse, a template beside rules) throws EBadCommandLine.
TGenerationParameters ParametersOfRun(const TCommandLine& CommandLine)
{
    TSavedGeneration Generation = SavedGeneration();
    ApplyProfileAndRules(CommandLine, Generation, ProfilesFileName(), SiteRulesFile(DataFolder()));
    TGenerationParameters Parameters = GenerationParametersOf(Generation);
    // With no list saved, the words are of the language the program speaks, as in the window.
    const QString DefaultWordList = WordListOfLanguage(Languages.InterfaceLanguageCode());
    if (Parameters.WordListName.trimmed().isEmpty())
        Parameters.WordListName = DefaultWordList;
    ApplyCommandLine(CommandLine, Parameters, DefaultWordList);
    if (const QString Problem = ExclusionProblem(Parameters); !Problem.isEmpty())
        throw EBadCommandLine(Problem);
    if (RulesApply(Parameters)) {
        ParseRulesOfRun(Parameters.PasswordRules);
        // The rules decide the characters, so a template would be silently ignored.
        if (CommandLine.Format)
            throw EBadCommandLine(
                FormatMessage(sFormatWithRules.Text(), {LongOptionName("format"), Parameters.PasswordRules}));
    }
    if (Parameters.GeneratorType == gtWords)
        CheckWordList(Parameters, CommandLine);
    return Parameters;
}

// The rules a --check compares with: those of --rules, --site or the profile, not the saved ones.
std::optional<TPasswordRules> RulesToCheck(const TCommandLine& CommandLine)
{
    TSavedGeneration Generation{Settings, {}};
    ApplyProfileAndRules(CommandLine, Generation, ProfilesFileName(), SiteRulesFile(DataFolder()));
    if (TrimBlanks(Generation.Beside.PasswordRules).isEmpty())
        return std::nullopt;
    return ParseRulesOfRun(Generation.Beside.PasswordRules);
}

void RunCheck(const TCommandLine& CommandLine)
{
    const std::optional<TPasswordRules> Rules = RulesToCheck(CommandLine);
    std::optional<TBreachList> Breaches;
    if (CommandLine.BreachList)
        Breaches.emplace(*CommandLine.BreachList);
    if (!CheckPasswords(stdin, stdout, Rules, Breaches ? &*Breaches : nullptr))
        throw EVornakError(sCannotReadInput.Text());
}

// A length the rules moved is said, so a user who asked for 20 and got 5 knows why.
void ReportClampedLength(const TPwdGen& Generator, const TGenerationParameters& Parameters,
                         const TCommandLine& CommandLine)
{
    const auto* Rules = dynamic_cast<const TPwdGenRules*>(&Generator);
    if (!Rules || CommandLine.Quiet)
        return;
    const std::int32_t Used = Rules->Counter().Space().Length;
    if (Used != Rules->PasswordLength())
        PrintToStandardError(
            FormatMessage(sLengthClamped.Text(), {QString::number(Used), QString::number(Parameters.PasswordLength)}));
}

// Text as one word of a POSIX shell: as it is when no shell reads any of its characters specially,
// else in single quotes (an inner one as '\''), so that the line can be pasted back.
QString ShellWord(const QString& Text)
{
    const auto Plain = [](QChar Ch) {
        return (Ch.unicode() < 0x80 && Ch.isLetterOrNumber()) || QStringView(u"_./:,+=@%^-").contains(Ch);
    };
    if (!Text.isEmpty() && std::all_of(Text.begin(), Text.end(), Plain))
        return Text;
    return u'\'' + QString(Text).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

// A field as the option that asks for it: "--length 16", "--no-lower", "--case lower", "--custom '#!'".
QString OptionWords(const TOptionSpec& Spec, const TGenerationField& Field, const TFieldValue& Value)
{
    if (const bool* On = std::get_if<bool>(&Value))
        return *On != (Field.OptionUse == TOptionUse::Opposite) ? LongOptionName(Spec) : NegatedOptionName(Spec);
    if (const std::int32_t* Number = std::get_if<std::int32_t>(&Value))
        return LongOptionName(Spec) + u' ' +
               (Spec.Choices ? QString::fromLatin1(Spec.Choices).split(u'|').value(*Number) : QString::number(*Number));
    return LongOptionName(Spec) + u' ' + ShellWord(std::get<QString>(Value));
}

void ReportParameters(const TGenerationParameters& Parameters, const TPwdGen& Generator,
                      const TPasswordStrength& Strength)
{
    PrintToStandardError(FormatMessage(sParametersUsed.Text(), {ParametersText(Parameters)}));
    // The figure of few words left is no surprise when the user sees how few.
    if (const auto* Words = dynamic_cast<const TPwdGenWords*>(&Generator); Words && Words->Words().size() < Words->ListedWords())
        PrintToStandardError(FormatMessage(sWordsLeft.Text(), {QString::number(Words->Words().size()),
                                                               QString::number(Words->ListedWords())}));
    PrintToStandardError(FormatMessage(sStrengthOfRun.Text(), {StrengthLine(Strength)}));
}

// On a terminal a user sees what went onto the clipboard and for how long.
void ReportClipboard(std::int64_t Count, const TCommandLine& CommandLine)
{
    if (CommandLine.Quiet || !IsTerminal(stderr))
        return;
    const int Seconds = Options.ClearClipboardAfterSeconds;
    const QString Copied = FormatMessage(sPasswordsOnClipboard.Text(Count), {QString::number(Count)});
    const QString Cleared = Seconds > 0 ? FormatMessage(sClipboardCleared.Text(Seconds), {QString::number(Seconds)})
                                        : sClipboardKept.Text();
    PrintToStandardError(FormatMessage(sClipboardNote.Text(), {Copied, Cleared}));
}

void Generate(const TCommandLine& CommandLine)
{
    const TGenerationParameters Parameters = ParametersOfRun(CommandLine);
    const std::int64_t Count = CommandLine.Count.value_or(Parameters.NumberOfPasswords);
    const std::unique_ptr<TPwdGen> Generator = [&] {
        const TMemoryUse Use(Parameters.GeneratorType == gtWords
                                 ? FormatMessage(sTheWordList.Text(), {TrimBlanks(Parameters.WordListName)})
                                 : QString());
        return CreateGenerator(Parameters);
    }();
    if (!Generator)
        return;
    // One figure for the report, the answer of --strength and the warning: working it out may read
    // the file of kept word list figures, or count the passwords of hard rules.
    std::optional<TPasswordStrength> Strength;
    const auto StrengthOnce = [&]() -> const TPasswordStrength& {
        if (!Strength)
            Strength = StrengthOfRun(*Generator, CommandLine);
        return *Strength;
    };
    ReportClampedLength(*Generator, Parameters, CommandLine);
    if (CommandLine.Verbose)
        ReportParameters(Parameters, *Generator, StrengthOnce());
    switch (CommandLine.Mode) {
    case TRunMode::Strength:
        WriteToStandardOutput(StrengthLine(StrengthOnce()) + u'\n');
        return;
    case TRunMode::File:
        WithProgressLine(!CommandLine.Quiet, [&](const TGenerationControl& Control) {
            WriteToFile(*Generator, Count, CommandLine.FileName, Control);
        });
        break;
    case TRunMode::Stdout:
        // Passwords on the terminal itself show how far the run is.
        WithProgressLine(!CommandLine.Quiet && !IsTerminal(stdout),
                         [&](const TGenerationControl& Control) { WriteToStandardOutput(*Generator, Count, Control); });
        break;
    case TRunMode::Clipboard: {
        // Every password is in memory at once before the clipboard gets them.
        const TMemoryUse Use(Parameters.GeneratorType == gtWords
                                 ? FormatMessage(sPasswords.Text(), {QString::number(Count)})
                                 : FormatMessage(sPasswordsOfLength.Text(),
                                                 {QString::number(Count), QString::number(Parameters.PasswordLength)}));
        QString Text;
        WithProgressLine(!CommandLine.Quiet, [&](const TGenerationControl& Control) {
            Text = GeneratePasswordText(*Generator, Count, u"\r\n", Control);
        });
        const QString Fallback = CopyToClipboard(Text, Options.ClearClipboardAfterSeconds);
        if (!Fallback.isEmpty() && !CommandLine.Quiet)
            PrintToStandardError(Fallback);
        ReportClipboard(Count, CommandLine);
        break;
    }
    default:
        return;
    }
    if (!CommandLine.Quiet)
        WarnWhenWeak(StrengthOnce());
}

} // namespace

// The parameters of the run, written as the options that would ask for them: every field that
// counts for them and has an option of its own, a text only when the option would take it.
QString ParametersText(const TGenerationParameters& P)
{
    QStringList Words;
    for (const TGenerationField& Field : GenerationFields()) {
        const TOptionSpec* Spec = FieldOption(Field);
        if (!Spec || Field.OptionUse == TOptionUse::GivenTurnsOn || !FieldApplies(Field, P))
            continue;
        const TFieldValue Value = ParameterValue(Field, P);
        if (std::holds_alternative<QString>(Value) && !IsSet(Value) && !Spec->EmptyAllowed)
            continue;
        Words << OptionWords(*Spec, Field, Value);
    }
    return Words.join(u' ');
}

QStringList CommandLineArguments(int Argc, char** Argv)
{
    QStringList Arguments;
#ifdef Q_OS_WIN
    // Argv holds bytes of the ANSI code page, which has no room for most characters; the wide
    // command line keeps every file name as typed.
    int Count = 0;
    if (wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count)) {
        for (int I = 0; I < Count; ++I)
            Arguments.append(QString::fromWCharArray(Wide[I]));
        LocalFree(Wide);
        return Arguments;
    }
#endif
    for (int I = 0; I < Argc; ++I)
        Arguments.append(QString::fromLocal8Bit(Argv[I]));
    return Arguments;
}

bool CanStartWindow(const QStringList& Arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || Arguments.contains(QLatin1String("-platform")) ||
        Arguments.contains(QLatin1String("--platform")))
        return true;
    PrintToStandardError(FormatMessage(sWindowNeedsDesktop.Text(), {LongOptionName("file")}));
    return false;
#else
    Q_UNUSED(Arguments);
    return true;
#endif
}

int RunBatch(const TCommandLine& CommandLine, QString& ErrorText)
{
    if (!Languages.UnavailableLanguage().isEmpty() && !CommandLine.Quiet)
        PrintToStandardError(FormatMessage(sUnavailableLanguage.Text(), {Languages.UnavailableLanguage()}));
    if (CommandLine.Mode == TRunMode::Help) {
        WriteToStandardOutput(
            FullCommandLineHelp(ConsoleColumns(stdout)).replace(QLatin1String("\r\n"), QLatin1String("\n")) + u'\n');
        return 0;
    }
    if (CommandLine.Error) {
        PrintToStandardError(CommandLine.ErrorText());
        return 2;
    }
    try {
        if (CommandLine.Mode == TRunMode::Check)
            RunCheck(CommandLine);
        else
            Generate(CommandLine);
        return 0;
    } catch (const EBadCommandLine& Error) {
        PrintToStandardError(Error.Message());
        return 2;
    } catch (const EVornakError& Error) {
        ErrorText = Error.Message();
    } catch (const std::bad_alloc&) {
        ErrorText = OutOfMemoryMessage();
    } catch (const std::exception& Error) {
        ErrorText = QString::fromLocal8Bit(Error.what());
    }
    return 1;
}
