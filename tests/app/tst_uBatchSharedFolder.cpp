// SPDX-License-Identifier: GPL-3.0-or-later
// The built program's --file batch in a shared folder (everyone may write, sticky as /tmp or not),
// run as root and as an unprivileged user beside another one who planted the name; whose the
// replaced file is afterwards; and the order in which the files of a run are synced and renamed.
#include "support/SharedFolderFiles.h"
#include "support/SyncLog.h"
#include "support/ProgramFolder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Also the group id of the unprivileged runs, as AsUser puts the same number in both places. It
// has to differ from TSharedFolder::Stranger, or the rows that plant as the stranger would plant
// as the writer.
constexpr uid_t Nobody = 65534;

// The command put before the program to run it as Uid: for 65534, "setpriv --reuid=65534
// --regid=65534 --clear-groups", where one arg() fills both %1. Root gets an empty string, as the
// test process is root already. Without --clear-groups the run would keep root's supplementary
// groups and the access they give.
QString AsUser(uid_t Uid)
{
    return Uid == 0 ? QString() : QStringLiteral("setpriv --reuid=%1 --regid=%1 --clear-groups").arg(Uid);
}

// A macro because QSKIP returns from the function it stands in: inside a helper function it would
// leave only the helper, and the test would go on. The do/while (false) makes it a single
// statement.
#define SKIP_UNLESS_ROOT()                                                                                             \
    do {                                                                                                               \
        SKIP_WITHOUT_SETPRIV();                                                                                        \
        if (geteuid() != 0)                                                                                            \
            QSKIP("Planting the files of other users needs root");                                                     \
    } while (false)
} // namespace

class tst_uBatchSharedFolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void FileInSharedFolder_data();
    void FileInSharedFolder();
    void FileInSharedFolderWhileSwapped();
    void ReplacedFileIsWriters_data();
    void ReplacedFileIsWriters();
    void FilesSyncedBeforeRename();
};

// Refused is true just where Owner is neither Writer nor FolderOwner; a new row has to keep to
// this rule. Ids are stored as int to fit the column type and are cast back in the test.
void tst_uBatchSharedFolder::FileInSharedFolder_data()
{
    // Writer runs the program; Owner planted "x" in the shared folder of FolderOwner.
    QTest::addColumn<int>("Writer");
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<int>("Owner");
    QTest::addColumn<int>("FolderOwner");
    QTest::addColumn<bool>("Refused");
    QTest::addColumn<int>("FolderMode");
    const int Stranger = int(TSharedFolder::Stranger);
    const int User = int(Nobody);
    QTest::newRow("user: stranger's link to own file") << User << "link" << Stranger << 0 << true << 01777;
    QTest::newRow("user: stranger's dangling link") << User << "dangling" << Stranger << 0 << true << 01777;
    QTest::newRow("user: stranger's named pipe") << User << "fifo" << Stranger << 0 << true << 01777;
    QTest::newRow("user: stranger's socket") << User << "socket" << Stranger << 0 << true << 01777;
    QTest::newRow("user: stranger's file") << User << "file" << Stranger << 0 << true << 01777;
    QTest::newRow("user: own link") << User << "link" << User << 0 << false << 01777;
    QTest::newRow("user: own named pipe") << User << "fifo" << User << 0 << false << 01777;
    QTest::newRow("user: own file") << User << "file" << User << 0 << false << 01777;
    // The one row where an entry of another user is written through: the stranger owns the folder
    // as well. Linux makes the same exception for links in sticky folders (fs.protected_symlinks).
    QTest::newRow("user: folder owner's link") << User << "link" << Stranger << Stranger << false << 01777;
    QTest::newRow("root: stranger's link to root's file") << 0 << "link" << Stranger << 0 << true << 01777;
    QTest::newRow("root: stranger's dangling link") << 0 << "dangling" << Stranger << 0 << true << 01777;
    QTest::newRow("root: stranger's socket") << 0 << "socket" << Stranger << 0 << true << 01777;
    QTest::newRow("root: stranger's file") << 0 << "file" << Stranger << 0 << true << 01777;
    QTest::newRow("root: own link") << 0 << "link" << 0 << 0 << false << 01777;
    // A folder open to all without the sticky bit: the stranger's 0666 file there would else be
    // replaced by one the stranger may read.
    QTest::newRow("user: stranger's file, folder not sticky") << User << "file" << Stranger << 0 << true << 0777;
    // The kernel's fs.protected_symlinks covers sticky folders only, so with 0777 it would follow
    // this link, and the refusal has to come from the program.
    QTest::newRow("user: stranger's link, folder not sticky") << User << "link" << Stranger << 0 << true << 0777;
    QTest::newRow("root: stranger's file, folder not sticky") << 0 << "file" << Stranger << 0 << true << 0777;
    // The counterpart of the three rows above: the same open folder is accepted when the entry is
    // the writer's own, so the refusal hangs on the entry's owner and not on the folder's mode
    // alone.
    QTest::newRow("user: own file, folder not sticky") << User << "file" << User << 0 << false << 0777;
}

