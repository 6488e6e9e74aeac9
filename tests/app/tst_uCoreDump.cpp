// SPDX-License-Identifier: GPL-3.0-or-later
// The processes that hold passwords keep them out of core dumps: the window and the clipboard
// holder, crashed under X11 (Xvfb) with cores allowed by their parent, leave no core file, and the
// holder keeps one copy of its text in memory however often it is pasted.
#include "support/ProgramFolder.h"

#include <QDateTime>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
// Starts a program with the soft core size limit raised as far as the hard one allows, as a user
// who wants cores (ulimit -c unlimited) would.
const QByteArray CoresAllowedScript = "#!/bin/sh\nulimit -c \"$(ulimit -Hc)\" && exec \"$@\"\n";

// The files the kernel's core_pattern "core" (with or without core_uses_pid) makes in Folder for Pid.
QStringList CoreFiles(const QString& Folder, qint64 Pid, const QDateTime& Since)
{
    QStringList Found;
    for (const QString& Name : {QStringLiteral("core"), QStringLiteral("core.%1").arg(Pid)}) {
        const QFileInfo Core(QDir(Folder).filePath(Name));
        if (Core.exists() && Core.lastModified() >= Since)
            Found.append(Core.filePath());
    }
    return Found;
}

// Whether this machine writes core files into the crashed process's folder at all: a shell with
// cores allowed crashes in a folder of its own.
bool CoreFilesAreWritten()
{
    QFile Pattern(QStringLiteral("/proc/sys/kernel/core_pattern"));
    if (!Pattern.open(QIODevice::ReadOnly) || !Pattern.readAll().trimmed().startsWith("core"))
        return false;
    QTemporaryDir Folder;
    QProcess Shell;
    Shell.setWorkingDirectory(Folder.path());
    Shell.start(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("ulimit -c \"$(ulimit -Hc)\" && kill -SEGV $$")});
    Shell.waitForFinished();
    return !QDir(Folder.path()).entryList({QStringLiteral("core*")}, QDir::Files).isEmpty();
}

