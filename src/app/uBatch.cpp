// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uBatch.h"

#include "base/uConfig.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"
#include "ui/uSecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <optional>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define VORNAK_CLIPBOARD_HOLDER 1
#include <csignal>
#include <fcntl.h>
#include <poll.h>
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

namespace {
const char* const HolderVariable = "VORNAK_CLIPBOARD_HOLDER";

QString Switch(const char* Name)
{
    return OptionPrefix() + QLatin1String(Name);
}

bool IsOffscreen()
{
    const QString Platform = QGuiApplication::platformName();
    return Platform == QLatin1String("offscreen") || Platform == QLatin1String("minimal");
}

// Diverts message boxes to standard error while it lives.
class TStandardErrorMessages
{
public:
    TStandardErrorMessages()
        : FPrevious(SetMessageSink([](TMessageKind, const QString& Text) { PrintToStandardError(Text); }))
    {
    }
    ~TStandardErrorMessages() { SetMessageSink(std::move(FPrevious)); }
    TStandardErrorMessages(const TStandardErrorMessages&) = delete;
    TStandardErrorMessages& operator=(const TStandardErrorMessages&) = delete;

private:
    TMessageSink FPrevious;
};

#ifdef VORNAK_CLIPBOARD_HOLDER
// Starts the holder with Text on its standard input and waits until it reports that it owns the
// clipboard. The holder gets the parent's standard error until then, so a failure to reach the
// display is explained there.
bool StartClipboardHolder(const QString& Text)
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
    Environment.push_back(QByteArray(HolderVariable) + "=1");
    std::vector<char*> EnvironmentPointers;
    for (QByteArray& Variable : Environment)
        EnvironmentPointers.push_back(Variable.data());
    EnvironmentPointers.push_back(nullptr);
    char* const Arguments[] = {const_cast<char*>(Program.constData()), nullptr};

    int DataPipe[2];
    int ReadyPipe[2];
    if (pipe2(DataPipe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(ReadyPipe, O_CLOEXEC) != 0) {
        close(DataPipe[0]);
        close(DataPipe[1]);
        return false;
    }
    const pid_t Holder = fork();
    if (Holder == 0) {
        // Copies above the standard descriptors first, so that no dup2 below can overwrite a
        // pipe end that happens to be 0 or 1 (a parent started with closed descriptors).
        const int Data = fcntl(DataPipe[0], F_DUPFD_CLOEXEC, 10);
        const int Ready = fcntl(ReadyPipe[1], F_DUPFD_CLOEXEC, 10);
        if (Data < 0 || Ready < 0 || dup2(Data, STDIN_FILENO) < 0 || dup2(Ready, STDOUT_FILENO) < 0)
            _exit(127);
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
        return false;
    }

    // A holder that dies early must not kill this process with SIGPIPE.
    struct sigaction Ignore = {};
    struct sigaction Previous = {};
    Ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &Ignore, &Previous);
    const QByteArray Bytes = Text.toUtf8();
    qsizetype Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = write(DataPipe[1], Bytes.constData() + Written, size_t(Bytes.size() - Written));
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Written += Count;
    }
    close(DataPipe[1]);
    sigaction(SIGPIPE, &Previous, nullptr);

    char Answer = 0;
    pollfd Poll{ReadyPipe[0], POLLIN, 0};
    const bool Ready =
        Written == Bytes.size() && poll(&Poll, 1, 10000) == 1 && read(ReadyPipe[0], &Answer, 1) == 1 && Answer == '1';
    close(ReadyPipe[0]);
    if (!Ready) {
        kill(Holder, SIGKILL);
        waitpid(Holder, nullptr, 0);
    }
    return Ready;
}

// wl-copy forks a background process of its own that serves the clipboard.
bool CopyWithWlCopy(const QString& Text)
{
    const QString WlCopy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (WlCopy.isEmpty())
        return false;
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setStandardErrorFile(QProcess::nullDevice());
    Process.start(WlCopy, {});
    if (!Process.waitForStarted())
        return false;
    Process.write(Text.toUtf8());
    Process.closeWriteChannel();
    return Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}
