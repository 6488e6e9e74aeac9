// SPDX-License-Identifier: GPL-3.0-or-later
// The --clipboard holder under X11 (Xvfb): it clears the clipboard after the delay of Options.ini
// while it still owns it, keeps none of the caller's descriptors, cannot be read by another process
// of the same user, keeps the text once in its memory and the run that started it none in UTF-8,
// and ends at once with its display, also many at a time under load; a display
// that never answers holds up no run, and no start of the window.
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <future>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// An X display that takes every connection and never answers: a listening socket at
// /tmp/.X11-unix/XN, beside the lock file an X server keeps, so that no X server started meanwhile
// (Xvfb -displayfd) takes the same number.
class TSilentDisplay
{
public:
    TSilentDisplay()
    {
        mkdir("/tmp/.X11-unix", 01777);
        for (int Number = 700; Number < 1000 && FSocket < 0; ++Number) {
            const QByteArray Lock = "/tmp/.X" + QByteArray::number(Number) + "-lock";
            const int LockFile = open(Lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0444);
            if (LockFile < 0)
                continue;
            const QByteArray Pid = QByteArray::number(qint64(getpid())).rightJustified(10, ' ') + '\n';
            const bool Locked = write(LockFile, Pid.constData(), size_t(Pid.size())) == Pid.size();
            close(LockFile);
            FLock = Lock;
            FPath = "/tmp/.X11-unix/X" + QByteArray::number(Number);
            // Ours by the lock: what is there is left over.
            unlink(FPath.constData());
            sockaddr_un Address = {};
            Address.sun_family = AF_UNIX;
            std::strncpy(Address.sun_path, FPath.constData(), sizeof Address.sun_path - 1);
            FSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (!Locked || bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0 ||
                listen(FSocket, 64) != 0) {
                close(FSocket);
                FSocket = -1;
                unlink(FLock.constData());
                continue;
            }
            FDisplay = QStringLiteral(":%1").arg(Number);
        }
    }
    ~TSilentDisplay()
    {
        if (FSocket < 0)
            return;
        close(FSocket);
        unlink(FPath.constData());
        unlink(FLock.constData());
    }
    TSilentDisplay(const TSilentDisplay&) = delete;
    TSilentDisplay& operator=(const TSilentDisplay&) = delete;

    QString Display() const { return FDisplay; }
    // The connections made so far (each taken and closed, unanswered).
    int Connections() const
    {
        int Count = 0;
        for (int Client; (Client = accept4(FSocket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++Count)
            close(Client);
        return Count;
    }

private:
    int FSocket = -1;
    QByteArray FLock;
    QByteArray FPath;
    QString FDisplay;
};

// The types the clipboard offers now.
QByteArrayList TargetsOf(const TXvfb& Server)
{
    return Server.Tool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).Out.split('\n');
}

// The readable and writable memory of process Pid (heap, stacks, data), one region after another.
// A region beyond MaxRegion is no heap, stack or data of a program this size: the sanitizers map
// their shadow memory as terabytes of writable pages, most of them never touched.
QByteArray WritableMemoryOf(qint64 Pid)
{
    constexpr quint64 MaxRegion = quint64(1) << 30;
    QByteArray Memory;
    const QByteArray Proc = "/proc/" + QByteArray::number(Pid);
    const int Mem = open((Proc + "/mem").constData(), O_RDONLY | O_CLOEXEC);
    if (Mem < 0)
        return Memory;
    for (const QByteArray& Line : ReadTestFile(QString::fromLatin1(Proc + "/maps")).split('\n')) {
        const QList<QByteArray> Fields = Line.split(' ');
        if (Fields.size() < 2 || !Fields[1].startsWith("rw"))
            continue;
        const QList<QByteArray> Range = Fields[0].split('-');
        const quint64 Start = Range.value(0).toULongLong(nullptr, 16);
        const quint64 End = Range.value(1).toULongLong(nullptr, 16);
        if (End - Start > MaxRegion)
            continue;
        QByteArray Region(qsizetype(End - Start), '\0');
        const ssize_t Read = pread(Mem, Region.data(), size_t(Region.size()), off_t(Start));
        if (Read > 0)
            Memory += Region.first(Read);
    }
    close(Mem);
    return Memory;
}

// Whether process Pid is stopped (by a signal).
bool IsStopped(qint64 Pid)
{
    const QByteArray Stat = ReadTestFile(QStringLiteral("/proc/%1/stat").arg(Pid));
    return Stat.mid(Stat.lastIndexOf(')') + 2, 1) == "T";
}

// Text as Qt holds it, two bytes a character.
QByteArray Utf16Of(const QByteArray& Utf8)
{
    const QString Text = QString::fromUtf8(Utf8);
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * qsizetype(sizeof(char16_t)));
}
} // namespace

