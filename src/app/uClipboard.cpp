// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboard.h"

#include "app/uWindowLoader.h"
#include "base/uClipboardHandOver.h"
#include "base/uCommandLineOptions.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#undef FormatMessage // windows.h's macro would rename ours
#elif !defined(Q_OS_MACOS)
#define VORNAK_CLIPBOARD_HOLDER 1
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
extern char** environ;
#endif

namespace {
TResourceString sClipboardNeedsDesktop(
    "ubatch.sclipboardneedsdesktop",
    "The clipboard needs a desktop session, and there is none here (neither DISPLAY nor WAYLAND_DISPLAY is "
    "set).\r\n%s NAME generates passwords into the file NAME instead.");
TResourceString sWlClipboardMissing("ubatch.swlclipboardmissing",
                                    "The program %s (package wl-clipboard) is not installed.");
TResourceString sClipboardHolderFailed("ubatch.sclipboardholderfailed",
                                       "The passwords could not be kept on the clipboard after Vornak ends.");
TResourceString sClipboardDisplayUnreachable("ubatch.sclipboarddisplayunreachable",
                                             "The clipboard cannot be reached: the display %s does not answer.");
TResourceString sWlCopyFailed("ubatch.swlcopyfailed", "wl-copy could not put the passwords on the clipboard: %s");
TResourceString sClipboardX11Only("ubatch.sclipboardx11only",
                                  "The passwords are on the X11 clipboard only, where programs of the Wayland session "
                                  "may not see them: %s");

// One way to the clipboard: whether it serves the session this program runs in, and the copy,
// which throws EVornakError saying why when the passwords did not get there.
struct TClipboardBackend
{
    bool (*Serves)();
    void (*Copy)(const QString& Text, int ClearAfterSeconds);
};

[[maybe_unused]] TClipboardHandOver HandOverOf(int ClearAfterSeconds,
                                               TClipboardHelperRole Role = TClipboardHelperRole::Holder)
{
    return {Role, ClearAfterSeconds, QCoreApplication::applicationPid()};
}

#ifdef VORNAK_CLIPBOARD_HOLDER
// X11 drops clipboard text with its owner: a holder process (this executable again) keeps it.
struct THolder
{
    pid_t Pid = -1;
    // The text goes in on the first, the holder says "1" on the second once the clipboard is its.
    int DataPipe = -1;
    int ReadyPipe = -1;
};

bool HasX11Display()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// The caller's environment with the hand-over. The holder runs on X11 (XWayland under Wayland: a
// hidden Wayland client may not set the clipboard, since it never has input focus), and without
// a session bus its Qt would have libdbus start one (dbus-launch) that outlives it: it gets an
// address that connects nowhere instead.
std::vector<QByteArray> HelperEnvironment(const TClipboardHandOver& HandOver)
{
    const QByteArray Name = QByteArray(ClipboardHolderVariable) + '=';
    std::vector<QByteArray> Environment;
    for (char** Entry = environ; *Entry; ++Entry) {
        const QByteArray Variable(*Entry);
        if (!Variable.startsWith("QT_QPA_PLATFORM=") && !Variable.startsWith(Name))
            Environment.push_back(Variable);
    }
    if (HandOver.Role == TClipboardHelperRole::Holder) {
        Environment.push_back("QT_QPA_PLATFORM=xcb");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            Environment.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    }
    Environment.push_back(Name + ClipboardHandOverPayload(HandOver));
    return Environment;
}

// In the child between fork and exec, where only plain system calls are safe: the pipes become
// standard input and output, nothing else of the caller's stays open, and the holder gets a
// session and working folder of its own.
[[noreturn]] void ExecHolder(const int DataPipe[2], const int ReadyPipe[2], char* const Arguments[],
                             char* const Environment[])
{
    // Copies above the standard descriptors first, so that no dup2 below can overwrite a pipe end
    // that happens to be 0 or 1 (a parent started with closed descriptors).
    const int Data = fcntl(DataPipe[0], F_DUPFD_CLOEXEC, 10);
    const int Ready = fcntl(ReadyPipe[1], F_DUPFD_CLOEXEC, 10);
    if (Data < 0 || Ready < 0 || dup2(Data, STDIN_FILENO) < 0 || dup2(Ready, STDOUT_FILENO) < 0)
        _exit(127);
    // A pipe kept open by the holder would keep the caller's reader waiting for as long as it lives.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
        for (int Descriptor = 3, Last = int(sysconf(_SC_OPEN_MAX)); Descriptor < Last; ++Descriptor)
            close(Descriptor);
    // Closing the terminal that started the batch run does not end it, and it keeps no folder busy.
    setsid();
    if (chdir("/") != 0)
        _exit(127);
    execve(Arguments[0], Arguments, Environment);
    _exit(127);
}

// Starts the holder or the Wayland clearer with its pipes; none when the system refuses. It gets
// the caller's standard error until it is ready.
std::optional<THolder> SpawnHolder(const TClipboardHandOver& HandOver)
{
    const QByteArray Program = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Everything exec needs is prepared before fork.
    std::vector<QByteArray> Environment = HelperEnvironment(HandOver);
    std::vector<char*> EnvironmentPointers;
    for (QByteArray& Variable : Environment)
        EnvironmentPointers.push_back(Variable.data());
    EnvironmentPointers.push_back(nullptr);
    char* const Arguments[] = {const_cast<char*>(Program.constData()), nullptr};

    int DataPipe[2];
    int ReadyPipe[2];
    if (pipe2(DataPipe, O_CLOEXEC) != 0)
        return std::nullopt;
    if (pipe2(ReadyPipe, O_CLOEXEC) != 0) {
        close(DataPipe[0]);
        close(DataPipe[1]);
        return std::nullopt;
    }
    const pid_t Pid = fork();
    if (Pid == 0)
        ExecHolder(DataPipe, ReadyPipe, Arguments, EnvironmentPointers.data());
    close(DataPipe[0]);
    close(ReadyPipe[1]);
    if (Pid < 0) {
        close(DataPipe[1]);
        close(ReadyPipe[0]);
        return std::nullopt;
    }
    return THolder{Pid, DataPipe[1], ReadyPipe[0]};
}

// Writes Bytes into the started process's pipe and closes it. False when it did not take all of them.
bool HandOverBytes(THolder& Holder, const QByteArray& Bytes)
{
    // A holder that dies early must not kill this process with SIGPIPE.
    struct sigaction Ignore = {};
    struct sigaction Previous = {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Previous);
    qsizetype Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = write(Holder.DataPipe, Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Written += Count;
    }
    close(Holder.DataPipe);
    Holder.DataPipe = -1;
    sigaction(SIGPIPE, &Previous, nullptr);
    return Written == Bytes.size();
}

// Waits until the started process says it has taken over. One that does not is ended; its exit
// status is returned then.
std::optional<int> FailureUntilReady(THolder& Holder, bool HandedOver)
{
    char Answer = 0;
    pollfd Poll{Holder.ReadyPipe, POLLIN, 0};
    const bool Ready =
        HandedOver && poll(&Poll, 1, 10000) == 1 && read(Holder.ReadyPipe, &Answer, 1) == 1 && Answer == '1';
    close(Holder.ReadyPipe);
    Holder.ReadyPipe = -1;
    if (Ready)
        return std::nullopt;
    int Status = 0;
    if (waitpid(Holder.Pid, &Status, WNOHANG) == 0) {
        kill(Holder.Pid, SIGKILL);
        waitpid(Holder.Pid, &Status, 0);
    }
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 1;
}

// Starts the process of HandOver's role with Bytes on its standard input; returns the failure
// status of one that did not take over.
std::optional<int> StartHelper(const TClipboardHandOver& HandOver, const QByteArray& Bytes)
{
    std::optional<THolder> Helper = SpawnHolder(HandOver);
    if (!Helper)
        return 1;
    const bool HandedOver = HandOverBytes(*Helper, Bytes);
    return FailureUntilReady(*Helper, HandedOver);
}

void CopyWithHolder(const QString& Text, int ClearAfterSeconds)
{
    const QByteArray Bytes = Text.toUtf8();
    const std::optional<int> Failure = StartHelper(HandOverOf(ClearAfterSeconds), Bytes);
    WipeInPlace(Bytes);
    if (Failure == 3)
        throw EVornakError(FormatMessage(sClipboardDisplayUnreachable.Text(), {qEnvironmentVariable("DISPLAY")}));
    if (Failure)
        throw EVornakError(sClipboardHolderFailed.Text());
}

bool HasWaylandDisplay()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The one type wl-copy offers (with its aliases); named, so that it does not guess one from the
// passwords. wl-copy cannot offer the password-manager hint beside it.
const QString WaylandTextType = QStringLiteral("text/plain;charset=utf-8");

QString FindWlClipboardTool(const char* Name)
{
    const QString Tool = QStandardPaths::findExecutable(QLatin1String(Name));
    if (Tool.isEmpty())
        throw EVornakError(FormatMessage(sWlClipboardMissing.Text(), {QLatin1String(Name)}));
    return Tool;
}

// In wl-copy's child between fork and exec: none of the caller's descriptors beyond the standard
// ones survives the exec, and it gets a session of its own, as the holder does.
void DetachWlCopy()
{
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int Descriptor = 3, Last = int(sysconf(_SC_OPEN_MAX)); Descriptor < Last; ++Descriptor)
            fcntl(Descriptor, F_SETFD, FD_CLOEXEC);
    setsid();
}