#endif

// Windows and macOS keep clipboard text after its owner has ended; X11 and Wayland do not.
void KeepClipboardAfterExit()
{
#ifdef VORNAK_CLIPBOARD_HOLDER
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    const QString Text = Data ? Data->text() : QString();
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!StartClipboardHolder(Text))
            throw EVornakError(sClipboardHolderFailed.Text());
    } else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (!CopyWithWlCopy(Text))
            throw EVornakError(sClipboardNeedsWaylandHelper.Text());
    } else {
        throw EVornakError(FormatMessage(sClipboardNeedsDesktop.Text(), {Switch("file")}));
    }
#endif
}
} // namespace

TBatchSwitch BatchSwitchOf(const QStringList& Arguments)
{
    const QString First = Arguments.value(1);
    if (First == Switch("file"))
        return TBatchSwitch::File;
    if (First == Switch("clipboard"))
        return TBatchSwitch::Clipboard;
    return TBatchSwitch::None;
}

QStringList CommandLineArguments(int Argc, char** Argv)
{
    QStringList Arguments;
    for (int I = 0; I < Argc; ++I)
        Arguments.append(QString::fromLocal8Bit(Argv[I]));
    return Arguments;
}

bool PrepareDisplay(const QStringList& Arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || Arguments.contains(QLatin1String("-platform")) ||
        Arguments.contains(QLatin1String("--platform")))
        return true;
    switch (BatchSwitchOf(Arguments)) {
    case TBatchSwitch::File:
        // A file needs no screen: the window is built for its parameters but never shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    case TBatchSwitch::Clipboard:
        PrintToStandardError(FormatMessage(sClipboardNeedsDesktop.Text(), {Switch("file")}));
        return false;
    case TBatchSwitch::None:
        PrintToStandardError(FormatMessage(sWindowNeedsDesktop.Text(), {Switch("file")}));
        return false;
    }
#else
    Q_UNUSED(Arguments);
#endif
    return true;
}

bool ProcessCommandLine(TFormMain& Form, const QStringList& Arguments)
{
    const TBatchSwitch Batch = BatchSwitchOf(Arguments);
    if (Batch == TBatchSwitch::None)
        return false;
    std::optional<TStandardErrorMessages> Diverted;
    if (IsOffscreen())
        Diverted.emplace();
    if (Batch == TBatchSwitch::File)
        Form.GenerateToFile(Arguments.value(2));
    else if (Form.GenerateToClipboard())
        KeepClipboardAfterExit();
    return true;
}

void PrintToStandardError(const QString& Text)
{
    QString Line = Text;
    Line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray Bytes =
        (QLatin1String(Config::ApplicationName) + QLatin1String(": ") + Line + u'\n').toLocal8Bit();
    std::fwrite(Bytes.constData(), 1, size_t(Bytes.size()), stderr);
    std::fflush(stderr);
}

void ReportStartupError(const QString& Text)
{
    PrintToStandardError(Text);
    if (QGuiApplication::instance() && !IsOffscreen())
        ShowMessage(TMessageKind::Error, Text);
}

bool IsClipboardHolder()
{
    return !qEnvironmentVariableIsEmpty(HolderVariable);
}

int RunClipboardHolder(int Argc, char** Argv)
{
#ifdef VORNAK_CLIPBOARD_HOLDER
    QFile Input;
    if (!Input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QString Text = QString::fromUtf8(Input.readAll());
    Input.close();

    QGuiApplication App(Argc, Argv);
    QClipboard* Clipboard = QGuiApplication::clipboard();
    Clipboard->setMimeData(NewSecretMimeData(Text));
    if (!Clipboard->ownsClipboard())
        return 1;
    // Ready: tell the batch run, then let go of its standard output and error, so that a caller
    // that reads them until the end is not kept waiting by this process.
    if (write(STDOUT_FILENO, "1", 1) != 1)
        return 1;
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    close(Null);
    QObject::connect(Clipboard, &QClipboard::dataChanged, &App, [Clipboard] {
        if (!Clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return App.exec();
#else
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
    return 1;
#endif
}
