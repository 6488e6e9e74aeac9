// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's --file batch onto what is no plain file: a named pipe with a reader,
// device nodes, its own standard output; and the modes of the files it creates or replaces.
#include "support/FileReceivers.h"
#include "support/ProgramFolder.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// Runs the built program with --file against a target that is awkward to write to, then checks the
// exit code, the list that arrived and what the target is afterwards. Each case builds its own
// TProgramFolder, so no row sees files left by another. The cases that check node type, device
// number, mode or owner read them through StatusOf after the run. Where the user or the umask
// matters, the program is started behind a wrapper command that sets it first.
struct stat StatusOf(const QString& Name)
{
    struct stat Status = {};
    // lstat does not follow links, so a node swapped for a symbolic link would show. On failure
    // the mode is 0, which matches no S_IS... test, so a vanished target fails the check.
    if (lstat(QFile::encodeName(Name).constData(), &Status) != 0)
        Status.st_mode = 0;
    return Status;
}

// Root runs the case as an unprivileged user; any other user already is one.
QString Unprivileged()
{
    return geteuid() == 0 ? AsNobody : QString();
}

// Runs the program under the given umask, behind Wrapper.
TRunResult RunWithUmask(const TProgramFolder& Folder, const QStringList& Arguments, const QString& Umask,
                        const QString& Wrapper)
{
    // The umask is inherited across exec, and exec puts the program in the shell's place, so the
    // exit code seen is the program's own.
    Folder.WriteFile(QStringLiteral("umask.sh"), "umask " + Umask.toLatin1() + "\nexec \"$@\"\n");
    const QString Script = QStringLiteral("bash ") + Folder.Path(QStringLiteral("umask.sh"));
    // Wrapper comes first, so bash and the program after it already run as the user it sets.
    return Folder.Run(Arguments, {QStringLiteral("HOME=/tmp")}, Wrapper.isEmpty() ? Script : Wrapper + u' ' + Script);
}
} // namespace

class tst_uBatchFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void OntoNamedPipe();
    void OntoDeviceNode_data();
    void OntoDeviceNode();
    void OntoDevNull();
    void OntoStandardOutput();
    void OntoDescriptor_data();
    void OntoDescriptor();
    void FileModes_data();
    void FileModes();
};

void tst_uBatchFiles::OntoNamedPipe()
{
    TProgramFolder Folder;
    QVERIFY(Folder.IsValid());
    const QString Pipe = Folder.Path(QStringLiteral("out.fifo"));
    QCOMPARE(mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
    // The reader has to exist before the run: opening a pipe for writing normally blocks until
    // someone opens it for reading.
    TPipeReceiver Reader(Pipe);
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("out.fifo")});
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY(IsCompleteList(Reader.Received(), 10, 5));
    // Writing a new file and renaming it over the target would leave a regular file here.
    QVERIFY(S_ISFIFO(StatusOf(Pipe).st_mode));
    QVERIFY(QFile::exists(Folder.Path(QStringLiteral("Settings.ini"))));
}

void tst_uBatchFiles::OntoDeviceNode_data()
{
    // Copies of /dev/null and /dev/full made in the program folder.
    QTest::addColumn<unsigned>("Minor");
    QTest::addColumn<int>("ExitCode");
    QTest::newRow("null") << 3u << 0;
    // Under major number 1, minor 3 is null and 7 is full. Each write to full fails with ENOSPC,
    // hence exit code 1.
    QTest::newRow("full") << 7u << 1;
}

void tst_uBatchFiles::OntoDeviceNode()
{
    QFETCH(unsigned, Minor);
    QFETCH(int, ExitCode);
    TProgramFolder Folder;
    const QString Device = Folder.Path(QStringLiteral("device"));
    if (mknod(QFile::encodeName(Device).constData(), S_IFCHR | 0666, makedev(1, Minor)) != 0)
        QSKIP("Making a device node needs root");
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("device")});
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, ExitCode);
    if (ExitCode != 0)
        QVERIFY2(Run.Err.contains("device: No space left on device"), Run.Err.constData());
    const struct stat Status = StatusOf(Device);
    QVERIFY(S_ISCHR(Status.st_mode));
    // The type alone would not tell one character device from another, so the number is compared
    // too.
    QCOMPARE(Status.st_rdev, makedev(1, Minor));
    // QDir::System is needed because entryList otherwise leaves device nodes out. Exactly one
    // match also shows that no helper file named device... stayed behind.
    QCOMPARE(
        QDir(Folder.Path(QStringLiteral("."))).entryList({QStringLiteral("device*")}, QDir::AllEntries | QDir::System),
        QStringList{QStringLiteral("device")});
}

void tst_uBatchFiles::OntoDevNull()
{
    // The real /dev/null only as an unprivileged user, who could never replace it.
    SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("/dev/null")},
                                      {QStringLiteral("HOME=/tmp")}, Unprivileged());
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    // Other messages on standard error are tolerated; only one naming /dev/null fails.
    QVERIFY2(Run.Err.isEmpty() || !Run.Err.contains("/dev/null"), Run.Err.constData());
    const struct stat Status = StatusOf(QStringLiteral("/dev/null"));
    QVERIFY(S_ISCHR(Status.st_mode));
    QCOMPARE(Status.st_rdev, makedev(1, 3));
}

