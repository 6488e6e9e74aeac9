// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures of the end-to-end tests: a private program folder holding a copy of the built
// executable, runs of it as a user would start it, and a private X server.
#pragma once

#include "support/SelfAsChild.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <initializer_list>

// Polls Condition until it holds or the time is up.
inline bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 5000)
{
    QElapsedTimer Timer;
    Timer.start();
    while (!Condition()) {
        if (Timer.elapsed() > TimeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Whether every one of the programs is on the path.
inline bool HasPrograms(std::initializer_list<const char*> Names)
{
    for (const char* Name : Names)
        if (QStandardPaths::findExecutable(QLatin1String(Name)).isEmpty())
            return false;
    return true;
}

#define REQUIRE_X_TOOLS()                                                                                              \
    if (!HasPrograms({"xclip", "Xvfb"}))                                                                               \
    QSKIP("xclip and Xvfb are needed")

struct TRunResult
{
    int ExitCode = -1;
    bool Crashed = false;
    QByteArray Out;
    QByteArray Err;
};

// Starts Program with Arguments, behind the command line Wrapper when there is one (setpriv, a script).
inline void StartThrough(QProcess& Process, const QString& Wrapper, const QString& Program,
                         const QStringList& Arguments)
{
    if (Wrapper.isEmpty()) {
        Process.start(Program, Arguments);
        return;
    }
    QStringList WrapperArguments = QProcess::splitCommand(Wrapper);
    const QString WrapperProgram = WrapperArguments.takeFirst();
    Process.start(WrapperProgram, WrapperArguments + QStringList{Program} + Arguments);
}

// Asks Process to end and kills it when it has not within five seconds.
inline void Terminate(QProcess& Process)
{
    Process.terminate();
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished();
    }
}

// Runs a helper program (xclip, wl-paste) in Env with Input on its standard input, ten seconds at most.
inline TRunResult RunTool(const QProcessEnvironment& Env, const QString& Wrapper, const QString& Program,
                          const QStringList& Arguments, const QByteArray& Input)
{
    QProcess Process;
    Process.setProcessEnvironment(Env);
    StartThrough(Process, Wrapper, Program, Arguments);
    Process.write(Input);
    Process.closeWriteChannel();
    TRunResult Result;
    // xclip -i stays behind to serve what it copied; its output channels are closed then.
    Result.Crashed = !Process.waitForFinished(10000);
    Result.ExitCode = Process.exitCode();
    Result.Out = Process.readAllStandardOutput();
    Result.Err = Process.readAllStandardError();
    return Result;
}

class TProgramFolder
{
public:
    TProgramFolder()
    {
        // Others (the unprivileged user of the permission tests) may enter and write.
        QFile::setPermissions(FDir.path(), QFileDevice::Permissions(0x7777));
        QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/vornak" VORNAK_EXECUTABLE_SUFFIX), Program());
        // Both libraries are found beside the executable, as in any program folder.
        const QStringList Libraries{QStringLiteral("*vornak-core*"), QStringLiteral("*vornak-window*")};
        for (const QString& Library : QDir(QStringLiteral(VORNAK_PROGRAM_DIR)).entryList(Libraries))
            QFile::copy(QStringLiteral(VORNAK_PROGRAM_DIR "/") + Library, Path(Library));
        QDir(FDir.path()).mkdir(QStringLiteral("Words"));
        WriteFile(QStringLiteral("Words/Test.wordlist"), "### test list\r\nalpha\r\nbravo\r\n");
    }

    bool IsValid() const { return FDir.isValid() && QFile::exists(Program()); }
    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    QString Program() const { return Path(QStringLiteral("vornak" VORNAK_EXECUTABLE_SUFFIX)); }

    void WriteFile(const QString& Name, const QByteArray& Bytes) const { WriteTestFile(Path(Name), Bytes); }
    QByteArray ReadFile(const QString& Name) const { return ReadTestFile(Path(Name)); }
    // Writes a script that its owner may run, and gives its path.
    QString WriteScript(const QString& Name, const QByteArray& Bytes) const
    {
        WriteFile(Name, Bytes);
        QFile::setPermissions(Path(Name), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return Path(Name);
    }

    // Starts the program in its folder, through Process, and leaves it running. Environment
    // entries "NAME=" remove NAME.
    void Start(QProcess& Process, const QStringList& Arguments, const QStringList& Environment = {},
               const QString& Wrapper = {}) const
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // For the sanitizer build: what system libraries leave behind is not ours to report.
        Env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions='" VORNAK_FIXTURES_DIR "/app/lsan.supp'"));
        for (const QString& Entry : Environment) {
            const qsizetype Equals = Entry.indexOf(u'=');
            const QString Name = Entry.left(Equals);
            const QString Value = Entry.mid(Equals + 1);
            if (Value.isEmpty())
                Env.remove(Name);
            else
                Env.insert(Name, Value);
        }
        Process.setProcessEnvironment(Env);
        Process.setWorkingDirectory(FDir.path());
        StartThrough(Process, Wrapper, Program(), Arguments);
    }

    // Starts the program in its folder on a terminal of its own (script(1)), on the X display
    // Display and on no other platform; CommandLine follows the program's path in a shell line.
    void StartOnTerminal(QProcess& Terminal, const QString& CommandLine, const QString& Display) const
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("DISPLAY"), Display);
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        Terminal.setProcessEnvironment(Env);
        Terminal.setWorkingDirectory(Path(QString()));
        Terminal.start(QStringLiteral("script"), {QStringLiteral("-qec"), Program() + u' ' + CommandLine,
                                                  QStringLiteral("/dev/null")});
    }

    // Runs the program in its folder as Start does and waits for its end.
    TRunResult Run(const QStringList& Arguments, const QStringList& Environment = {}, const QString& Wrapper = {},
                   int TimeoutMs = 30000) const
    {
        QProcess Process;
        Start(Process, Arguments, Environment, Wrapper);
        TRunResult Result;
        if (!Process.waitForFinished(TimeoutMs)) {
            Process.kill();
            Process.waitForFinished();
            Result.Crashed = true;
        }
        Result.Crashed = Result.Crashed || Process.exitStatus() != QProcess::NormalExit;
        Result.ExitCode = Process.exitCode();
        Result.Out = Process.readAllStandardOutput();
        Result.Err = Process.readAllStandardError();
        return Result;
    }

    // The processes (holders) that run the executable of this folder.
    QList<qint64> RunningCopies() const
    {
        QList<qint64> Found;
        const QString Target = QFileInfo(Program()).canonicalFilePath();
        for (const QString& Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool IsNumber = false;
            const qint64 Pid = Entry.toLongLong(&IsNumber);
            if (IsNumber && QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(Entry)) == Target)
                Found.append(Pid);
        }
        return Found;
    }

