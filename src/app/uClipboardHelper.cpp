// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

TResourceString sClipboardHolderFailed("ubatch.sclipboardholderfailed",
                                       "The passwords could not be kept on the clipboard after Vornak ends.");
TResourceString sClipboardDisplayUnreachable("ubatch.sclipboarddisplayunreachable",
                                             "The clipboard cannot be reached: the display %s does not answer.");

TClipboardHandOver HandOverOf(int ClearAfterSeconds, TClipboardHelperRole Role)
{
    return {Role, ClearAfterSeconds, QCoreApplication::applicationPid()};
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
extern char** environ;

namespace {
// The started process and its pipes.
struct THolder
{
    pid_t Pid = -1;
    // The text goes in on the first, the holder says "1" on the second once the clipboard is its.
    int DataPipe = -1;
    int ReadyPipe = -1;
};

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

} // namespace

std::optional<int> StartClipboardHelper(const TClipboardHandOver& HandOver, const QByteArray& Bytes)
{
    std::optional<THolder> Helper = SpawnHolder(HandOver);
    if (!Helper)
        return 1;
    const bool HandedOver = HandOverBytes(*Helper, Bytes);
    return FailureUntilReady(*Helper, HandedOver);
}

#else
#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool StartDetachedClipboardHelper(const TClipboardHandOver& HandOver)
{
    QProcess Helper;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QLatin1String(ClipboardHolderVariable), QString::fromLatin1(ClipboardHandOverPayload(HandOver)));
    Helper.setProcessEnvironment(Environment);
    Helper.setProgram(QCoreApplication::applicationFilePath());
#ifdef Q_OS_WIN
    // No window, and none of the caller's handles: a reader of this run's output sees its end.
    Helper.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* Arguments) { Arguments->flags |= CREATE_NO_WINDOW; });
#endif
    Helper.setStandardInputFile(QProcess::nullDevice());
    Helper.setStandardOutputFile(QProcess::nullDevice());
    Helper.setStandardErrorFile(QProcess::nullDevice());
    Helper.setWorkingDirectory(QDir::rootPath());
    return Helper.startDetached();
}
#endif
