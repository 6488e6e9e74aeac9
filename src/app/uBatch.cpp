// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uBatch.h"

#include "app/uPasswordCheck.h"
#include "app/uProgressLine.h"
#include "app/uWindowLoader.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"
#include "base/uTextUtils.h"
#include "generator/uGenerationParameters.h"
#include "generator/uPasswordRules.h"
#include "generator/uRuleGenerator.h"
#include "generator/uSiteRules.h"
#include "generator/uWordLists.h"
#include "storage/uGenerationSettings.h"
#include "storage/uOptions.h"
#include "storage/uProfiles.h"
#include "storage/uSettings.h"
#include "storage/uStorage.h"
#include "storage/uWordListStrength.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#undef FormatMessage // windows.h's macro would rename ours
#endif

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define VORNAK_CLIPBOARD_HOLDER 1
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
extern char** environ;
#endif

TResourceString sWindowNeedsDesktop(
    "ubatch.swindowneedsdesktop",
    "The Vornak window needs a desktop session, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY "
    "is set).\r\n%s NAME generates passwords into the file NAME without one.");
TResourceString sClipboardNeedsDesktop(
    "ubatch.sclipboardneedsdesktop",
    "The clipboard needs a desktop session, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY is "
    "set).\r\n%s NAME generates passwords into the file NAME instead.");
TResourceString sClipboardNeedsWaylandHelper(
    "ubatch.sclipboardneedswaylandhelper",
    "On Wayland the passwords stay on the clipboard after Vornak has ended only through XWayland (DISPLAY) "
    "or the program wl-copy (package wl-clipboard), and neither is available.");
TResourceString sClipboardHolderFailed("ubatch.sclipboardholderfailed",
                                       "The passwords could not be kept on the clipboard after Vornak ends.");
TResourceString sWeakPasswords("ubatch.sweakpasswords",
                               "Warning: these settings make weak passwords (%s bits each).");

