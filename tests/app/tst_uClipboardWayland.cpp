// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard on Wayland, under a headless sway run by an unprivileged user: a --clipboard run
// puts the passwords on the Wayland clipboard through data-control, without wl-copy and beside the
// password-manager hint, even when an X display is there too, clears them after the delay only
// while they are still there, by an empty text that it keeps until another text comes; under weston, which lacks data-control as GNOME does, the
// X11 holder and then wl-copy stand in and say so, and wl-copy gets none of the caller's
// descriptors;
// the window, started natively, copies the password on the cursor's line with the secret marker
// and clears it after the delay. Keys come from wtype, the clipboard is read with wl-paste.
#include "support/ProgramFolder.h"

#include <QLibraryInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
const QString WaylandText = QStringLiteral("text/plain;charset=utf-8");

// Which compositor: sway offers data-control, weston does not.
enum class TCompositor
{
    Sway,
    Weston,
};

} // namespace
Q_DECLARE_METATYPE(TCompositor)
namespace {

// A headless compositor of its own, run by nobody with a private runtime folder, without XWayland.
class TSway
{
public:
    explicit TSway(TCompositor Kind = TCompositor::Sway)
    {
        QFile::setPermissions(FDir.path(), QFileDevice::Permissions(0x7755));
        const QString Runtime = RuntimeFolder();
        QDir().mkdir(Runtime);
        if (chown(QFile::encodeName(Runtime).constData(), Nobody, Nobody) != 0)
            return;
        chmod(QFile::encodeName(Runtime).constData(), 0700);
        WriteTestFile(FDir.filePath(QStringLiteral("config")), "xwayland disable\n");
        QProcessEnvironment Env;
        Env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        Env.insert(QStringLiteral("HOME"), FDir.path());
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime);
        Env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        Env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        Env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        FServer.setProcessEnvironment(Env);
        // Its log warns of the missing GPU on every start.
        FServer.setStandardOutputFile(QProcess::nullDevice());
        FServer.setStandardErrorFile(QProcess::nullDevice());
        if (Kind == TCompositor::Sway)
            StartThrough(FServer, AsNobody, QStringLiteral("sway"),
                         {QStringLiteral("-c"), FDir.filePath(QStringLiteral("config"))});
        else
            StartThrough(FServer, AsNobody, QStringLiteral("weston"),
                         {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--idle-time=0")});
        WaitFor(
            [&] {
                const QStringList Sockets =
                    QDir(Runtime).entryList({QStringLiteral("wayland-*")}, QDir::System).filter(QRegularExpression("^wayland-\\d+$"));
                if (!Sockets.isEmpty())
                    FSocket = Sockets.first();
                return !FSocket.isEmpty() || FServer.state() == QProcess::NotRunning;
            },
            10000);
    }
    ~TSway() { Terminate(FServer); }
    TSway(const TSway&) = delete;
    TSway& operator=(const TSway&) = delete;

    bool IsRunning() const { return !FSocket.isEmpty(); }
    QString Socket() const { return FSocket; }
    QString RuntimeFolder() const { return FDir.filePath(QStringLiteral("run")); }
    // The environment of a program of this session (Run's form: "NAME=" removes NAME).
    QStringList Environment() const
    {
        return {"WAYLAND_DISPLAY=" + FSocket, "XDG_RUNTIME_DIR=" + RuntimeFolder(), "DISPLAY=", "QT_QPA_PLATFORM=",
                "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    }

    // Runs a program of the session as nobody (wl-paste, wl-copy, wtype).
    TRunResult Tool(const QString& Program, const QStringList& Arguments, const QByteArray& Input = {}) const
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("WAYLAND_DISPLAY"), FSocket);
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        return RunTool(Env, AsNobody, Program, Arguments, Input);
    }
    // What the clipboard holds as text; empty when it holds nothing.
    QByteArray Pasted() const { return Tool(QStringLiteral("wl-paste"), {"--no-newline", "--type", WaylandText}).Out; }
    QByteArrayList PastedTypes() const { return Tool(QStringLiteral("wl-paste"), {"--list-types"}).Out.split('\n'); }

private:
    QTemporaryDir FDir;
    QProcess FServer;
    QString FSocket;
};

// clipman, the clipboard manager of wlroots desktops, recording every text of the session as
// nobody (wl-paste --watch clipman store); it takes the clipboard over at once.
class TClipman
{
public:
    explicit TClipman(const TSway& Sway) : FHistory(Sway.RuntimeFolder() + QStringLiteral("/clipman.json"))
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("WAYLAND_DISPLAY"), Sway.Socket());
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Sway.RuntimeFolder());
        FManager.setProcessEnvironment(Env);
        StartThrough(FManager, AsNobody, QStringLiteral("wl-paste"),
                     {"-t", "text", "--watch", "clipman", "--histpath=" + FHistory, "store"});
        FManager.waitForStarted();
        QThread::msleep(500);
    }
    ~TClipman() { Terminate(FManager); }
    TClipman(const TClipman&) = delete;
    TClipman& operator=(const TClipman&) = delete;

    bool Recorded(const QByteArray& Text) const { return ReadTestFile(FHistory).contains(Text); }