// Plants the entry, runs --file onto it as Writer, and then looks at the files and not just at the
// exit code: a refused run must leave what was planted as it was, an accepted one must have put
// the whole list where the entry leads.
void tst_uBatchSharedFolder::FileInSharedFolder()
{
    QFETCH(int, Writer);
    QFETCH(QString, Kind);
    QFETCH(int, Owner);
    QFETCH(int, FolderOwner);
    QFETCH(bool, Refused);
    QFETCH(int, FolderMode);
    SKIP_UNLESS_ROOT();
    TProgramFolder Program;
    QVERIFY(Program.IsValid());
    // Braces are needed: with parentheses this line would declare a function whose parameters are
    // named Writer, FolderOwner and FolderMode.
    TSharedFolder Folder{uid_t(Writer), uid_t(FolderOwner), mode_t(FolderMode)};
    QVERIFY(Folder.IsValid());
    QVERIFY(Folder.Plant(Kind, uid_t(Owner)));
    const TRunResult Run =
        Program.Run({QStringLiteral("--file"), Folder.Entry()}, {QStringLiteral("HOME=/tmp")}, AsUser(uid_t(Writer)));
    QVERIFY(!Run.Crashed);
    const QString Err = QString::fromUtf8(Run.Err);
    if (Refused) {
        QCOMPARE(Run.ExitCode, 1);
        // Exit code 1 alone could be any failure. The message must name the entry and give its
        // owner as the reason, so a plain "permission denied" does not pass.
        QVERIFY2(Err.contains(Folder.Entry() + QStringLiteral(": ")) && Err.contains(QStringLiteral("another user")),
                 qPrintable(Err));
        QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
        // Opening a dangling link for writing can create the file it points to, so a refusal also
        // has to leave that name absent.
        QVERIFY(!QFile::exists(Folder.Missing()));
        if (Kind == QLatin1String("file"))
            QCOMPARE(TSharedFolder::Read(Folder.Entry()), TSharedFolder::PlantedContent);
        if (Kind == QLatin1String("fifo"))
            QCOMPARE(Folder.PipeReceived(), QByteArray());
        // A run that removed the entry and made its own would show here as Writer's id instead of
        // Owner's. EntryStatus has to report on a link itself, since a dangling one has no target
        // to ask.
        QCOMPARE(TSharedFolder::EntryStatus(Folder.Entry()).st_uid, uid_t(Owner));
    } else {
        QCOMPARE(Run.ExitCode, 0);
        // The kind decides where the list arrives: at the reader of the pipe, in the file behind
        // the link, or in the entry itself. A run that replaced the link by a file would leave the
        // old content in the victim and fail below.
        const QByteArray Received = Kind == QLatin1String("fifo")   ? Folder.PipeReceived()
                                    : Kind == QLatin1String("link") ? TSharedFolder::Read(Folder.Victim())
                                                                    : TSharedFolder::Read(Folder.Entry());
        QVERIFY2(IsCompleteList(Received, 10, 5), Received.constData());
    }
}

// Aimed at the gap between checking a name and opening it, when the entry may change from file to
// link. It is a race, so a single run would prove little.
void tst_uBatchSharedFolder::FileInSharedFolderWhileSwapped()
{
    // A stranger's link to root's file and a file of root's take turns at the name while root
    // runs --file onto it again and again: the file behind the link is never touched.
    SKIP_UNLESS_ROOT();
    TProgramFolder Program;
    TSharedFolder Folder(0, 0, 01777);
    QVERIFY(Folder.IsValid());
    // Index 0 counts the runs that failed, index 1 those that wrote. They are reported but not
    // compared, because which entry a run meets depends on timing.
    int Outcomes[2] = {0, 0};
    {
        // The inner block destroys the swapper before the counts are reported and the victim is
        // read.
        const TEntrySwapper Swapper(Folder);
        for (int I = 0; I < 40; ++I) {
            const TRunResult Run =
                Program.Run({QStringLiteral("--file"), Folder.Entry()}, {QStringLiteral("HOME=/tmp")});
            ++Outcomes[Run.ExitCode == 0 ? 1 : 0];
        }
    }
    qInfo("%d runs refused, %d wrote", Outcomes[0], Outcomes[1]);
    QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
}

// The mode is kept if the writer owned the old file (0644 stays 0644) and becomes 0600 if someone
// else did: keeping 0666 would open the new passwords to everyone.
void tst_uBatchSharedFolder::ReplacedFileIsWriters_data()
{
    // Writer replaces "pw.txt" of Owner with Mode, in a folder of the writer's that no one else may write.
    QTest::addColumn<int>("Writer");
    QTest::addColumn<int>("Owner");
    QTest::addColumn<int>("Mode");
    QTest::addColumn<int>("Expected");
    QTest::newRow("root over another user's file") << 0 << int(TSharedFolder::Stranger) << 0666 << 0600;
    QTest::newRow("user over root's file") << int(Nobody) << 0 << 0666 << 0600;
    QTest::newRow("user over own file") << int(Nobody) << int(Nobody) << 0644 << 0644;
    QTest::newRow("root over own file") << 0 << 0 << 0640 << 0640;
}