namespace {
TResourceString sStrengthLine("ubatch.sstrengthline", "bits (%s)");
TResourceString sClipboardDisplayUnreachable("ubatch.sclipboarddisplayunreachable",
                                             "The clipboard cannot be reached: the display %s does not answer.");
TResourceString sWlCopyFailed("ubatch.swlcopyfailed", "wl-copy could not put the passwords on the clipboard: %s");
TResourceString sUnknownWordList("ubatch.sunknownwordlist", "There is no word list named \"%s\". The lists found: %s.");
TResourceString sFormatWithRules("ubatch.sformatwithrules",
                                 "The option %s cannot shape passwords made by the password rules \"%s\"; "
                                 "give the rules or the template.");
TResourceString sLengthClamped("ubatch.slengthclamped",
                               "The password rules hold the length to %s characters (%s were asked).");
TResourceString sCopiedAndCleared("ubatch.scopiedandcleared",
                                  "%s passwords are on the clipboard; it is cleared in %s seconds.");
TResourceString sCopiedAndKept("ubatch.scopiedandkept", "%s passwords are on the clipboard; it is not cleared.");
TResourceString sParametersUsed("ubatch.sparametersused", "Parameters: %s");
TResourceString sStrengthOfRun("ubatch.sstrengthofrun", "Strength: %s");
TResourceString sCannotReadInput("ubatch.scannotreadinput", "The passwords could not be read from standard input.");

const char* const HolderVariable = "VORNAK_CLIPBOARD_HOLDER";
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
    const auto Flush = [&] {
        Written = Written && WriteAll(Device, Chunk, ErrorText);
        Chunk.clear();
    };
    GeneratePasswords(
        Generator, Count,
        [&](const QString& Password) {
            AppendUtf8(Chunk, Password);
            Chunk += LineEnd;
            if (Chunk.size() >= ChunkSize)
                Flush();
        },
        Control);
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

#ifdef VORNAK_CLIPBOARD_HOLDER
// Starts the holder with Text on its standard input and waits until it reports that it owns the
// clipboard. The holder gets the parent's standard error until then. Returns its failure, or
// an empty text.
QString StartClipboardHolder(const QString& Text, int ClearAfterSeconds)
{
    const QByteArray Program = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Everything exec needs is prepared before fork: the child may only make plain system calls.
    std::vector<QByteArray> Environment;
    for (char** Entry = environ; *Entry; ++Entry) {
        const QByteArray Variable(*Entry);
        if (!Variable.startsWith("QT_QPA_PLATFORM=") && !Variable.startsWith(QByteArray(HolderVariable) + '='))
            Environment.push_back(Variable);
    }
    // The holder lives on X11, or on XWayland under Wayland: a hidden Wayland client may not set
    // the clipboard, since it never has input focus.
    Environment.push_back("QT_QPA_PLATFORM=xcb");
    Environment.push_back(QByteArray(HolderVariable) + '=' + QByteArray::number(ClearAfterSeconds));
    std::vector<char*> EnvironmentPointers;
    for (QByteArray& Variable : Environment)
        EnvironmentPointers.push_back(Variable.data());
    EnvironmentPointers.push_back(nullptr);
    char* const Arguments[] = {const_cast<char*>(Program.constData()), nullptr};

    int DataPipe[2];
    int ReadyPipe[2];
    if (pipe2(DataPipe, O_CLOEXEC) != 0)
        return sClipboardHolderFailed.Text();
    if (pipe2(ReadyPipe, O_CLOEXEC) != 0) {
        close(DataPipe[0]);
        close(DataPipe[1]);
        return sClipboardHolderFailed.Text();
    }
    const pid_t Holder = fork();
    if (Holder == 0) {
        // Copies above the standard descriptors first, so that no dup2 below can overwrite a
        // pipe end that happens to be 0 or 1 (a parent started with closed descriptors).
        const int Data = fcntl(DataPipe[0], F_DUPFD_CLOEXEC, 10);
        const int Ready = fcntl(ReadyPipe[1], F_DUPFD_CLOEXEC, 10);
        if (Data < 0 || Ready < 0 || dup2(Data, STDIN_FILENO) < 0 || dup2(Ready, STDOUT_FILENO) < 0)
            _exit(127);
        // Nothing the caller had open reaches the holder: a pipe kept open by it would keep the
        // caller's reader waiting for as long as the holder lives.
        if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
            for (int Descriptor = 3, Last = int(sysconf(_SC_OPEN_MAX)); Descriptor < Last; ++Descriptor)
                close(Descriptor);
        // Its own session, so closing the terminal that started the batch run does not end it,
        // and the root folder as its working directory, so it keeps no folder busy.
        setsid();
        if (chdir("/") != 0)
            _exit(127);
        execve(Arguments[0], Arguments, EnvironmentPointers.data());
        _exit(127);
    }
    close(DataPipe[0]);
    close(ReadyPipe[1]);
    if (Holder < 0) {
        close(DataPipe[1]);
        close(ReadyPipe[0]);
        return sClipboardHolderFailed.Text();
    }

    // A holder that dies early must not kill this process with SIGPIPE.
    struct sigaction Ignore = {};
    struct sigaction Previous = {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Previous);
    QByteArray Bytes = Text.toUtf8();
    qsizetype Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = write(DataPipe[1], Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Written += Count;
    }
    const bool AllWritten = Written == Bytes.size();
    Bytes.fill('\0');
    close(DataPipe[1]);
    sigaction(SIGPIPE, &Previous, nullptr);

    char Answer = 0;
    pollfd Poll{ReadyPipe[0], POLLIN, 0};
    const bool Ready = AllWritten && poll(&Poll, 1, 10000) == 1 && read(ReadyPipe[0], &Answer, 1) == 1 && Answer == '1';
    close(ReadyPipe[0]);
    if (Ready)
        return QString();
    int Status = 0;
    if (waitpid(Holder, &Status, WNOHANG) == 0) {
        kill(Holder, SIGKILL);
        waitpid(Holder, &Status, 0);
    }
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 3)
        return FormatMessage(sClipboardDisplayUnreachable.Text(), {qEnvironmentVariable("DISPLAY")});
    return sClipboardHolderFailed.Text();
}