// wl-copy forks a background process of its own that serves the clipboard until another program
// takes it; it ends once that process has the clipboard. That process outlives the run: a
// descriptor of the caller's kept open there would keep a reader of the run's output waiting.
void RunWlCopy(const QString& Text)
{
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setWorkingDirectory(QDir::rootPath());
    Process.setChildProcessModifier(DetachWlCopy);
    Process.start(FindWlClipboardTool("wl-copy"), {QStringLiteral("--type"), WaylandTextType});
    if (!Process.waitForStarted())
        throw EVornakError(FormatMessage(sWlCopyFailed.Text(), {Process.errorString()}));
    const QByteArray Bytes = Text.toUtf8();
    Process.write(Bytes);
    WipeInPlace(Bytes);
    Process.closeWriteChannel();
    if (Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0)
        return;
    const QString Reason = QString::fromLocal8Bit(Process.readAllStandardError()).trimmed();
    throw EVornakError(FormatMessage(sWlCopyFailed.Text(), {Reason.isEmpty() ? Process.errorString() : Reason}));
}

void ClearWaylandClipboard()
{
    QProcess::execute(FindWlClipboardTool("wl-copy"), {QStringLiteral("--clear")});
}

// The clearer compares what the clipboard holds with the passwords through a salted SHA-256, so it
// keeps no copy of them. The salt goes after the text and fills a whole block of the hash, which
// then holds no piece of the text once it is done.
constexpr qsizetype FingerprintSaltSize = 64;

