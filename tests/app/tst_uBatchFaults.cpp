// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's --file batch under real faults: killed at random moments (by SIGKILL,
// SIGINT, SIGTERM, SIGHUP, with and without unnamed temporary files), a full disk (a
// file size limit), and, as an unprivileged user, a read-only Settings.ini, a storage folder that
// cannot be created, an unreadable word list and a Languages folder full of junk; an Options.ini
// that cannot be read (as an unprivileged user, or a pipe or device for anyone).
#include "storage/uSettings.h"
#include "support/JunkFiles.h"
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The written form of the defaults with other amounts, so that a run writes back the same bytes.
QByteArray SettingsFile(qint32 Length, qint32 Count)
{
    TSettings S;
    S.Reset();
    S.PasswordLength = Length;
    S.NumberOfPasswords = Count;
    return S.SaveToBytes();
}

bool SetOwnerNobody(const QString& Path)
{
    return geteuid() != 0 || chown(QFile::encodeName(Path).constData(), 65534, 65534) == 0;
}
} // namespace

class tst_uBatchFaults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void KilledWhileSaving_data();
    void KilledWhileSaving();
    void FullDisk();
    void ReadOnlySettings();
    void StorageFolderCannotBeCreated();
    void UnreadableWordList();
    void JunkLanguagesFolder();
    void OutOfMemory_data();
    void OutOfMemory();
    void UnusableOptionsFile_data();
    void UnusableOptionsFile();
};

void tst_uBatchFaults::KilledWhileSaving_data()
{
    // Unnamed: the file system gives the writer unnamed files (O_TMPFILE); else the preloaded
    // writer fault shim takes them away, as a file system without them would.
    QTest::addColumn<bool>("Unnamed");
    QTest::newRow("unnamed temporaries") << true;
    QTest::newRow("named temporaries") << false;
}

void tst_uBatchFaults::KilledWhileSaving()
{
    // Runs that save the list, Settings.ini and Options.ini are ended at random moments by
    // SIGKILL, SIGINT, SIGTERM and SIGHUP in turn: the list is the old one or the whole new one,
    // and no temporary file of a save stays, but for one that SIGKILL caught between its link and
    // its rename (complete by then), which the next save of that file removes.
    QFETCH(bool, Unnamed);
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    const QByteArray Old = "old list\r\n";
    const QStringList Environment =
        Unnamed
            ? QStringList()
            : QStringList{
                  QStringLiteral("LD_PRELOAD=" VORNAK_WRITER_FAULT_SHIM_NAME),
                  QStringLiteral("LD_LIBRARY_PATH=" VORNAK_WRITER_FAULT_SHIM_DIR),
                  QStringLiteral("VORNAK_FAULT_NO_TMPFILE=1"),
                  QStringLiteral("ASAN_OPTIONS=%1:verify_asan_link_order=0").arg(qEnvironmentVariable("ASAN_OPTIONS"))};
    // Each run makes Settings.ini and Options.ini anew, so that every run saves three files.
    const auto Prepare = [&] {
        QFile::remove(Folder.Path(QStringLiteral("Settings.ini")));
        QFile::remove(Folder.Path(QStringLiteral("Options.ini")));
        Folder.WriteFile(QStringLiteral("out.txt"), Old);
    };
    const auto Temporaries = [&] {
        return QDir(Folder.Path(QStringLiteral(".")))
            .entryList({QStringLiteral("*.vornak-*")}, QDir::Files | QDir::Hidden);
    };

    // Undisturbed runs: that they write what is expected, and how long the slowest takes, so
    // that the kills below spread over whole runs.
    qint64 RunMs = 0;
    for (int I = 0; I < 3; ++I) {
        Prepare();
        QElapsedTimer Timer;
        Timer.start();
        const TRunResult Whole = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt"), QStringLiteral("-L"),
                                             QStringLiteral("1000"), QStringLiteral("-N"), QStringLiteral("1000")},
                                            Environment);
        RunMs = qMax(RunMs, Timer.elapsed() * 5 / 4);
        QCOMPARE(Whole.ExitCode, 0);
        QVERIFY(IsCompleteList(Folder.ReadFile(QStringLiteral("out.txt")), 1000, 1000));
        QVERIFY(QFile::exists(Folder.Path(QStringLiteral("Options.ini"))));
    }

    // VORNAK_KILL_ROUNDS asks for a longer run, as for a figure of leftovers.
    const int Rounds =
        qEnvironmentVariableIsSet("VORNAK_KILL_ROUNDS") ? qEnvironmentVariableIntValue("VORNAK_KILL_ROUNDS") : 120;
    const int Signals[] = {SIGKILL, SIGINT, SIGTERM, SIGHUP};
    int Outcomes[2] = {0, 0};
    int LeftByKill = 0;
    for (int Round = 0; Round < Rounds; ++Round) {
        const int Signal = Signals[Round % 4];
        Prepare();
        QProcess Program;
        Folder.Start(Program,
                     {QStringLiteral("--file"), QStringLiteral("out.txt"), QStringLiteral("-L"), QStringLiteral("1000"),
                      QStringLiteral("-N"), QStringLiteral("1000")},
                     Environment);
        QVERIFY(Program.waitForStarted());
        QThread::usleep(QRandomGenerator::global()->bounded(qMax<qint64>(RunMs, 1) * 1000));
        kill(pid_t(Program.processId()), Signal);
        QVERIFY2(Program.waitForFinished(30000), "a killed run did not end within 30 s");

        const QByteArray Out = Folder.ReadFile(QStringLiteral("out.txt"));
        if (Out == Old) {
            ++Outcomes[0];
        } else {
            QVERIFY2(IsCompleteList(Out, 1000, 1000),
                     qPrintable(QStringLiteral("round %1: %2 bytes of a partial list").arg(Round).arg(Out.size())));
            ++Outcomes[1];
        }
        // What this round left is counted and removed, so that the next round starts without it.
        const QStringList Left = Temporaries();
        for (const QString& Name : Left)
            QFile::remove(Folder.Path(Name));
        if (Signal == SIGKILL)
            LeftByKill += int(Left.size());
        else
            QVERIFY2(Left.isEmpty(), qPrintable(QStringLiteral("round %1, signal %2 left %3")
                                                    .arg(Round)
                                                    .arg(Signal)
                                                    .arg(Left.join(QStringLiteral(", ")))));
    }
    qInfo("%d kills left the old list, %d the new one (kills within %lld ms of the start); %d temporaries left "
          "by %d SIGKILLs",
          Outcomes[0], Outcomes[1], RunMs, LeftByKill, (Rounds + 3) / 4);
    QVERIFY(Outcomes[0] > 0 && Outcomes[1] > 0);
    // The next saves of the same files remove what SIGKILL left.
    Prepare();
    for (const QString& Name :
         {QStringLiteral("out.txt"), QStringLiteral("Settings.ini"), QStringLiteral("Options.ini")})
        Folder.WriteFile(Name + QStringLiteral(".vornak-Ab3dE9"), "stale\r\n");
    const TRunResult Last = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")}, Environment);
    QCOMPARE(Last.ExitCode, 0);
    QCOMPARE(Temporaries(), QStringList());
}