// wl-copy forks a background process of its own that serves the clipboard.
QString CopyWithWlCopy(const QString& Text)
{
    const QString WlCopy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (WlCopy.isEmpty())
        return sClipboardNeedsWaylandHelper.Text();
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.start(WlCopy, {});
    if (!Process.waitForStarted())
        return FormatMessage(sWlCopyFailed.Text(), {Process.errorString()});
    QByteArray Bytes = Text.toUtf8();
    Process.write(Bytes);
    Bytes.fill('\0');
    Process.closeWriteChannel();
    if (Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0)
        return QString();
    const QString Reason = QString::fromLocal8Bit(Process.readAllStandardError()).trimmed();
    return FormatMessage(sWlCopyFailed.Text(), {Reason.isEmpty() ? Process.errorString() : Reason});
}
#endif

#ifdef Q_OS_WIN
// Windows keeps clipboard text after its owner has ended, so the clearing is left to a small
// process of this program that outlives the batch run. It gets no copy of the text: it waits for
// the run to end, notes the clipboard's sequence number while the clipboard still carries the
// secret marker, and empties it after the delay unless a later copy has changed it.
void StartClipboardClearer(int ClearAfterSeconds)
{
    QProcess Clearer;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QLatin1String(HolderVariable),
                       QStringLiteral("%1,%2").arg(ClearAfterSeconds).arg(QCoreApplication::applicationPid()));
    Clearer.setProcessEnvironment(Environment);
    Clearer.setProgram(QCoreApplication::applicationFilePath());
    // No window, and none of the caller's handles: a reader of this run's output sees its end.
    Clearer.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* Arguments) { Arguments->flags |= CREATE_NO_WINDOW; });
    Clearer.setStandardInputFile(QProcess::nullDevice());
    Clearer.setStandardOutputFile(QProcess::nullDevice());
    Clearer.setStandardErrorFile(QProcess::nullDevice());
    Clearer.setWorkingDirectory(QDir::rootPath());
    if (!Clearer.startDetached())
        throw EVornakError(sClipboardHolderFailed.Text());
}
#endif

// X11 and Wayland drop clipboard text with its owner: a holder keeps it. Windows and macOS keep
// it by themselves, so there the text goes onto the clipboard of this process.
void CopyToClipboard(const QString& Text)
{
    const int ClearAfterSeconds = Options.ClearClipboardAfterSeconds;
#ifdef VORNAK_CLIPBOARD_HOLDER
    QString Failure;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Failure = StartClipboardHolder(Text, ClearAfterSeconds);
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        Failure = CopyWithWlCopy(Text);
    else
        Failure = FormatMessage(sClipboardNeedsDesktop.Text(), {Switch("file")});
    if (!Failure.isEmpty())
        throw EVornakError(Failure);
#else
    WindowEntries().CopyToClipboard(&Text);
#ifdef Q_OS_WIN
    if (ClearAfterSeconds > 0)
        StartClipboardClearer(ClearAfterSeconds);
#endif
#endif
}

// A word list's figure is kept from run to run: working it out reads every word. A --strength run
// changes no file, so it only reads what is kept.
TPasswordStrength StrengthOfRun(const TPwdGen& Generator, const TCommandLine& CommandLine)
{
    return KeptGeneratorStrength(Generator, WordListStrengthFileName(), CommandLine.Mode != TRunMode::Strength);
}

void WarnWhenWeak(const TPwdGen& Generator, const TCommandLine& CommandLine)
{
    if (CommandLine.Quiet)
        return;
    const TPasswordStrength Strength = StrengthOfRun(Generator, CommandLine);
    if (StrengthBand(Strength.Bits) == sbWeak)
        PrintToStandardError(FormatMessage(sWeakPasswords.Text(), {QString::number(std::floor(Strength.Bits + 1e-9), 'f', 0)}));
}