void tst_uBatchFiles::OntoStandardOutput()
{
    TProgramFolder Folder;
    const TRunResult Run = Folder.Run({QStringLiteral("--file"), QStringLiteral("/dev/stdout")});
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY2(IsCompleteList(Run.Out, 10, 5), Run.Out.constData());
}

void tst_uBatchFiles::OntoDescriptor_data()
{
    // Handed: the caller opened descriptor 3 on the log for appending; else 3 is the program's own.
    QTest::addColumn<bool>("Handed");
    QTest::newRow("handed over by the caller") << true;
    QTest::newRow("the program's own") << false;
}

void tst_uBatchFiles::OntoDescriptor()
{
    QFETCH(bool, Handed);
    TProgramFolder Folder;
    Folder.WriteFile(QStringLiteral("log"), "earlier\n");
    QProcess Shell;
    Shell.setWorkingDirectory(Folder.Path(QStringLiteral(".")));
    // With sh -c the first extra argument becomes $0, so the program's path needs no escaping
    // inside the script. 3>>log opens the log in the working directory set above, while 3>&-
    // closes any inherited descriptor 3.
    Shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                            (Handed ? QStringLiteral("exec 3>>log; ") : QStringLiteral("exec 3>&-; ")) +
                                                QStringLiteral("exec \"$0\" --file /dev/fd/3"),
                                            Folder.Program()});
    QVERIFY2(Shell.waitForFinished(30000), "the run did not end within 30 s");
    const QByteArray Log = Folder.ReadFile(QStringLiteral("log"));
    const QByteArray Err = Shell.readAllStandardError();
    if (Handed) {
        QVERIFY2(Shell.exitCode() == 0, Err.constData());
        // "earlier\n" is 8 bytes, so the new list starts at offset 8; the old text in front proves
        // appending, not truncation.
        QVERIFY2(Log.startsWith("earlier\n") && IsCompleteList(Log.mid(8), 10, 5), Log.constData());
    } else {
        QCOMPARE(Shell.exitCode(), 1);
        QVERIFY2(Err.contains("/dev/fd/3: names a file the program opened itself"), Err.constData());
        QCOMPARE(Log, QByteArray("earlier\n"));
    }
}

void tst_uBatchFiles::FileModes_data()
{
    // Existing: the mode out.txt has before the run, or 0 for none.
    QTest::addColumn<bool>("AsUnprivileged");
    QTest::addColumn<QString>("Umask");
    QTest::addColumn<int>("Existing");
    QTest::addColumn<int>("Expected");
    QTest::newRow("new file, umask 022") << false << "022" << 0 << 0600;
    // With umask 000 a file created with 0666 would stay 0666, so 0600 cannot come from the umask.
    QTest::newRow("new file, umask 000") << false << "000" << 0 << 0600;
    QTest::newRow("new file, unprivileged") << true << "022" << 0 << 0600;
    // Umask 077 would cut a new 0644 file to 0600; 0644 afterwards means the old mode was carried
    // over. Likewise below, 022 would turn 0660 into 0640.
    QTest::newRow("existing 0644 file, unprivileged") << true << "077" << 0644 << 0644;
    QTest::newRow("existing 0660 file, unprivileged") << true << "022" << 0660 << 0660;
}

void tst_uBatchFiles::FileModes()
{
    QFETCH(bool, AsUnprivileged);
    QFETCH(QString, Umask);
    QFETCH(int, Existing);
    QFETCH(int, Expected);
    if (AsUnprivileged)
        SKIP_WITHOUT_SETPRIV();
    TProgramFolder Folder;
    const QString Out = Folder.Path(QStringLiteral("out.txt"));
    if (Existing != 0) {
        Folder.WriteFile(QStringLiteral("out.txt"), "old list\r\n");
        // chmod ignores the umask, so the starting mode is exactly the row's.
        QCOMPARE(chmod(QFile::encodeName(Out).constData(), mode_t(Existing)), 0);
        // Run by root, the file just written belongs to root, so it is handed to the unprivileged
        // ID. Any other user owns it already.
        if (AsUnprivileged && geteuid() == 0)
            QCOMPARE(chown(QFile::encodeName(Out).constData(), 65534, 65534), 0);
    }
    // For a row without an existing file this is all zero, and the owner comparison below is
    // skipped.
    const struct stat Before = StatusOf(Out);
    const TRunResult Run = RunWithUmask(Folder, {QStringLiteral("--file"), QStringLiteral("out.txt")}, Umask,
                                        AsUnprivileged ? Unprivileged() : QString());
    QVERIFY(!Run.Crashed);
    QCOMPARE(Run.ExitCode, 0);
    QVERIFY(IsCompleteList(Folder.ReadFile(QStringLiteral("out.txt")), 10, 5));
    const struct stat After = StatusOf(Out);
    // 07777 drops the file type bits and keeps the permissions with setuid, setgid and sticky.
    QCOMPARE(int(After.st_mode & 07777), Expected);
    if (Existing != 0) {
        QCOMPARE(After.st_uid, Before.st_uid);
        QCOMPARE(After.st_gid, Before.st_gid);
    }
    // The settings file is new too, and as private.
    QCOMPARE(int(StatusOf(Folder.Path(QStringLiteral("Settings.ini"))).st_mode & 07777), 0600);
}

QTEST_GUILESS_MAIN(tst_uBatchFiles)
#include "tst_uBatchFiles.moc"