qint64 SoftCoreLimit(qint64 Pid)
{
    QFile Limits(QStringLiteral("/proc/%1/limits").arg(Pid));
    if (!Limits.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch Match =
        QRegularExpression(QStringLiteral("Max core file size\\s+(\\S+)")).match(QString::fromLatin1(Limits.readAll()));
    return Match.captured(1) == QLatin1String("unlimited") ? std::numeric_limits<qint64>::max()
                                                           : Match.captured(1).toLongLong();
}

// How often Text stands in the memory of process Pid, in UTF-8 and in UTF-16. Reads /proc/PID/mem,
// which for a process that is not dumpable only root may do.
int CopiesInMemory(qint64 Pid, const QString& Text)
{
    QFile Maps(QStringLiteral("/proc/%1/maps").arg(Pid));
    const int Memory = open(QStringLiteral("/proc/%1/mem").arg(Pid).toLatin1().constData(), O_RDONLY);
    if (!Maps.open(QIODevice::ReadOnly) || Memory < 0)
        return -1;
    const QByteArray Utf8 = Text.toUtf8();
    const QByteArray Utf16(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    int Copies = 0;
    for (const QByteArray& Line : Maps.readAll().split('\n')) {
        const QList<QByteArray> Fields = Line.simplified().split(' ');
        if (Fields.size() < 2 || !Fields[1].startsWith('r'))
            continue;
        const QList<QByteArray> Range = Fields[0].split('-');
        bool StartRead = false;
        bool EndRead = false;
        const qint64 Start = Range.value(0).toLongLong(&StartRead, 16);
        const qint64 End = Range.value(1).toLongLong(&EndRead, 16);
        // The vsyscall page lies above every signed offset, and a region of many gigabytes is
        // reserved address space (a sanitizer's shadow memory): neither holds data of ours.
        if (!StartRead || !EndRead || End - Start > (qint64(1) << 30))
            continue;
        QByteArray Region(End - Start, '\0');
        if (pread(Memory, Region.data(), size_t(Region.size()), off_t(Start)) != Region.size())
            continue;
        Copies += int(Region.count(Utf8) + Region.count(Utf16));
    }
    close(Memory);
    return Copies;
}

struct TCrashCandidate
{
    qint64 Pid = 0;
    QString Folder;
    QString Password;
};
} // namespace

class tst_uCoreDump : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TXvfb> FServer;
    std::unique_ptr<TProgramFolder> FFolder;
    QProcess FWindow;

    QString CoresAllowed() const { return FFolder->WriteScript("cores-allowed", CoresAllowedScript); }
    QByteArray Paste() const { return FServer->Tool("xclip", {"-o", "-selection", "clipboard"}).Out; }

    // The window with passwords generated and copied, so its memory holds them.
    TCrashCandidate StartWindow()
    {
        FFolder->Start(FWindow, {}, {"DISPLAY=" + FServer->Display(), "QT_QPA_PLATFORM="}, CoresAllowed());
        if (!FWindow.waitForStarted())
            return {};
        FServer->FocusWindow("^Vornak$");
        FServer->Tool("xdotool", {"key", "--clearmodifiers", "F5"});
        FServer->Tool("xdotool", {"key", "--clearmodifiers", "ctrl+shift+c"});
        WaitFor([&] { return !Paste().isEmpty(); });
        return {FWindow.processId(), FFolder->Path("."), QString::fromUtf8(Paste())};
    }

    // The holder of a --clipboard run, which works in the root folder.
    TCrashCandidate StartHolder() const
    {
        if (FFolder->Run({"--clipboard"}, OnDisplay(*FServer), CoresAllowed()).ExitCode != 0 ||
            FFolder->RunningCopies().size() != 1)
            return {};
        return {FFolder->RunningCopies().first(), QStringLiteral("/"), QString::fromUtf8(Paste())};
    }

private slots:
    void init()
    {
        if (!HasPrograms({"xclip", "xdotool", "Xvfb"}))
            QSKIP("Xvfb, xclip and xdotool are needed");
        FServer = std::make_unique<TXvfb>();
        FFolder = std::make_unique<TProgramFolder>();
    }
    void cleanup()
    {
        if (FWindow.state() != QProcess::NotRunning) {
            FWindow.kill();
            FWindow.waitForFinished();
        }
        for (const qint64 Pid : FFolder->RunningCopies())
            kill(pid_t(Pid), SIGKILL);
        FFolder.reset();
        FServer.reset();
    }

    void Crash_LeavesNoCore_data()
    {
        QTest::addColumn<bool>("Holder");
        QTest::newRow("window") << false;
        QTest::newRow("clipboard holder") << true;
    }
    void Crash_LeavesNoCore()
    {
        QFETCH(bool, Holder);
        const QDateTime Started = QDateTime::currentDateTime().addSecs(-1);
        const TCrashCandidate Crashing = Holder ? StartHolder() : StartWindow();
        QVERIFY(Crashing.Pid > 0);
        QVERIFY(!Crashing.Password.isEmpty());
        // Turned off by the program itself, though its parent allowed cores.
        QCOMPARE(SoftCoreLimit(Crashing.Pid), 0);

        const bool Observable = CoreFilesAreWritten();
        if (!Observable)
            qWarning("This machine writes no core file into the crashed process's folder (core_pattern is not "
                     "\"core\", or the hard limit is 0): only the limit above is checked.");
        QCOMPARE(kill(pid_t(Crashing.Pid), SIGSEGV), 0);
        // A core is complete once the process has gone.
        if (Holder)
            QVERIFY(WaitFor([&] { return !QFile::exists(QStringLiteral("/proc/%1").arg(Crashing.Pid)); }, 30000));
        else
            QVERIFY(FWindow.waitForFinished(30000));
        const QStringList Cores = CoreFiles(Crashing.Folder, Crashing.Pid, Started);
        bool HoldsPassword = false;
        for (const QString& Core : Cores) {
            HoldsPassword = HoldsPassword || ReadTestFile(Core).contains(Crashing.Password.toUtf8().left(10));
            QFile::remove(Core);
        }
        QVERIFY2(Cores.isEmpty(), HoldsPassword ? "a core file holds the password" : "a core file was written");
    }

    void HolderAfterThreePastes_OneCopyInMemory()
    {
        if (geteuid() != 0)
            QSKIP("reading the memory of a process that is not dumpable needs root");
        const TCrashCandidate Holding = StartHolder();
        QVERIFY(Holding.Pid > 0);
        const QByteArray Text = Holding.Password.toUtf8();
        QCOMPARE(Text.count("\r\n"), 4);
        QCOMPARE(Paste(), Text);
        QCOMPARE(Paste(), Text);
        // The copies of the last paste are wiped once it has been served.
        int Copies = 0;
        QVERIFY2(WaitFor([&] { return (Copies = CopiesInMemory(Holding.Pid, Holding.Password)) == 1; }, 3000),
                 qPrintable(QStringLiteral("%1 copies of the text in the holder's memory").arg(Copies)));
    }
};

QTEST_GUILESS_MAIN(tst_uCoreDump)
#include "tst_uCoreDump.moc"
