// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard on Wayland, under a headless sway run by an unprivileged user: a --clipboard run
// puts the passwords on the Wayland clipboard even when an X display is there too, clears them
// after the delay only while they are still there, leaves wl-copy none of the caller's descriptors,
// and says so when only X11 could take them;
// the window, started natively, copies the password on the cursor's line with the secret marker
// and clears it after the delay. Keys come from wtype, the clipboard is read with wl-paste.
#include "support/ProgramFolder.h"

#include <QLibraryInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
const QString WaylandText = QStringLiteral("text/plain;charset=utf-8");

// A headless sway of its own, run by nobody with a private runtime folder, without XWayland.
class TSway
{
public:
    TSway()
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
        StartThrough(FServer, AsNobody, QStringLiteral("sway"),
                     {QStringLiteral("-c"), FDir.filePath(QStringLiteral("config"))});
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
        const TRunResult Run = Folder.Run({"--clipboard", "--count", "2"}, Sway.Environment(), AsNobody);
        QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
        QVERIFY2(IsTwoPasswords(Sway.Pasted()), Sway.Pasted().constData());
        QVERIFY(Sway.PastedTypes().contains(WaylandText.toLatin1()));
        QVERIFY(WaitFor([&] { return Sway.Pasted().isEmpty(); }, 6000));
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

    // wl-copy's server stays after the run: had it a copy of descriptor 7 (the pipe to cat), cat
    // would wait for as long as the passwords are on the clipboard.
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
    // without a way to it (here: no wl-copy on the path) does the X11 holder take them, and the run
    // says that Wayland programs may not see them, unless told to be quiet.
    void WaylandPreferred_X11OnlySaid_data()
    {
        QTest::addColumn<QString>("Path");
        QTest::addColumn<QStringList>("Options");
        QTest::addColumn<bool>("OnWayland");
        QTest::addColumn<QByteArray>("Said");
        const QString System = qEnvironmentVariable("PATH");
        QTest::newRow("wl-copy there") << System << QStringList() << true << QByteArray();
        QTest::newRow("no wl-copy") << QStringLiteral("/nonexistent") << QStringList() << false
                                    << QByteArray("The passwords are on the X11 clipboard only");
        QTest::newRow("no wl-copy, quiet") << QStringLiteral("/nonexistent") << QStringList{"-q"} << false
                                           << QByteArray();
    }
    void WaylandPreferred_X11OnlySaid()
    {
        QFETCH(QString, Path);
        QFETCH(QStringList, Options);
        QFETCH(bool, OnWayland);
        QFETCH(QByteArray, Said);
        REQUIRE_X_TOOLS();
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
        const TXvfb Server;
        TProgramFolder Folder;
        // Kept: the holder ends with its display, and no clearer outlives the case.
        UseDelay(Folder, 0);
        const TRunResult Run = Folder.Run(QStringList{"--clipboard", "--count", "2"} + Options,
                                          Sway.Environment() + QStringList{"DISPLAY=" + Server.Display(), "PATH=" + Path},
                                          AsNobody);
        QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
        const QByteArray OnX11 = Server.Tool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"}).Out;
        QCOMPARE(IsTwoPasswords(Sway.Pasted()), OnWayland);
        QCOMPARE(IsTwoPasswords(OnX11), !OnWayland);
        if (Said.isEmpty())
            QVERIFY2(!Run.Err.contains("X11"), Run.Err.constData());
        else
            QVERIFY2(Run.Err.contains(Said) && Run.Err.contains("wl-copy"), Run.Err.constData());
    }

    // F5, then Copy passwords (Ctrl+Shift+C) in the window on the Wayland platform itself.
    void Window_CopiesAndClears()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so"))
            QSKIP("Qt's Wayland platform (qt6-wayland) is needed");
        const TSway Sway;
        QVERIFY(Sway.IsRunning());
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
        Window.kill();
        Window.waitForFinished();
        QVERIFY(Copied);
        // One password: the one on the cursor's line.
        QVERIFY2(!Pasted.contains('\n') && Pasted.size() >= 4, Pasted.constData());
        QVERIFY(Types.contains("x-kde-passwordManagerHint"));
        QVERIFY(Cleared);
    }
};

QTEST_GUILESS_MAIN(tst_uClipboardWayland)
#include "tst_uClipboardWayland.moc"