class tst_uClipboardHolder : public QObject
{
    Q_OBJECT

private slots:
    void ClearsAfterTheDelay()
    {
        REQUIRE_X_TOOLS();
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=1\r\n");
        QCOMPARE(Folder.Run({"--clipboard"}, OnDisplay(Server)).ExitCode, 0);
        QVERIFY(!Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out.isEmpty());
        QVERIFY(WaitFor([&] { return Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out.isEmpty(); }, 5000));
        // It keeps the empty text (a manager would put its last item back on a clipboard without
        // owner) until another text comes.
        QVERIFY(TargetsOf(Server).contains("x-kde-passwordManagerHint"));
        QCOMPARE(Folder.RunningCopies().size(), 1);
        Server.Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 5000));
        // The preference is written back as it was read.
        QVERIFY(Folder.ReadFile("Options.ini").contains("ClearAfterSeconds=1\r\n"));
    }

    void TakenOverBeforeTheDelay_LeavesTheOtherText()
    {
        REQUIRE_X_TOOLS();
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=2\r\n");
        QCOMPARE(Folder.Run({"--clipboard"}, OnDisplay(Server)).ExitCode, 0);
        Server.Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }));
        QThread::msleep(2500);
        QCOMPARE(Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out, QByteArray("other text"));
    }

    // A clipboard manager that takes the passwords over (with LF where they had CR LF) keeps the
    // holder: after the delay it replaces them by an empty text of its own.
    void ManagerTakesOver_ClearedAfterTheDelay()
    {
        REQUIRE_X_TOOLS();
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=2\r\n");
        QCOMPARE(Folder.Run({"--clipboard", "--count", "2"}, OnDisplay(Server)).ExitCode, 0);
        const QByteArray Copied = Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out;
        QVERIFY2(Copied.count("\r\n") == 1, Copied.constData());
        Server.Tool("xclip", {"-i", "-selection", "clipboard"}, QByteArray(Copied).replace("\r\n", "\n"));
        QThread::msleep(500);
        QCOMPARE(Folder.RunningCopies().size(), 1);
        QVERIFY(WaitFor([&] { return Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out.isEmpty(); }, 6000));
        QVERIFY(TargetsOf(Server).contains("x-kde-passwordManagerHint"));
    }

    void KeepsNoneOfTheCallersDescriptors()
    {
        REQUIRE_X_TOOLS();
        TXvfb Server;
        TProgramFolder Folder;
        // Descriptor 7 is a copy of the pipe to cat: a holder that kept it would keep cat waiting
        // for as long as the holder lives.
        QProcess Shell;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("DISPLAY", Server.Display());
        Env.remove("QT_QPA_PLATFORM");
        Shell.setProcessEnvironment(Env);
        Shell.start("sh", {"-c", "( \"$0\" --clipboard 7>&1 ) | cat", Folder.Program()});
        QVERIFY(Shell.waitForFinished(10000));
        QCOMPARE(Shell.exitCode(), 0);
        // The holder, once the process that started it is gone (under load that takes a moment).
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().size() == 1; }));
    }

    // Right after it reports ready the holder keeps the text once, in the form the clipboard serves
    // it from (UTF-16); the UTF-8 it was handed on standard input is gone from its memory.
    void Ready_KeepsNoCopyOfItsInput()
    {
        REQUIRE_X_TOOLS();
        if (geteuid() != 0)
            QSKIP("reading the memory of the holder, which is not dumpable, needs root");
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=0\r\n");
        QCOMPARE(Folder.Run({"--clipboard"}, OnDisplay(Server)).ExitCode, 0);
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().size() == 1; }));
        // Scanned before the paste below, which makes and wipes copies of its own.
        const QByteArray Memory = WritableMemoryOf(Folder.RunningCopies().first());
        const QByteArray Password = Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out;
        QVERIFY2(Password.size() >= 8, Password.constData());
        QVERIFY2(Memory.count(Utf16Of(Password)) >= 1, "the held text is not in the scanned memory: the scan missed it");
        QVERIFY2(Memory.count(Password) == 0,
                 qPrintable(QStringLiteral("%1 copies of the text in UTF-8").arg(Memory.count(Password))));
    }

    // The --clipboard run hands the holder the text in UTF-8 and wipes that copy: stopped as it
    // ends, it has the text in UTF-8 nowhere in its memory.
    void Run_LeavesNoUtf8CopyBehind()
    {
        REQUIRE_X_TOOLS();
        if (geteuid() != 0)
            QSKIP("reading the memory of the run, which is not dumpable, needs root");
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=0\r\n");
        // A text too long for the allocator's caches of small blocks, which reuse them at once.
        constexpr int Passwords = 1000;
        QProcess Run;
        Folder.Start(Run, {"--clipboard", "--count", QString::number(Passwords)},
                     OnDisplay(Server) + QStringList{
                                             QStringLiteral("LD_PRELOAD=" VORNAK_STOP_AT_EXIT_SHIM_NAME),
                                             QStringLiteral("LD_LIBRARY_PATH=" VORNAK_STOP_AT_EXIT_SHIM_DIR),
                                             QStringLiteral("VORNAK_STOP_AT_EXIT=1"),
                                             QStringLiteral("ASAN_OPTIONS=%1:verify_asan_link_order=0")
                                                 .arg(qEnvironmentVariable("ASAN_OPTIONS"))});
        QVERIFY2(Run.waitForStarted(5000), "the run did not start");
        const qint64 Pid = Run.processId();
        QVERIFY2(WaitFor([&] { return IsStopped(Pid) || Run.state() == QProcess::NotRunning; }, 10000),
                 "the run did not reach its end within 10 s");
        QVERIFY2(IsStopped(Pid), Run.readAllStandardError().constData());
        const QByteArray Memory = WritableMemoryOf(Pid);
        kill(pid_t(Pid), SIGCONT);
        QVERIFY2(Run.waitForFinished(10000), "the run did not end within 10 s of going on");
        QCOMPARE(Run.exitCode(), 0);
        const QByteArray Password = Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out;
        QVERIFY2(Password.size() >= 8, Password.constData());
        QVERIFY2(Password.count("\r\n") == Passwords - 1, Password.left(200).constData());
        QVERIFY2(!Memory.isEmpty(), "the memory of the run could not be read");
        // A copy that was freed unwiped is found by its end: the allocator writes over the
        // beginning of a freed block.
        const QByteArray End = Password.right(256);
        QVERIFY2(Memory.count(End) == 0,
                 qPrintable(QStringLiteral("%1 copies of the text in UTF-8").arg(Memory.count(End))));
    }

    void IsNotDumpable()
    {
        REQUIRE_X_TOOLS();
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("setpriv is not installed: cannot run the holder as another user");
        TXvfb Server;
        TProgramFolder Folder;
        // As an unprivileged user: the kernel hands the /proc files of a process that is not
        // dumpable to root, so no other process of that user can read its memory or attach to it.
        QCOMPARE(Folder.Run({"--clipboard"}, OnDisplay(Server), AsNobody).ExitCode, 0);
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().size() == 1; }));
        const QString Proc = QStringLiteral("/proc/%1").arg(Folder.RunningCopies().first());
        QFile Status(Proc + QLatin1String("/status"));
        QVERIFY(Status.open(QIODevice::ReadOnly));
        QVERIFY(QRegularExpression(QStringLiteral("\\nUid:\\s+65534\\s")).match(QString::fromLatin1(Status.readAll())).hasMatch());
        struct stat Info = {};
        QCOMPARE(stat(QFile::encodeName(Proc + QLatin1String("/mem")).constData(), &Info), 0);
        QCOMPARE(Info.st_uid, uid_t(0));
    }

    // A display that takes the connection and never answers: the run says so on standard error and
    // ends within seconds, the holder having asked the display once and nothing else (no error box)
    // asking it again, also when the message goes to a terminal; a failure of another kind does not
    // ask it at all.
    void SilentDisplay_SaidWithinSeconds_data()
    {
        QTest::addColumn<QStringList>("Arguments");
        QTest::addColumn<bool>("OnTerminal");
        QTest::addColumn<QByteArray>("Said");
        QTest::addColumn<int>("Connections");
        QTest::newRow("clipboard") << QStringList{"--clipboard"} << false << QByteArray("does not answer") << 1;
        QTest::newRow("clipboard on a terminal") << QStringList{"--clipboard"} << true << QByteArray("does not answer")
                                                 << 1;
        QTest::newRow("window") << QStringList{} << false << QByteArray("The display cannot be reached") << 1;
        QTest::newRow("file into a missing folder")
            << QStringList{"--file", "missing/passwords.txt"} << false << QByteArray("passwords.txt") << 0;
    }
    void SilentDisplay_SaidWithinSeconds()
    {
        QFETCH(QStringList, Arguments);
        QFETCH(bool, OnTerminal);
        QFETCH(QByteArray, Said);
        QFETCH(int, Connections);
        if (OnTerminal && QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
            QSKIP("script (util-linux) is needed for a terminal");
        const TSilentDisplay Display;
        QVERIFY(!Display.Display().isEmpty());
        TProgramFolder Folder;
        // script runs the program on a terminal of its own and passes on its exit status.
        Folder.WriteScript("on-terminal", "#!/bin/sh\nexec script -qec \"$*\" /dev/null\n");
        QElapsedTimer Timer;
        Timer.start();
        const TRunResult Run = Folder.Run(Arguments, OnDisplay(Display.Display()),
                                          OnTerminal ? Folder.Path("on-terminal") : QString(), 20000);
        QVERIFY2(Timer.elapsed() <= 5000, qPrintable(QStringLiteral("ended after %1 ms").arg(Timer.elapsed())));
        QCOMPARE(Run.ExitCode, 1);
        // A terminal gets standard output and error as one.
        QVERIFY2((OnTerminal ? Run.Out : Run.Err).contains(Said), (Run.Out + Run.Err).constData());
        QCOMPARE(Display.Connections(), Connections);
        QVERIFY(Folder.RunningCopies().isEmpty());
    }

    // Without a session bus the holder's Qt would have libdbus start one (dbus-launch, then
    // dbus-daemon) that stays after the holder has gone. What the run started carries its mark.
    void NoSessionBus_NoneStarted()
    {
        REQUIRE_X_TOOLS();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty())
            QSKIP("dbus-launch (package dbus-x11) is needed: without it no bus could be started anyway");
        TXvfb Server;
        TProgramFolder Folder;
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=1\r\n");
        const QByteArray Mark = "VORNAK_TEST_RUN=" + QByteArray::number(QRandomGenerator::global()->generate64());
        QCOMPARE(Folder.Run({"--clipboard"}, OnDisplay(Server) + QStringList{"DBUS_SESSION_BUS_ADDRESS=",
                                                                            QString::fromLatin1(Mark)})
                     .ExitCode,
                 0);
        QVERIFY(WaitFor([&] { return Server.Tool("xclip", {"-o", "-selection", "clipboard"}).Out.isEmpty(); }, 5000));
        Server.Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 5000));
        QStringList Left;
        for (const QString& Entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile Environment(QStringLiteral("/proc/%1/environ").arg(Entry));
            if (!Environment.open(QIODevice::ReadOnly) || !Environment.readAll().split('\0').contains(Mark))
                continue;
            Left << QString::fromLatin1(ReadTestFile(QStringLiteral("/proc/%1/comm").arg(Entry))).trimmed();
            kill(pid_t(Entry.toLongLong()), SIGTERM);
        }
        QVERIFY2(Left.isEmpty(), qPrintable(Left.join(u' ')));
    }

    // Wayland without XWayland, where the holder cannot reach the compositor: the text goes to
    // wl-copy, with the warning of its file; when that fails too, the holder's reason is reported.
    void WaylandHelper_FailureSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("Script");
        QTest::addColumn<int>("ExitCode");
        QTest::addColumn<QByteArray>("Said");
        QTest::newRow("copies") << QByteArray("cat > \"$0.in\"") << 0
                                << QByteArray("keeps a copy of them in a file while it serves them: The clipboard "
                                              "cannot be reached: the display wayland-test does not answer.");
        QTest::newRow("no seat") << QByteArray("cat >/dev/null; echo 'Failed to connect to a Wayland server' >&2; exit 1")
                                 << 1 << QByteArray("the display wayland-test does not answer");
    }
    void WaylandHelper_FailureSaysWhy()
    {
        QFETCH(QByteArray, Script);
        QFETCH(int, ExitCode);
        QFETCH(QByteArray, Said);
        TProgramFolder Folder;
        // No clearer: the fake wl-copy's text stays where it is.
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=0\r\n");
        QVERIFY(QDir(Folder.Path(".")).mkdir("helpers"));
        Folder.WriteScript("helpers/wl-copy", "#!/bin/sh\n" + Script + "\n");
        const TRunResult Run =
            Folder.Run({"--clipboard", "--count", "2"}, {"DISPLAY=", "WAYLAND_DISPLAY=wayland-test", "QT_QPA_PLATFORM=",
                                                         "PATH=" + Folder.Path("helpers") + ":/usr/bin:/bin"});
        QCOMPARE(Run.ExitCode, ExitCode);
        QVERIFY2(Run.Err.contains(Said), Run.Err.constData());
        if (ExitCode == 0)
            QCOMPARE(Folder.ReadFile("helpers/wl-copy.in").count("\r\n"), 1);
    }

    void EndsWithTheDisplay_ManyAtOnceUnderLoad()
    {
        REQUIRE_X_TOOLS();
        constexpr int Holders = 12;
        std::vector<std::unique_ptr<TXvfb>> Servers;
        std::vector<std::unique_ptr<TProgramFolder>> Folders;
        for (int I = 0; I < Holders; ++I) {
            Servers.push_back(std::make_unique<TXvfb>());
            Folders.push_back(std::make_unique<TProgramFolder>());
        }
        std::vector<std::future<TRunResult>> Runs;
        for (int I = 0; I < Holders; ++I)
            Runs.push_back(std::async(std::launch::async, [&, I] {
                return Folders[size_t(I)]->Run({"--clipboard"}, OnDisplay(*Servers[size_t(I)]));
            }));
        for (std::future<TRunResult>& Run : Runs) {
            const TRunResult Result = Run.get();
            QVERIFY2(Result.ExitCode == 0, Result.Err.constData());
        }
        // Load on every core while the displays go away.
        QList<QProcess*> Burners;
        for (int I = 0; I < QThread::idealThreadCount(); ++I) {
            auto* Burner = new QProcess(this);
            Burner->start("sh", {"-c", "while :; do :; done"});
            Burners.append(Burner);
        }
        for (auto& Server : Servers)
            Server->Stop();
        const bool AllEnded = WaitFor(
            [&] {
                return std::all_of(Folders.begin(), Folders.end(),
                                   [](const auto& Folder) { return Folder->RunningCopies().isEmpty(); });
            },
            3000);
        for (QProcess* Burner : Burners) {
            Burner->kill();
            Burner->waitForFinished();
        }
        QVERIFY(AllEnded);
    }
};

QTEST_GUILESS_MAIN(tst_uClipboardHolder)
#include "tst_uClipboardHolder.moc"