QByteArray Fingerprint(const QByteArray& Text, const QByteArray& Salt)
{
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    Hash.addData(Text);
    Hash.addData(Salt);
    return Hash.result();
}

// Salt and fingerprint, as the clearer reads them.
QByteArray FingerprintHandOver(const QString& Text)
{
    QByteArray Salt(FingerprintSaltSize, '\0');
    QRandomGenerator::system()->generate(Salt.begin(), Salt.end());
    const QByteArray Bytes = Text.toUtf8();
    const QByteArray Digest = Fingerprint(Bytes, Salt);
    WipeInPlace(Bytes);
    return Salt + Digest;
}

// The fingerprint of what the Wayland clipboard holds as text; empty when it holds none.
QByteArray FingerprintOfClipboard(const QByteArray& Salt)
{
    QProcess Paste;
    Paste.setStandardInputFile(QProcess::nullDevice());
    Paste.setStandardErrorFile(QProcess::nullDevice());
    Paste.start(FindWlClipboardTool("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), WaylandTextType});
    if (!Paste.waitForFinished(10000) || Paste.exitStatus() != QProcess::NormalExit || Paste.exitCode() != 0)
        return {};
    const QByteArray Bytes = Paste.readAllStandardOutput();
    const QByteArray Digest = Fingerprint(Bytes, Salt);
    WipeInPlace(Bytes);
    return Digest;
}

// wl-copy has no delay: the clearer, this executable again, empties the clipboard after it if the
// clipboard still holds these passwords. Without it the passwords would stay, so they are taken
// off at once.
void StartWaylandClearer(const QString& Text, int ClearAfterSeconds)
{
    if (!StartHelper(HandOverOf(ClearAfterSeconds, TClipboardHelperRole::WaylandClearer), FingerprintHandOver(Text)))
        return;
    ClearWaylandClipboard();
    throw EVornakError(sClipboardHolderFailed.Text());
}

void CopyWithWlCopy(const QString& Text, int ClearAfterSeconds)
{
    RunWlCopy(Text);
    if (ClearAfterSeconds > 0)
        StartWaylandClearer(Text, ClearAfterSeconds);
}

// Reads the salt and fingerprint of the run, says it has them, waits the delay and clears the
// clipboard if it still holds that run's passwords.
int RunWaylandClearer(int& Argc, char** Argv, const TClipboardHandOver& HandOver)
{
    const QCoreApplication App(Argc, Argv);
    QFile Input;
    if (!Input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QByteArray Expected = Input.readAll();
    if (Expected.size() <= FingerprintSaltSize || !ReportClipboardHelperReady())
        return 1;
    std::this_thread::sleep_for(std::chrono::seconds(HandOver.ClearAfterSeconds));
    if (FingerprintOfClipboard(Expected.left(FingerprintSaltSize)) == Expected.mid(FingerprintSaltSize))
        ClearWaylandClipboard();
    return 0;
}

// Wayland first: an XWayland program gets the clipboard only while it has the input focus, and its
// text may not reach the Wayland programs.
constexpr TClipboardBackend Backends[] = {{HasWaylandDisplay, CopyWithWlCopy}, {HasX11Display, CopyWithHolder}};
#else
bool AlwaysServes()
{
    return true;
}

// Windows and macOS keep clipboard text after its owner has ended, so the text goes onto the
// clipboard of this process, through the window library (the GUI application object is the batch's).
void CopyInThisProcess(const QString& Text)
{
    WindowEntries().CopyToClipboard(&Text);
}
#endif

#ifdef Q_OS_WIN
// The clearing is left to a small process of this program that outlives the batch run. It gets no
// copy of the text: it waits for the run to end, notes the clipboard's sequence number while the
// clipboard still carries the secret marker, and empties it after the delay unless a later copy
// has changed it.
void StartClipboardClearer(int ClearAfterSeconds)
{
    QProcess Clearer;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QLatin1String(ClipboardHolderVariable),
                       QString::fromLatin1(ClipboardHandOverPayload(HandOverOf(ClearAfterSeconds))));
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

void CopyOnWindows(const QString& Text, int ClearAfterSeconds)
{
    CopyInThisProcess(Text);
    if (ClearAfterSeconds > 0)
        StartClipboardClearer(ClearAfterSeconds);
}

// The clearer's body: waits (at most half a minute) for the run that started it to end, then
// empties the clipboard after the delay, if it still holds that run's copy.
int RunClipboardClearer(const TClipboardHandOver& HandOver)
{
    if (const HANDLE Run = OpenProcess(SYNCHRONIZE, FALSE, DWORD(HandOver.CallerPid))) {
        WaitForSingleObject(Run, 30000);
        CloseHandle(Run);
    }
    if (!IsClipboardFormatAvailable(RegisterClipboardFormatA(SecretClipboardHint)))
        return 0;
    const DWORD Ours = GetClipboardSequenceNumber();
    for (const ULONGLONG End = GetTickCount64() + ULONGLONG(HandOver.ClearAfterSeconds) * 1000; GetTickCount64() < End;
         Sleep(100))
        if (GetClipboardSequenceNumber() != Ours)
            return 0;
    if (OpenClipboard(nullptr)) {
        if (GetClipboardSequenceNumber() == Ours)
            EmptyClipboard();
        CloseClipboard();
    }
    return 0;
}

constexpr TClipboardBackend Backends[] = {{AlwaysServes, CopyOnWindows}};
#elif defined(Q_OS_MACOS)
void CopyOnMacOS(const QString& Text, int)
{
    CopyInThisProcess(Text);
}

constexpr TClipboardBackend Backends[] = {{AlwaysServes, CopyOnMacOS}};
#endif
} // namespace

QString CopyToClipboard(const QString& Text, int ClearAfterSeconds)
{
    // Why the first backend that serves the session did not copy; the next one is tried then.
    std::optional<EVornakError> Failure;
    for (const TClipboardBackend& Backend : Backends) {
        if (!Backend.Serves())
            continue;
        try {
            Backend.Copy(Text, ClearAfterSeconds);
            return Failure ? FormatMessage(sClipboardX11Only.Text(), {Failure->Message()}) : QString();
        } catch (const EVornakError& Error) {
            if (!Failure)
                Failure = Error;
        }
    }
    if (Failure)
        throw *Failure;
    throw EVornakError(FormatMessage(sClipboardNeedsDesktop.Text(), {LongOptionName("file")}));
}

bool IsClipboardHolder()
{
    return ClipboardHandOverOfThisProcess().has_value();
}

int RunClipboardHolderProcess(int& Argc, char** Argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
    return RunClipboardClearer(*ClipboardHandOverOfThisProcess());
#else
#ifdef VORNAK_CLIPBOARD_HOLDER
    const TClipboardHandOver HandOver = *ClipboardHandOverOfThisProcess();
    if (HandOver.Role == TClipboardHelperRole::WaylandClearer)
        return RunWaylandClearer(Argc, Argv, HandOver);
#endif
    return WindowEntries().RunClipboardHolder(&Argc, Argv);
#endif
}