private:
    QTemporaryDir FDir;
};

// A private X server on a free display number, which it reports itself once it is ready.
class TXvfb
{
public:
    TXvfb()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        FServer.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        if (!FServer.waitForStarted())
            return;
        QByteArray Number;
        while (!Number.endsWith('\n') && FServer.waitForReadyRead(10000))
            Number += FServer.readAllStandardOutput();
        if (!Number.trimmed().isEmpty())
            FDisplay = QStringLiteral(":") + QString::fromLatin1(Number.trimmed());
    }
    ~TXvfb() { Stop(); }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    QString Display() const { return FDisplay; }
    void Stop()
    {
        if (FServer.state() != QProcess::NotRunning)
            Terminate(FServer);
    }

    // Gives the keyboard focus to the first window whose title matches Title (there is no window
    // manager to ask), once it is there. The search's result, whose Out is then the window's id.
    TRunResult FocusWindow(const QString& Title) const
    {
        TRunResult Found = Tool(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", Title});
        if (Found.ExitCode == 0) {
            Found.Out = Found.Out.trimmed().split('\n').first();
            Tool(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::fromLatin1(Found.Out)});
        }
        return Found;
    }

    // Runs a helper program (xclip, xdotool) on this display.
    TRunResult Tool(const QString& Program, const QStringList& Arguments, const QByteArray& Input = {}) const
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("DISPLAY"), FDisplay);
        return RunTool(Env, {}, Program, Arguments, Input);
    }

private:
    QProcess FServer;
    QString FDisplay;
};

// The environment of a run without any display (Run's form: "NAME=" removes NAME).
const QStringList NoDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="};

// The environment of a run on the X display Display alone.
inline QStringList OnDisplay(const QString& Display)
{
    return {"DISPLAY=" + Display, "QT_QPA_PLATFORM=", "WAYLAND_DISPLAY="};
}
inline QStringList OnDisplay(const TXvfb& Server)
{
    return OnDisplay(Server.Display());
}

// The wrapper that runs a case as an unprivileged user (root may write any file).
const QString AsNobody = AsUnprivileged().join(u' ');

#define SKIP_WITHOUT_SETPRIV()                                                                                         \
    do {                                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())                                       \
            QSKIP("setpriv is not installed: cannot run the case as an unprivileged user");                            \
    } while (false)

// Count lines of Length characters from the default character set, each ending in CR LF.
inline bool IsCompleteList(const QByteArray& Bytes, int Length, int Count)
{
    const QRegularExpression Line(QStringLiteral("\\A[A-Za-z0-9]{%1}\\z").arg(Length));
    const QList<QByteArray> Lines = Bytes.split('\n');
    if (Lines.size() != Count + 1 || !Lines.last().isEmpty())
        return false;
    for (int I = 0; I < Count; ++I)
        if (!Lines[I].endsWith('\r') || !Line.match(QString::fromLatin1(Lines[I].chopped(1))).hasMatch())
            return false;
    return true;
}