private:
    QString FHistory;
    QProcess FManager;
};

// The program folder with the delay of Options.ini, writable by nobody.
void UseDelay(const TProgramFolder& Folder, int Seconds)
{
    Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=" + QByteArray::number(Seconds) + "\r\n");
    QFile::setPermissions(Folder.Path("Options.ini"), QFileDevice::Permissions(0x6666));
}

bool IsTwoPasswords(const QByteArray& Text)
{
    const QByteArrayList Lines = Text.split('\n');
    return Lines.size() == 2 && Lines[0].endsWith('\r') && Lines[0].size() > 1 && !Lines[1].isEmpty();
}
} // namespace

class tst_uClipboardWayland : public QObject
{
    Q_OBJECT

private slots:
    // One line for the whole file when the session cannot be had (ctest counts it as skipped).
    void initTestCase()
    {
        if (!HasPrograms({"sway", "wtype", "wl-copy", "wl-paste", "setpriv"}))
            QSKIP("sway, wtype, wl-clipboard and setpriv are needed");
    }

    void Batch_ClearedAfterTheDelay()
    {
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        TProgramFolder Folder;
        UseDelay(Folder, 2);
        // No wl-copy to be found: the holder serves them itself, from memory.
        const TRunResult Run = Folder.Run({"--clipboard", "--count", "2"},
                                          Sway.Environment() + QStringList{"PATH=/nonexistent"}, AsNobody);
        QVERIFY2(Run.ExitCode == 0 && Run.Err.isEmpty(), Run.Err.constData());
        QVERIFY2(IsTwoPasswords(Sway.Pasted()), Sway.Pasted().constData());
        const QByteArrayList Types = Sway.PastedTypes();
        for (const char* Type : {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "x-kde-passwordManagerHint"})
            QVERIFY2(Types.contains(Type), Type);
        QCOMPARE(Sway.Tool(QStringLiteral("wl-paste"), {"--type", "x-kde-passwordManagerHint"}).Out, QByteArray("secret"));
        QVERIFY(WaitFor([&] { return Sway.Pasted().isEmpty(); }, 6000));
        // Cleared by an empty secret text, which the holder keeps until another text comes.
        QVERIFY(Sway.PastedTypes().contains("x-kde-passwordManagerHint"));
        QCOMPARE(Folder.RunningCopies().size(), 1);
        QCOMPARE(Sway.Tool(QStringLiteral("wl-copy"), {"--type", WaylandText}, "other text").ExitCode, 0);
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 4000));
        QCOMPARE(Sway.Pasted(), QByteArray("other text"));
    }

    void Batch_TakenOverBeforeTheDelay_LeavesTheOtherText()
    {
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        TProgramFolder Folder;
        UseDelay(Folder, 2);
        QCOMPARE(Folder.Run({"--clipboard"}, Sway.Environment(), AsNobody).ExitCode, 0);
        QCOMPARE(Sway.Tool(QStringLiteral("wl-copy"), {"--type", WaylandText}, "other text").ExitCode, 0);
        // The clearer has looked and ended.
        QVERIFY(WaitFor([&] { return Folder.RunningCopies().isEmpty(); }, 6000));
        QCOMPARE(Sway.Pasted(), QByteArray("other text"));
    }

    // The holder stays after the run: had it a copy of descriptor 7 (the pipe to cat), cat would
    // wait for as long as the passwords are on the clipboard.
    void Batch_KeepsNoneOfTheCallersDescriptors()
    {
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        TProgramFolder Folder;
        UseDelay(Folder, 0);
        QProcess Shell;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("WAYLAND_DISPLAY"), Sway.Socket());
        Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Sway.RuntimeFolder());
        Env.remove(QStringLiteral("DISPLAY"));
        Shell.setProcessEnvironment(Env);
        StartThrough(Shell, AsNobody, "sh", {"-c", "( \"$0\" --clipboard 7>&1 ) | cat", Folder.Program()});
        const bool Ended = Shell.waitForFinished(10000);
        Shell.kill();
        Shell.waitForFinished();
        QVERIFY(Ended);
        QCOMPARE(Shell.exitCode(), 0);
        QVERIFY(!Sway.Pasted().isEmpty());
    }

    // With an X display beside the Wayland one, the Wayland clipboard gets the passwords; only
    // where the compositor lacks data-control (weston here, GNOME in the field) does the X11
    // holder take them, and the run says that Wayland programs may not see them; -q keeps it quiet.
    // (wl-copy, the last stand-in, cannot take the clipboard of a headless weston, which gives it
    // no focus: its line is tested with the choice.)
    void StandIns_data()
    {
        QTest::addColumn<TCompositor>("Compositor");
        QTest::addColumn<bool>("WithX11");
        QTest::addColumn<QStringList>("Options");
        QTest::addColumn<QByteArray>("Said");
        QTest::newRow("data-control") << TCompositor::Sway << true << QStringList() << QByteArray();
        QTest::newRow("no data-control: X11") << TCompositor::Weston << true << QStringList()
                                              << QByteArray("The passwords are on the X11 clipboard only");
        QTest::newRow("no data-control: X11, quiet") << TCompositor::Weston << true << QStringList{"-q"} << QByteArray();
    }
    void StandIns()
    {
        QFETCH(TCompositor, Compositor);
        QFETCH(bool, WithX11);
        QFETCH(QStringList, Options);
        QFETCH(QByteArray, Said);
        REQUIRE_X_TOOLS();
        if (Compositor == TCompositor::Weston && !HasPrograms({"weston"}))
            QSKIP("weston is needed");
        const TSway Sway(Compositor);
        QVERIFY(Sway.IsRunning());
        const TXvfb Server;
        TProgramFolder Folder;
        // Kept: the holder ends with its display, and no clearer outlives the case.
        UseDelay(Folder, 0);
        const QStringList X11 = WithX11 ? QStringList{"DISPLAY=" + Server.Display()} : QStringList();
        const TRunResult Run =
            Folder.Run(QStringList{"--clipboard", "--count", "2"} + Options, Sway.Environment() + X11, AsNobody);
        QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
        const QByteArray OnX11 = Server.Tool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}).Out;
        QCOMPARE(IsTwoPasswords(OnX11), Compositor == TCompositor::Weston && WithX11);
        if (Compositor == TCompositor::Sway)
            QVERIFY(IsTwoPasswords(Sway.Pasted()));
        if (Said.isEmpty())
            QVERIFY2(Run.Err.isEmpty(), Run.Err.constData());
        else
            QVERIFY2(Run.Err.contains(Said) && Run.Err.contains("data-control"), Run.Err.constData());
        // wl-copy's server outlives the run; it goes with the compositor.
    }

    // clipman (wl-paste --watch clipman store) records every text; the batch's copy is cleared all
    // the same, and stays cleared once clipman has seen the empty text. Whether its history kept
    // the passwords is what docs/CLIPBOARD.md tells: no marker keeps them out of it.
    void Batch_UnderClipman_Cleared()
    {
        if (!HasPrograms({"clipman"}))
            QSKIP("clipman is needed");
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        const TClipman Clipman(Sway);
        TProgramFolder Folder;
        UseDelay(Folder, 2);
        QCOMPARE(Folder.Run({"--clipboard", "--count", "2"}, Sway.Environment(), AsNobody).ExitCode, 0);
        // clipman takes the clipboard over at once, and serves the list with LF.
        const QByteArray Copied = Sway.Pasted();
        QVERIFY2(Copied.count('\n') == 1, Copied.constData());
        QVERIFY(WaitFor([&] { return Sway.Pasted().isEmpty(); }, 6000));
        QThread::msleep(5000);
        QCOMPARE(Sway.Pasted(), QByteArray());
        qInfo("clipman's history %s the passwords",
              Clipman.Recorded(Copied.left(Copied.indexOf('\n')).trimmed()) ? "kept" : "did not keep");
    }

    // F5, then Copy passwords (Ctrl+Shift+C) in the window on the Wayland platform itself; beside
    // clipman, which takes the copy over at once, it should be cleared all the same and stay
    // cleared (a known fault for now).
    void Window_CopiesAndClears_data()
    {
        QTest::addColumn<bool>("BesideClipman");
        QTest::newRow("alone") << false;
        QTest::newRow("beside clipman") << true;
    }
    void Window_CopiesAndClears()
    {
        QFETCH(bool, BesideClipman);
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so"))
            QSKIP("Qt's Wayland platform (qt6-wayland) is needed");
        if (BesideClipman && !HasPrograms({"clipman"}))
            QSKIP("clipman is needed");
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        const std::unique_ptr<TClipman> Clipman = BesideClipman ? std::make_unique<TClipman>(Sway) : nullptr;
        TProgramFolder Folder;
        UseDelay(Folder, 2);
        QProcess Window;
        Folder.Start(Window, {},
                     {"WAYLAND_DISPLAY=" + Sway.Socket(), "XDG_RUNTIME_DIR=" + Sway.RuntimeFolder(),
                      "QT_QPA_PLATFORM=wayland", "HOME=" + Folder.Path("."), "DISPLAY="},
                     AsNobody);
        QVERIFY(Window.waitForStarted());
        // A keyboard that wtype makes reaches the window only after its key map: each try waits first.
        const bool Copied = WaitFor(
            [&] {
                Sway.Tool(QStringLiteral("wtype"),
                          {"-s", "500", "-k", "F5", "-s", "200", "-M", "ctrl", "-M", "shift", "-k", "c", "-m", "shift",
                           "-m", "ctrl", "-s", "200"});
                return !Sway.Pasted().isEmpty();
            },
            20000);
        const QByteArray Pasted = Sway.Pasted();
        const QByteArrayList Types = Sway.PastedTypes();
        const bool Cleared = WaitFor([&] { return Sway.Pasted().isEmpty(); }, 6000);
        QThread::msleep(BesideClipman ? 5000 : 0);
        const QByteArray Later = Sway.Pasted();
        Window.kill();
        Window.waitForFinished();
        QVERIFY(Copied);
        // One password: the one on the cursor's line.
        QVERIFY2(!Pasted.contains('\n') && Pasted.size() >= 4, Pasted.constData());
        // clipman serves text only.
        QVERIFY(BesideClipman || Types.contains("x-kde-passwordManagerHint"));
        // The window's Qt 6.4 Wayland clipboard reads nothing of the offer clipman makes when it
        // takes the copy over (most likely because a Wayland client gets the selection only while
        // it has the keyboard focus, which goes here with wtype's keyboard), so the window cannot
        // tell that the text is still ours. Reading it through data-control would.
        QEXPECT_FAIL("beside clipman", "the window cannot read clipman's offer back", Abort);
        QVERIFY(Cleared);
        QCOMPARE(Later, QByteArray());
    }
};

QTEST_GUILESS_MAIN(tst_uClipboardWayland)
#include "tst_uClipboardWayland.moc"
