// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uBatch.h"

#include "app/uClipboard.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"
#include "generator/uGenerationParameters.h"
#include "generator/uPasswordRules.h"
#include "generator/uSiteRules.h"
#include "generator/uWordLists.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"

#include <QFile>

#include <cmath>
#include <cstdio>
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
TResourceString sWeakPasswords("ubatch.sweakpasswords",
                               "Warning: these settings make weak passwords (%s bits each).");

namespace {
TResourceString sStrengthLine("ubatch.sstrengthline", "bits (%s)");
// The list that --words uses when the settings name none.
const QString ShippedWordList = QStringLiteral("English");
// Written in pieces of about this size, so memory does not grow with the number of passwords.
constexpr qsizetype ChunkSize = 1 << 20;

[[maybe_unused]] QString Switch(const char* Name)
{
    return OptionPrefix() + QLatin1String(Name);
}

void WriteToStandardOutput(const QString& Text)
{
    WriteConsoleText(stdout, Text);
}

// Streams Count passwords of Generator onto Device, each followed by LineEnd. A failed write
// ends the run with the device's reason.
bool WritePasswords(TPwdGen& Generator, std::int64_t Count, const QByteArray& LineEnd, QIODevice& Device,
                    QString* ErrorText)
{
    QByteArray Chunk;
    Chunk.reserve(ChunkSize + 4096);
    bool Written = true;
    const auto Flush = [&] {
        Written = Written && WriteAll(Device, Chunk, ErrorText);
        Chunk.clear();
    };
    GeneratePasswords(Generator, Count, [&](const QString& Password) {
        Chunk += Password.toUtf8();
        Chunk += LineEnd;
        if (Chunk.size() >= ChunkSize)
            Flush();
    });
    Flush();
    return Written;
}

void WriteToFile(TPwdGen& Generator, std::int64_t Count, const QString& FileName)
{
    QString ErrorText;
    const bool Saved = WriteFileStream(
        FileName,
        [&](QIODevice& Device, QString* WriteError) {
            return WritePasswords(Generator, Count, QByteArrayLiteral("\r\n"), Device, WriteError);
        },
        &ErrorText);
    if (!Saved)
        throw EVornakError(ErrorText);
}

void WriteToStandardOutput(TPwdGen& Generator, std::int64_t Count)
{
    QFile Output;
    QString ErrorText;
    SetBinaryOutput(stdout); // every line ends in LF, on Windows too
    if (!Output.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !WritePasswords(Generator, Count, QByteArrayLiteral("\n"), Output, &ErrorText))
        throw EVornakError(ErrorText.isEmpty() ? Output.errorString() : ErrorText);
}

// The strength as a number first on the line, so scripts can read it.
QString StrengthLine(const TPasswordStrength& Strength)
{
    const double Bits = std::floor(Strength.Bits * 100 + 1e-7) / 100;
    return QString::number(Bits, 'f', 2) + u' ' +
           FormatMessage(sStrengthLine.Text(), {StrengthBandName(StrengthBand(Bits))});
}

void WarnWhenWeak(const TPwdGen& Generator)
{
    const TPasswordStrength Strength = GeneratorStrength(Generator);
    if (StrengthBand(Strength.Bits) == sbWeak)
        PrintToStandardError(FormatMessage(sWeakPasswords.Text(), {QString::number(std::floor(Strength.Bits + 1e-9), 'f', 0)}));
}

// The saved settings and rules, then the profile, the password rules and the options of the command
// line. What the command line names but is not there (a profile, a site, rules that do not parse)
// is reported here, and the run ends with status 2.
std::optional<TGenerationParameters> ParametersOfRun(const TCommandLine& CommandLine)
{
    try {
        TGenerationKeys Keys = Settings;
        QString PasswordRules = Options.PasswordRules;
        ApplyProfileAndRules(CommandLine, Keys, PasswordRules, ProfilesFileName(), SiteRulesFile(DataFolder()));
        TGenerationParameters Parameters = GenerationParametersOf(Keys);
        Parameters.PasswordRules = PasswordRules;
        ApplyCommandLine(CommandLine, Parameters, ShippedWordList);
        if (RulesApply(Parameters))
            ParsePasswordRules(Parameters.PasswordRules);
        return Parameters;
    } catch (const EVornakError& Error) {
        PrintToStandardError(Error.Message());
        return std::nullopt;
    }
}

} // namespace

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
    PrintToStandardError(FormatMessage(sWindowNeedsDesktop.Text(), {Switch("file")}));
    return false;
#else
    Q_UNUSED(Arguments);
    return true;
#endif
}

int RunBatch(const TCommandLine& CommandLine, TBatchFailure& Failure)
{
    if (CommandLine.Mode == TRunMode::Help) {
        WriteToStandardOutput(FullCommandLineHelp().replace(QLatin1String("\r\n"), QLatin1String("\n")) + u'\n');
        return 0;
    }
    if (CommandLine.Error) {
        PrintToStandardError(CommandLine.ErrorText());
        return 2;
    }
    const std::optional<TGenerationParameters> RunParameters = ParametersOfRun(CommandLine);
    if (!RunParameters)
        return 2;
    try {
        const TGenerationParameters& Parameters = *RunParameters;
        const std::int64_t Count = CommandLine.Count.value_or(Parameters.NumberOfPasswords);
        const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
        if (Generator) {
            switch (CommandLine.Mode) {
            case TRunMode::Strength:
                WriteToStandardOutput(StrengthLine(GeneratorStrength(*Generator)) + u'\n');
                break;
            case TRunMode::File:
                WriteToFile(*Generator, Count, CommandLine.FileName);
                WarnWhenWeak(*Generator);
                break;
            case TRunMode::Stdout:
                WriteToStandardOutput(*Generator, Count);
                WarnWhenWeak(*Generator);
                break;
            case TRunMode::Clipboard:
                CopyToClipboard(GeneratePasswordText(*Generator, Count, u"\r\n"), Options.ClearClipboardAfterSeconds);
                WarnWhenWeak(*Generator);
                break;
            default:
                break;
            }
        }
        return 0;
    } catch (const EDisplayUnreachable& Error) {
        Failure = {Error.Message(), false};
    } catch (const EVornakError& Error) {
        Failure.Text = Error.Message();
    } catch (const std::exception& Error) {
        Failure.Text = QString::fromLocal8Bit(Error.what());
    }
    return 1;
}