// A word list the command line or the settings name that is not there is a bad command line; the
// message lists the lists there are, by name.
void CheckWordList(const TGenerationParameters& Parameters)
{
    try {
        WordListFileOf(Parameters);
    } catch (const EVornakError&) {
        QStringList Names;
        ListWordLists(Names);
        throw EBadCommandLine(FormatMessage(sUnknownWordList.Text(),
                                            {TrimBlanks(Parameters.WordListName), Names.join(QStringLiteral(", "))}));
    }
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
    Parameters.ExcludedCharacters = Options.ExcludedCharacters;
    ApplyCommandLine(CommandLine, Parameters, ShippedWordList);
    if (RulesApply(Parameters)) {
        ParseRulesOfRun(Parameters.PasswordRules);
        // The rules decide the characters, so a template would be silently ignored.
        if (CommandLine.Format)
            throw EBadCommandLine(FormatMessage(sFormatWithRules.Text(), {Switch("format"), Parameters.PasswordRules}));
    }
    if (Parameters.GeneratorType == gtWords)
        CheckWordList(Parameters);
    return Parameters;
}

// The rules a --check compares with: those of --rules, --site or the profile, not the saved ones.
std::optional<TPasswordRules> RulesToCheck(const TCommandLine& CommandLine)
{
    TSavedGeneration Generation{Settings, QString()};
    ApplyProfileAndRules(CommandLine, Generation, ProfilesFileName(), SiteRulesFile(DataFolder()));
    if (TrimBlanks(Generation.PasswordRules).isEmpty())
        return std::nullopt;
    return ParseRulesOfRun(Generation.PasswordRules);
}

