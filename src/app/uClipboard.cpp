// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboard.h"

#include "app/uWindowLoader.h"
#include "base/uClipboardHandOver.h"
#include "base/uConfig.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"
#include "base/uSecretWipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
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
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
extern char** environ;
#endif

namespace {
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
TResourceString sClipboardDisplayUnreachable("ubatch.sclipboarddisplayunreachable",
                                             "The clipboard cannot be reached: the display %s does not answer.");
TResourceString sWlCopyFailed("ubatch.swlcopyfailed", "wl-copy could not put the passwords on the clipboard: %s");

// One way to the clipboard: whether it serves the session this program runs in, and the copy,
// which throws EVornakError saying why when the passwords did not get there.
struct TClipboardBackend
{
    bool (*Serves)();
    void (*Copy)(const QString& Text, int ClearAfterSeconds);
};

[[maybe_unused]] TClipboardHandOver HandOverOf(int ClearAfterSeconds)
{
    return {ClearAfterSeconds, QCoreApplication::applicationPid()};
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

// The caller's environment, on X11 (XWayland under Wayland: a hidden Wayland client may not set
// the clipboard, since it never has input focus), with the hand-over.
std::vector<QByteArray> HolderEnvironment(int ClearAfterSeconds)
{
    const QByteArray Name = QByteArray(ClipboardHolderVariable) + '=';
    std::vector<QByteArray> Environment;
    for (char** Entry = environ; *Entry; ++Entry) {
        const QByteArray Variable(*Entry);
        if (!Variable.startsWith("QT_QPA_PLATFORM=") && !Variable.startsWith(Name))
            Environment.push_back(Variable);
    }
    Environment.push_back("QT_QPA_PLATFORM=xcb");
    Environment.push_back(Name + ClipboardHandOverPayload(HandOverOf(ClearAfterSeconds)));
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

// Starts the holder with its pipes; none when the system refuses. It gets the caller's standard
// error until it is ready.
std::optional<THolder> SpawnHolder(int ClearAfterSeconds)
{
    const QByteArray Program = QFile::encodeName(QCoreApplication::applicationFilePath());
    // Everything exec needs is prepared before fork.
    std::vector<QByteArray> Environment = HolderEnvironment(ClearAfterSeconds);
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

// Writes Text into the holder's pipe and closes it; the bytes are wiped. False when the holder
// did not take all of it.
bool HandOverText(THolder& Holder, const QString& Text)
{
    // A holder that dies early must not kill this process with SIGPIPE.
    struct sigaction Ignore = {};
    struct sigaction Previous = {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Previous);
    const QByteArray Bytes = Text.toUtf8();
    qsizetype Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = write(Holder.DataPipe, Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Written += Count;
    }
    WipeInPlace(Bytes);
    close(Holder.DataPipe);
    Holder.DataPipe = -1;
    sigaction(SIGPIPE, &Previous, nullptr);
    return Written == Bytes.size();
}

// Waits until the holder says the clipboard is its. A holder that does not is ended; its exit
// status tells whether the display did not answer.
void WaitUntilHolding(THolder& Holder, bool TextHandedOver)
{
    char Answer = 0;
    pollfd Poll{Holder.ReadyPipe, POLLIN, 0};
    const bool Ready =
        TextHandedOver && poll(&Poll, 1, 10000) == 1 && read(Holder.ReadyPipe, &Answer, 1) == 1 && Answer == '1';
    close(Holder.ReadyPipe);
    Holder.ReadyPipe = -1;
    if (Ready)
        return;
    int Status = 0;
    if (waitpid(Holder.Pid, &Status, WNOHANG) == 0) {
        kill(Holder.Pid, SIGKILL);
        waitpid(Holder.Pid, &Status, 0);
    }
    if (WIFEXITED(Status) && WEXITSTATUS(Status) == 3)
        throw EVornakError(FormatMessage(sClipboardDisplayUnreachable.Text(), {qEnvironmentVariable("DISPLAY")}));
    throw EVornakError(sClipboardHolderFailed.Text());
}

void CopyWithHolder(const QString& Text, int ClearAfterSeconds)
{
    std::optional<THolder> Holder = SpawnHolder(ClearAfterSeconds);
    if (!Holder)
        throw EVornakError(sClipboardHolderFailed.Text());
    const bool HandedOver = HandOverText(*Holder, Text);
    WaitUntilHolding(*Holder, HandedOver);
}

bool HasWaylandDisplay()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Wayland without XWayland: wl-copy forks a background process of its own that serves the
// clipboard (and clears nothing: the delay does not apply there).
void CopyWithWlCopy(const QString& Text, int)
{
    const QString WlCopy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (WlCopy.isEmpty())
        throw EVornakError(sClipboardNeedsWaylandHelper.Text());
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.start(WlCopy, {});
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

constexpr TClipboardBackend Backends[] = {{HasX11Display, CopyWithHolder}, {HasWaylandDisplay, CopyWithWlCopy}};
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

void CopyToClipboard(const QString& Text, int ClearAfterSeconds)
{
    for (const TClipboardBackend& Backend : Backends)
        if (Backend.Serves())
            return Backend.Copy(Text, ClearAfterSeconds);
    throw EVornakError(FormatMessage(sClipboardNeedsDesktop.Text(), {OptionPrefix() + QLatin1String("file")}));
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
    return WindowEntries().RunClipboardHolder(&Argc, Argv);
#endif
}