void tst_uBatchFaults::FullDisk()
{
    // 64 KiB allowed per file, SIGXFSZ ignored: the 1 MB list fails to be written as on a full disk.
    TProgramFolder Folder;
    const QByteArray Settings = SettingsFile(1000, 1000);
    Folder.WriteFile(QStringLiteral("Settings.ini"), Settings);
    Folder.WriteFile(QStringLiteral("out.txt"), "old list\r\n");
    Folder.WriteFile(QStringLiteral("limit.sh"), "ulimit -f 64\ntrap '' XFSZ\nexec \"$@\"\n");
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")}, {},
                                      QStringLiteral("bash ") + Folder.Path(QStringLiteral("limit.sh")));
    QVERIFY(!Run.Crashed);
    QVERIFY(Run.ExitCode != 0);
    // The message names the file and the system's reason.
    QVERIFY2(Run.Err.contains("out.txt") && !Run.Err.contains("Unknown error"), Run.Err.constData());
    QCOMPARE(Folder.ReadFile(QStringLiteral("out.txt")), QByteArray("old list\r\n"));
    QCOMPARE(Folder.ReadFile(QStringLiteral("Settings.ini")), Settings);
    const QStringList Left =
        QDir(Folder.Path(QStringLiteral("."))).entryList({QStringLiteral("out.txt*")}, QDir::Files);
    QCOMPARE(Left, QStringList{QStringLiteral("out.txt")});
}