void RunCheck(const TCommandLine& CommandLine)
{
    const std::optional<TPasswordRules> Rules = RulesToCheck(CommandLine);
    if (!CheckPasswords(stdin, stdout, Rules))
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

// The parameters of the run, written as the options that would ask for them.
QString ParametersText(const TGenerationParameters& P)
{
    const auto Flag = [](const char* Name, bool On) {
        return OptionPrefix() + (On ? QString() : QStringLiteral("no-")) + QLatin1String(Name);
    };
    const auto Quoted = [](const QString& Text) { return u'"' + Text + u'"'; };
    QStringList Words{Switch("count") + u' ' + QString::number(P.NumberOfPasswords)};
    if (P.GeneratorType == gtWords) {
        Words << Switch("words") + u' ' + QString::number(P.NumberOfWords)
              << Switch("wordlist") + u' ' + Quoted(P.WordListName)
              << Switch("delimiter") + u' ' + Quoted(P.WordDelimiter)
              << Switch("case") + u' ' + WordCaseValues().value(int(P.WordCase))
              << Flag("digit-and-symbol", P.AddRandomDigitAndSymbol);
        return Words.join(u' ');
    }
    Words << Switch("length") + u' ' + QString::number(P.PasswordLength);
    if (RulesApply(P))
        Words << Switch("rules") + u' ' + Quoted(P.PasswordRules);
    else
        Words << Flag("lower", P.UseLowerLetters) << Flag("upper", P.UseUpperLetters) << Flag("digits", P.UseDigits)
              << Flag("double-digits", P.DoubleDigitProbability);
    Words << Flag("similar", !P.NoSimilarChars);
    if (!RulesApply(P) && P.UseCustomChars)
        Words << Switch("custom") + u' ' + Quoted(P.CustomChars);
    if (!P.ExcludedCharacters.isEmpty())
        Words << Switch("exclude") + u' ' + Quoted(P.ExcludedCharacters);
    if (!RulesApply(P) && P.UseCustomFormat)
        Words << Switch("format") + u' ' + Quoted(P.CustomFormat);
    return Words.join(u' ');
}

void ReportParameters(const TPwdGen& Generator, const TGenerationParameters& Parameters,
                      const TCommandLine& CommandLine)
{
    PrintToStandardError(FormatMessage(sParametersUsed.Text(), {ParametersText(Parameters)}));
    PrintToStandardError(FormatMessage(sStrengthOfRun.Text(), {StrengthLine(StrengthOfRun(Generator, CommandLine))}));
}

// On a terminal a user sees what went onto the clipboard and for how long.
void ReportClipboard(std::int64_t Count, const TCommandLine& CommandLine)
{
    if (CommandLine.Quiet || !IsTerminal(stderr))
        return;
    const int Seconds = Options.ClearClipboardAfterSeconds;
    PrintToStandardError(
        Seconds > 0 ? FormatMessage(sCopiedAndCleared.Text(), {QString::number(Count), QString::number(Seconds)})
                    : FormatMessage(sCopiedAndKept.Text(), {QString::number(Count)}));
}

void Generate(const TCommandLine& CommandLine)
{
    const TGenerationParameters Parameters = ParametersOfRun(CommandLine);
    const std::int64_t Count = CommandLine.Count.value_or(Parameters.NumberOfPasswords);
    const std::unique_ptr<TPwdGen> Generator = CreateGenerator(Parameters);
    if (!Generator)
        return;
    ReportClampedLength(*Generator, Parameters, CommandLine);
    if (CommandLine.Verbose)
        ReportParameters(*Generator, Parameters, CommandLine);
    switch (CommandLine.Mode) {
    case TRunMode::Strength:
        WriteToStandardOutput(StrengthLine(StrengthOfRun(*Generator, CommandLine)) + u'\n');
        return;
    case TRunMode::File:
        WithProgressLine(!CommandLine.Quiet, [&](const TGenerationControl& Control) {
            WriteToFile(*Generator, Count, CommandLine.FileName, Control);
        });
        break;
    case TRunMode::Stdout:
        // Passwords on the terminal itself show how far the run is.
        WithProgressLine(!CommandLine.Quiet && !IsTerminal(stdout), [&](const TGenerationControl& Control) {
            WriteToStandardOutput(*Generator, Count, Control);
        });
        break;
    case TRunMode::Clipboard: {
        QString Text;
        WithProgressLine(!CommandLine.Quiet, [&](const TGenerationControl& Control) {
            Text = GeneratePasswordText(*Generator, Count, u"\r\n", Control);
        });
        CopyToClipboard(Text);
        ReportClipboard(Count, CommandLine);
        break;
    }
    default:
        return;
    }
    WarnWhenWeak(*Generator, CommandLine);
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

int RunBatch(const TCommandLine& CommandLine, QString& ErrorText)
{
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
    } catch (const std::exception& Error) {
        ErrorText = QString::fromLocal8Bit(Error.what());
    }
    return 1;
}

bool IsClipboardHolder()
{
    return !qEnvironmentVariableIsEmpty(HolderVariable);
}

#ifdef Q_OS_WIN
int RunClipboardClearer()
{
    const QStringList Parts = qEnvironmentVariable(HolderVariable).split(u',');
    const int Seconds = Parts.value(0).toInt();
    if (const HANDLE Run = OpenProcess(SYNCHRONIZE, FALSE, Parts.value(1).toULong())) {
        WaitForSingleObject(Run, 30000);
        CloseHandle(Run);
    }
    // The marker the window library puts beside every password text.
    if (!IsClipboardFormatAvailable(RegisterClipboardFormatW(L"x-kde-passwordManagerHint")))
        return 0;
    const DWORD Ours = GetClipboardSequenceNumber();
    for (const ULONGLONG End = GetTickCount64() + ULONGLONG(Seconds) * 1000; GetTickCount64() < End; Sleep(100))
        if (GetClipboardSequenceNumber() != Ours)
            return 0;
    if (OpenClipboard(nullptr)) {
        if (GetClipboardSequenceNumber() == Ours)
            EmptyClipboard();
        CloseClipboard();
    }
    return 0;
}
#endif