// Another user's file is no ground for refusal here, unlike in FileInSharedFolder, because only
// the writer can put names into this folder. The run must succeed and the result must belong to
// the writer.
void tst_uBatchSharedFolder::ReplacedFileIsWriters()
{
    QFETCH(int, Writer);
    QFETCH(int, Owner);
    QFETCH(int, Mode);
    QFETCH(int, Expected);
    SKIP_UNLESS_ROOT();
    TProgramFolder Program;
    QVERIFY(Program.IsValid());
    TSharedFolder Folder(uid_t(Writer), 0, 01777);
    QVERIFY(Folder.IsValid());
    const QString Name = Folder.Private(QStringLiteral("pw.txt"));
    const QByteArray Native = TSharedFolder::Native(Name);
    // This content is no complete list, so a run that left the old file in place fails the last
    // check.
    QVERIFY(PrepareUnprivilegedFile(Name, "old\r\n"));
    // Owner and mode are set after the helper has made the file, so that the row's values are the
    // ones that count.
    QCOMPARE(chown(Native.constData(), uid_t(Owner), gid_t(Owner)), 0);
    QCOMPARE(chmod(Native.constData(), mode_t(Mode)), 0);
    const TRunResult Run =
        Program.Run({QStringLiteral("--file"), Name}, {QStringLiteral("HOME=/tmp")}, AsUser(uid_t(Writer)));
    QVERIFY(!Run.Crashed);
    QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
    const struct stat After = TSharedFolder::EntryStatus(Name);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits: 0100600 becomes
    // 0600, while a stray special bit would fail.
    QCOMPARE(int(After.st_mode & 07777), Expected);
    // Writing into the old file in place would keep its former owner, which the first two rows
    // would show here.
    QCOMPARE(After.st_uid, uid_t(Writer));
    QVERIFY(IsCompleteList(TSharedFolder::Read(Name), 10, 5));
}

// A rename may reach the disk before the data of the renamed file, and a power cut could then
// leave the name on an empty or cut file. Syncing the new file first prevents that. The preloaded
// shim logs the calls, and the log is judged after each run.
void tst_uBatchSharedFolder::FilesSyncedBeforeRename()
{
    // The first run makes the password file, Settings.ini and Options.ini; the second replaces the
    // password file (unchanged settings files are left alone; their replacement is checked in
    // tst_uSaveOrder).
    TProgramFolder Program;
    QVERIFY(Program.IsValid());
    const QString Log = Program.Path(QStringLiteral("sync.log"));
    // Canonical, so that a link on the way to the temporary folder does not make the paths differ
    // from the logged ones. canonicalFilePath() ends without a slash, hence the one added.
    const QString Here = QFileInfo(Program.Path(QStringLiteral("."))).canonicalFilePath() + u'/';
    // LD_PRELOAD holds a bare name, which the loader finds through LD_LIBRARY_PATH.
    // AddressSanitizer stops a program whose first library is not its own runtime, as happens with
    // a preloaded shim, so that check is turned off; options already set are kept in front.
    const QStringList Environment{
        QStringLiteral("HOME=/tmp"), QStringLiteral("LD_PRELOAD=" VORNAK_SYNC_LOG_SHIM_NAME),
        QStringLiteral("LD_LIBRARY_PATH=" VORNAK_SYNC_LOG_SHIM_DIR),
        QStringLiteral("VORNAK_SYNC_LOG=") + Log,
        QStringLiteral("ASAN_OPTIONS=%1:verify_asan_link_order=0").arg(qEnvironmentVariable("ASAN_OPTIONS"))};
    // Indexed by Round, so it needs one entry for each pass of the loop.
    const QList<QStringList> Saved{
        {QStringLiteral("out.txt"), QStringLiteral("Settings.ini"), QStringLiteral("Options.ini")},
        {QStringLiteral("out.txt")}};
    for (int Round = 0; Round < 2; ++Round) {
        // Otherwise calls logged in the first round could satisfy the second. In the first round
        // there is nothing to remove, and the result is ignored.
        QFile::remove(Log);
        const QStringList Arguments{QStringLiteral("--file"), QStringLiteral("out.txt"), QStringLiteral("--length"),
                                    QString::number(12 + Round)};
        const TRunResult Run = Program.Run(Arguments, Environment);
        QVERIFY(!Run.Crashed);
        QCOMPARE(Run.ExitCode, 0);
        const QList<TSyncCall> Calls = ReadSyncLog(Log);
        QVERIFY2(!Calls.isEmpty(), "No call was logged: the sync shim was not loaded");
        for (const QString& Name : Saved[Round]) {
            // The arguments name out.txt without a folder, so this holds only if the run's current
            // folder is the program folder.
            const QString Fault = SyncOrderFault(Calls, Here + Name);
            QVERIFY2(Fault.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(Round).arg(Fault)));
        }
    }
}

// Makes a main() with a QCoreApplication, which needs no display. The .moc is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_uBatchSharedFolder)
#include "tst_uBatchSharedFolder.moc"