void tst_uBatchFaults::ReadOnlySettings()
{
    SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    // A hand-edited file: a replaced one would be in the written form.
    const QByteArray Settings = "[General]\nPasswordLength=12\n";
    const QString SettingsName = Folder.Path(QStringLiteral("Settings.ini"));
    Folder.WriteFile(QStringLiteral("Settings.ini"), Settings);
    QVERIFY(SetOwnerNobody(SettingsName));
    QVERIFY(QFile::setPermissions(SettingsName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const TRunResult Run =
        Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")}, {QStringLiteral("HOME=/tmp")}, AsNobody);
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY(IsCompleteList(Folder.ReadFile(QStringLiteral("out.txt")), 12, 5));
    QCOMPARE(Folder.ReadFile(QStringLiteral("Settings.ini")), Settings);
    QCOMPARE(QFile::permissions(SettingsName) & (QFile::WriteOwner | QFile::WriteOther), QFile::Permissions());
}

void tst_uBatchFaults::StorageFolderCannotBeCreated()
{
    SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    // The storage folder lies inside one that only root may write.
    QVERIFY(QDir(Folder.Path(QStringLiteral("."))).mkdir(QStringLiteral("Locked")));
    QVERIFY(QFile::setPermissions(Folder.Path(QStringLiteral("Locked")), QFile::ReadOwner | QFile::WriteOwner |
                                                                             QFile::ExeOwner | QFile::ReadOther |
                                                                             QFile::ExeOther));
    Folder.WriteFile(QStringLiteral("Storage.ini"), "#APPDIR#Locked/Data");
    const TRunResult Run =
        Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")}, {QStringLiteral("HOME=/tmp")}, AsNobody);
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY2(!Run.Err.contains("Vornak:"), Run.Err.constData());
    QVERIFY(IsCompleteList(Folder.ReadFile(QStringLiteral("out.txt")), 10, 5));
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("Locked/Data"))));
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("Settings.ini"))));
}

void tst_uBatchFaults::UnreadableWordList()
{
    SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    const QByteArray Settings = "[General]\r\nGeneratorType=2\r\nWordListName=Locked\r\n";
    Folder.WriteFile(QStringLiteral("Settings.ini"), Settings);
    Folder.WriteFile(QStringLiteral("Words/Locked.wordlist"), "alpha\r\nbravo\r\n");
    const QString ListName = Folder.Path(QStringLiteral("Words/Locked.wordlist"));
    QVERIFY(QFile::setPermissions(ListName, QFile::Permissions()));
    Folder.WriteFile(QStringLiteral("out.txt"), "old list\r\n");
    const TRunResult Run =
        Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")}, {QStringLiteral("HOME=/tmp")}, AsNobody);
    QVERIFY(!Run.Crashed);
    QVERIFY(Run.ExitCode != 0);
    const QString Err = QString::fromLocal8Bit(Run.Err);
    QVERIFY2(Err.contains(QStringLiteral("Unable to open file")) && Err.contains(QStringLiteral("Locked.wordlist")),
             qPrintable(Err));
    QCOMPARE(Folder.ReadFile(QStringLiteral("out.txt")), QByteArray("old list\r\n"));
    QCOMPARE(Folder.ReadFile(QStringLiteral("Settings.ini")), Settings);
}

void tst_uBatchFaults::JunkLanguagesFolder()
{
    SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    QVERIFY(MakeJunkFolder(Folder.Path(QStringLiteral("Languages")),
                           QStringLiteral(VORNAK_SOURCE_DIR "/data/Languages/Vornak.de.po")));
    Folder.WriteFile(QStringLiteral("Settings.ini"), "[General]\r\nLanguageCode=de\r\n");
    const QStringList Arguments{QStringLiteral("--file"), QStringLiteral("out.txt")};
    // A reader of one of the named pipes would wait for ever: the run would time out.
    const TRunResult Run = Folder.Run(Arguments, {QStringLiteral("HOME=/tmp")}, AsNobody, 60000);
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY(IsCompleteList(Folder.ReadFile(QStringLiteral("out.txt")), 10, 5));

    // The good catalogue among the junk is the one in use.
    Folder.WriteFile(QStringLiteral("Settings.ini"),
                     "[General]\r\nLanguageCode=de\r\nUseLowerLetters=0\r\nUseUpperLetters=0\r\nUseDigits=0\r\n");
    const TRunResult Refused = Folder.Run(Arguments, {QStringLiteral("HOME=/tmp")}, AsNobody, 60000);
    QVERIFY(!Refused.Crashed);
    QVERIFY(Refused.ExitCode != 0);
    QVERIFY2(QString::fromUtf8(Refused.Err).contains(QStringLiteral("Mit den gewählten Einstellungen")),
             Refused.Err.constData());
}

void tst_uBatchFaults::OutOfMemory_data()
{
    // The run under an address space limit (ulimit -v, in KiB), and what the message must name.
    QTest::addColumn<int>("Limit");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Named");
    const QStringList BigList{"--stdout", "-w", "Big", "-q"};
    QTest::newRow("word list refused before loading")
        << 130000 << BigList << "Big.wordlist (40 MB) needs at least 80 MB";
    QTest::newRow("word list while loading") << 200000 << BigList << "Not enough memory for the word list Big.";
    QTest::newRow("passwords for the clipboard")
        << 2000000 << QStringList{"--clipboard", "-N", "10000000", "-L", "1000"}
        << "Not enough memory for 10000000 passwords of 1000 characters.";
}

void tst_uBatchFaults::OutOfMemory()
{
    // Whatever runs out, the run ends with a message naming it and status 1, never a crash, and
    // writes nothing.
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit allows");
#endif
    QFETCH(int, Limit);
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Named);
    TProgramFolder Folder;
    // 40 MiB of distinct six-letter words.
    QByteArray List = "### big\r\n";
    List.reserve(42 * 1024 * 1024);
    char Word[] = "aaaaaa\r\n";
    while (List.size() < 40 * 1024 * 1024 + 64) {
        List.append(Word, 8);
        for (int I = 5; I >= 0 && ++Word[I] > 'z'; --I)
            Word[I] = 'a';
    }
    Folder.WriteFile(QStringLiteral("Words/Big.wordlist"), List);
    List.clear();
    QProcess Shell;
    Shell.setWorkingDirectory(Folder.Path(QStringLiteral(".")));
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.remove(QStringLiteral("DISPLAY"));
    Environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    Shell.setProcessEnvironment(Environment);
    Shell.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), QStringLiteral("ulimit -v %1; exec \"$0\" \"$@\"").arg(Limit),
                            Folder.Program()} +
                    Arguments);
    QVERIFY2(Shell.waitForFinished(60000), "the run did not end within a minute");
    const QString Err = QString::fromUtf8(Shell.readAllStandardError());
    QCOMPARE(Shell.exitStatus(), QProcess::NormalExit);
    QVERIFY2(Shell.exitCode() == 1, qPrintable(Err));
    QVERIFY2(Err.contains(Named), qPrintable(Err));
    QVERIFY(Shell.readAllStandardOutput().isEmpty());
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("Settings.ini"))));
}

void tst_uBatchFaults::UnusableOptionsFile_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::newRow("write-only, as an unprivileged user") << "write-only";
    QTest::newRow("no permission, as an unprivileged user") << "no permission";
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a link to /dev/zero") << "device";
}

void tst_uBatchFaults::UnusableOptionsFile()
{
    // The run stops with the message before it generates anything: its end would otherwise save
    // the defaults over the delay and rule it could not read, or wait on the pipe for ever.
    QFETCH(QString, Kind);
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    const QString Name = Folder.Path(QStringLiteral("Options.ini"));
    const QByteArray Original = "[Clipboard]\r\nClearAfterSeconds=90\r\n";
    QString Wrapper;
    if (Kind == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(QFile::encodeName(Name).constData(), 0600), 0);
    } else if (Kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Name));
    } else {
        SKIP_WITHOUT_SETPRIV();
        Folder.WriteFile(QStringLiteral("Options.ini"), Original);
        QVERIFY(SetOwnerNobody(Name));
        QCOMPARE(chmod(QFile::encodeName(Name).constData(), Kind == QLatin1String("write-only") ? 0200 : 0), 0);
        Wrapper = AsNobody;
    }
    struct stat Before = {};
    QCOMPARE(lstat(QFile::encodeName(Name).constData(), &Before), 0);
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.txt")},
                                      {QStringLiteral("HOME=/tmp")}, Wrapper, 20000);
    QVERIFY2(!Run.Crashed, "the run waited or crashed");
    QCOMPARE(Run.ExitCode, 1);
    const QString Expected =
        QStringLiteral("Cannot read the options file \"%1\": ").arg(QDir::toNativeSeparators(Name));
    QVERIFY2(QString::fromUtf8(Run.Err).contains(Expected), Run.Err.constData());
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("out.txt"))));
    QVERIFY(!QFile::exists(Folder.Path(QStringLiteral("Settings.ini"))));
    struct stat After = {};
    QCOMPARE(lstat(QFile::encodeName(Name).constData(), &After), 0);
    QCOMPARE(After.st_ino, Before.st_ino);
    QCOMPARE(After.st_mode, Before.st_mode);
    if (Wrapper == AsNobody) {
        QCOMPARE(chmod(QFile::encodeName(Name).constData(), 0600), 0);
        QCOMPARE(Folder.ReadFile(QStringLiteral("Options.ini")), Original);
    }
}

QTEST_GUILESS_MAIN(tst_uBatchFaults)
#include "tst_uBatchFaults.moc"
