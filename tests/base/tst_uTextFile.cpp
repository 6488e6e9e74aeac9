// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConfig.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"
#ifdef Q_OS_UNIX
#include "support/FileReceivers.h"
#include "support/SharedFolderFiles.h"
#endif

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#endif

namespace {
#ifdef Q_OS_UNIX
QByteArray Native(const QString& Name)
{
    return QFile::encodeName(Name);
}

struct stat StatusOf(const QString& Name, bool FollowLinks = true)
{
    struct stat Status = {};
    if ((FollowLinks ? stat(Native(Name).constData(), &Status) : lstat(Native(Name).constData(), &Status)) != 0)
        Status.st_mode = 0;
    return Status;
}

mode_t ModeOf(const QString& Name)
{
    return StatusOf(Name).st_mode & 07777;
}

class TUmask
{
public:
    explicit TUmask(mode_t Mask) : FSaved(umask(Mask)) {}
    ~TUmask() { umask(FSaved); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

private:
    mode_t FSaved;
};

// -1 stands for the writer, this process.
uid_t UserOf(int Uid)
{
    return Uid < 0 ? geteuid() : uid_t(Uid);
}
#endif
} // namespace

class tst_uTextFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void DecodeText_data();
    void DecodeText();
    void EncodeLines();
    void WriteKeepsOldFileWhenFolderIsGone();
    void ReadRefusesWhatIsNoRegularFile_data();
    void ReadRefusesWhatIsNoRegularFile();
    void WriteKeepsOldFileWhenDiskIsFull();
    void WriteIntoDeviceNode_data();
    void WriteIntoDeviceNode();
    void WriteIntoPipeAndSocket_data();
    void WriteIntoPipeAndSocket();
    void WriteThroughOwnDescriptor_data();
    void WriteThroughOwnDescriptor();
    void WriteFollowsLinks_data();
    void WriteFollowsLinks();
    void WriteRefusesLinkLoop();
    void NewFileIsPrivate_data();
    void NewFileIsPrivate();
    void ReplacedFileKeepsModeAndOwner();
    void WriteInSharedFolder_data();
    void WriteInSharedFolder();
    void WriteNamesRefusedLinkOfChain();
    void WriteInSharedFolderWhileSwapped();
    void FormatMessage_data();
    void FormatMessage();
    void CommandLineHelpHasFourLines();
};

void tst_uTextFile::DecodeText_data()
{
    QTest::addColumn<QByteArray>("Bytes");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("plain utf-8") << QByteArray("ab\xc3\xa4") << QStringLiteral("ab\u00e4");
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("x");
    QTest::newRow("utf-16 le") << QByteArray("\xff\xfex\0y\0", 6) << QStringLiteral("xy");
    QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0x\0y", 6) << QStringLiteral("xy");
    QTest::newRow("windows-1252") << QByteArray("\x80 \xe4 \x9f") << QStringLiteral("\u20ac \u00e4 \u0178");
    QTest::newRow("lone bom") << QByteArray("\xef\xbb\xbf") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    // One stray legacy byte costs only itself: the UTF-8 around it stays UTF-8.
    QTest::newRow("mixed") << QByteArray("\xe2\x82\xac\xc3\xa9 W\xf6rter")
                           << QStringLiteral("\u20ac\u00e9 W\u00f6rter");
    QTest::newRow("stray byte after a utf-8 bom")
        << QByteArray("\xef\xbb\xbf\xe2\x82\xac\xf6") << QStringLiteral("\u20ac\u00f6");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x94\x91") << QStringLiteral("\U0001F511");
    QTest::newRow("lowest of each length")
        << QByteArray("\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80") << QStringLiteral("\u0080\u0800\U00010000");
    QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf") << QStringLiteral("\U0010FFFF");
    QTest::newRow("around the surrogates") << QByteArray("\xed\x9f\xbf\xee\x80\x80") << QStringLiteral("\ud7ff\ue000");
    // Not UTF-8: every byte of these reads as its Windows-1252 character.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\u00ed\u00a0\u20ac");
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\u00f4\u0090\u20ac\u20ac");
    QTest::newRow("truncated at the end") << QByteArray("a\xe2\x82") << QStringLiteral("a\u00e2\u201a");
    QTest::newRow("truncated before a letter") << QByteArray("\xf0\x9f\x94x") << QStringLiteral("\u00f0\u0178\u201dx");
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf\xc1\xbf") << QStringLiteral("\u00c0\u00af\u00c1\u00bf");
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x9f\xbf") << QStringLiteral("\u00e0\u0178\u00bf");
    QTest::newRow("overlong four bytes") << QByteArray("\xf0\x8f\xbf\xbf")
                                         << QStringLiteral("\u00f0\u008f\u00bf\u00bf");
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf") << QStringLiteral("\u20ac\u00bf");
}

void tst_uTextFile::DecodeText()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Expected);
    QCOMPARE(::DecodeText(Bytes), Expected);
}

void tst_uTextFile::EncodeLines()
{
    QCOMPARE(::EncodeLines({}), QByteArray());
    QCOMPARE(::EncodeLines({QStringLiteral("a\u00e4"), QString()}), QByteArray("a\xc3\xa4\r\n\r\n"));
}

void tst_uTextFile::WriteKeepsOldFileWhenFolderIsGone()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    QString Error;
    QVERIFY(!SaveLinesToFile({QStringLiteral("x")}, Dir.filePath(QStringLiteral("missing/list.txt")), &Error));
    QVERIFY(!Error.isEmpty());
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Name, Bytes));
    QCOMPARE(Bytes, QByteArray("old\r\n"));
}

void tst_uTextFile::ReadRefusesWhatIsNoRegularFile_data()
{
    // A reader of the pipe would wait for a writer forever, one of /dev/zero would fill memory.
    QTest::addColumn<QString>("Kind");
#ifdef Q_OS_UNIX
    QTest::newRow("named pipe") << "pipe";
    QTest::newRow("link to /dev/zero") << "device";
#endif
    QTest::newRow("folder") << "folder";
}

void tst_uTextFile::ReadRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, Kind);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Main.de.po"));
    const QByteArray Encoded = QFile::encodeName(Name);
#ifdef Q_OS_UNIX
    if (Kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(Encoded.constData(), 0666), 0);
    else if (Kind == QLatin1String("device"))
        QCOMPARE(symlink("/dev/zero", Encoded.constData()), 0);
    else
#endif
        QVERIFY(QDir().mkdir(Name));
    QByteArray Bytes("left over");
    QString Error;
    QVERIFY(!ReadFileBytes(Name, Bytes, &Error));
    QCOMPARE(Error, QStringLiteral("Not a regular file"));
    QString Text;
    QVERIFY(!ReadTextFile(Name, Text));
}

void tst_uTextFile::WriteKeepsOldFileWhenDiskIsFull()
{
#ifdef Q_OS_UNIX
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    // A full disk, also for root: no file of this process may grow beyond 4 bytes meanwhile.
    rlimit Saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    rlimit Small = Saved;
    Small.rlim_cur = 4;
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &Small), 0);
    QString Error;
    const bool Written = SaveLinesToFile({QStringLiteral("new"), QStringLiteral("list")}, Name, &Error);
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);
    QVERIFY(!Written);
    QCOMPARE(Error, Name + QStringLiteral(": File too large"));
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Name, Bytes));
    QCOMPARE(Bytes, QByteArray("old\r\n"));
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("list.txt")});
#else
    QSKIP("The full disk is simulated with a file size limit");
#endif
}

void tst_uTextFile::WriteIntoDeviceNode_data()
{
    QTest::addColumn<unsigned>("Minor");
    QTest::addColumn<QString>("Error");
    // The memory devices /dev/null and /dev/full, made anew in the test's folder.
    QTest::newRow("null") << 3u << QString();
    QTest::newRow("full") << 7u << QStringLiteral("No space left on device");
}

void tst_uTextFile::WriteIntoDeviceNode()
{
#ifdef Q_OS_UNIX
    QFETCH(unsigned, Minor);
    QFETCH(QString, Error);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("device"));
    if (mknod(Native(Name).constData(), S_IFCHR | 0666, makedev(1, Minor)) != 0)
        QSKIP("Making a device node needs root");
    QString Message;
    QCOMPARE(WriteFileBytes(Name, "secret\r\n", &Message), Error.isEmpty());
    if (!Error.isEmpty())
        QCOMPARE(Message, Name + QStringLiteral(": ") + Error);
    const struct stat Status = StatusOf(Name, false);
    QVERIFY(S_ISCHR(Status.st_mode));
    QCOMPARE(Status.st_rdev, makedev(1, Minor));
    QCOMPARE(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("device")});
#else
    QSKIP("Device nodes are made with mknod");
#endif
}

void tst_uTextFile::WriteIntoPipeAndSocket_data()
{
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<bool>("ThroughLink");
    QTest::newRow("named pipe") << "pipe" << false;
    QTest::newRow("link to a named pipe") << "pipe" << true;
    QTest::newRow("listening socket") << "socket" << false;
}

void tst_uTextFile::WriteIntoPipeAndSocket()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, Kind);
    QFETCH(bool, ThroughLink);
    QTemporaryDir Dir;
    const QString Node = Dir.filePath(QStringLiteral("node"));
    std::unique_ptr<TPipeReceiver> Pipe;
    std::unique_ptr<TSocketReceiver> Socket;
    if (Kind == QLatin1String("pipe")) {
        QCOMPARE(mkfifo(Native(Node).constData(), 0600), 0);
        Pipe = std::make_unique<TPipeReceiver>(Node);
    } else {
        Socket = std::make_unique<TSocketReceiver>(Node);
    }
    const QString Name = ThroughLink ? Dir.filePath(QStringLiteral("link")) : Node;
    if (ThroughLink)
        QCOMPARE(symlink("node", Native(Name).constData()), 0);
    const QByteArray Content = QByteArray(200000, 'x') + "\r\n";
    QString Error;
    QVERIFY2(WriteFileBytes(Name, Content, &Error), qPrintable(Error));
    QCOMPARE(Pipe ? Pipe->Received() : Socket->Received(), Content);
    const mode_t Type = StatusOf(Node, false).st_mode & S_IFMT;
    QCOMPARE(Type, mode_t(Kind == QLatin1String("pipe") ? S_IFIFO : S_IFSOCK));
    if (ThroughLink)
        QCOMPARE(QFile::symLinkTarget(Name), Node);
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList());
#else
    QSKIP("Named pipes and sockets in the file system are POSIX");
#endif
}

void tst_uTextFile::WriteThroughOwnDescriptor_data()
{
    // %1 is the descriptor, %2 the process id; the link stands for /dev/stdout.
    QTest::addColumn<QString>("Pattern");
    QTest::newRow("/dev/fd") << "/dev/fd/%1";
    QTest::newRow("/proc/self/fd") << "/proc/self/fd/%1";
    QTest::newRow("/proc/PID/fd") << "/proc/%2/fd/%1";
    QTest::newRow("link to /proc/self/fd") << "link";
}

void tst_uTextFile::WriteThroughOwnDescriptor()
{
#ifdef Q_OS_UNIX
    // A log opened for appending, as "vornak --file /dev/stdout >> log" would hand it over:
    // the passwords are appended through the descriptor, the log is neither replaced nor cut.
    QFETCH(QString, Pattern);
    QTemporaryDir Dir;
    const QString Log = Dir.filePath(QStringLiteral("log"));
    QVERIFY(SaveLinesToFile({QStringLiteral("earlier")}, Log));
    const ino_t Inode = StatusOf(Log).st_ino;
    const int Descriptor = open(Native(Log).constData(), O_WRONLY | O_APPEND);
    QVERIFY(Descriptor >= 0);
    QString Name = QString(Pattern)
                       .replace(QStringLiteral("%1"), QString::number(Descriptor))
                       .replace(QStringLiteral("%2"), QString::number(getpid()));
    if (Pattern == QLatin1String("link")) {
        Name = Dir.filePath(QStringLiteral("stdout"));
        QCOMPARE(
            symlink(Native(QStringLiteral("/proc/self/fd/%1").arg(Descriptor)).constData(), Native(Name).constData()),
            0);
    }
    QString Error;
    const bool Written = WriteFileBytes(Name, "new\r\n", &Error);
    close(Descriptor);
    QVERIFY2(Written, qPrintable(Error));
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Log, Bytes));
    QCOMPARE(Bytes, QByteArray("earlier\r\nnew\r\n"));
    QCOMPARE(StatusOf(Log).st_ino, Inode);
#else
    QSKIP("Descriptors as file names are POSIX");
#endif
}

void tst_uTextFile::WriteFollowsLinks_data()
{
    // Links from "name" on, each to the next; the last one names "target" (relative or absolute).
    QTest::addColumn<int>("Links");
    QTest::addColumn<bool>("Absolute");
    QTest::addColumn<bool>("TargetExists");
    QTest::newRow("relative link to a file") << 1 << false << true;
    QTest::newRow("absolute link to a file") << 1 << true << true;
    QTest::newRow("chain of three links") << 3 << false << true;
    QTest::newRow("dangling link") << 1 << false << false;
}

void tst_uTextFile::WriteFollowsLinks()
{
#ifdef Q_OS_UNIX
    QFETCH(int, Links);
    QFETCH(bool, Absolute);
    QFETCH(bool, TargetExists);
    const TUmask Mask(022);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
    const QString Target = Dir.filePath(QStringLiteral("sub/target"));
    if (TargetExists) {
        QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Target));
        QCOMPARE(chmod(Native(Target).constData(), 0640), 0);
    }
    QStringList Names;
    for (int I = 0; I < Links; ++I)
        Names += Dir.filePath(QStringLiteral("link%1").arg(I));
    for (int I = 0; I < Links; ++I) {
        const QString Next = I + 1 < Links ? Names[I + 1] : (Absolute ? Target : QStringLiteral("sub/target"));
        QCOMPARE(symlink(Native(Next).constData(), Native(Names[I]).constData()), 0);
    }
    QString Error;
    QVERIFY2(SaveLinesToFile({QStringLiteral("new")}, Names.first(), &Error), qPrintable(Error));
    for (const QString& Name : Names)
        QVERIFY(S_ISLNK(StatusOf(Name, false).st_mode));
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Target, Bytes));
    QCOMPARE(Bytes, QByteArray("new\r\n"));
    QCOMPARE(ModeOf(Target), mode_t(TargetExists ? 0640 : 0600));
    QCOMPARE(QDir(Dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("target")});
#else
    QSKIP("Symbolic links are made with symlink");
#endif
}

void tst_uTextFile::WriteRefusesLinkLoop()
{
#ifdef Q_OS_UNIX
    QTemporaryDir Dir;
    const QString A = Dir.filePath(QStringLiteral("a"));
    QCOMPARE(symlink("b", Native(A).constData()), 0);
    QCOMPARE(symlink("a", Native(Dir.filePath(QStringLiteral("b"))).constData()), 0);
    QString Error;
    QVERIFY(!SaveLinesToFile({QStringLiteral("x")}, A, &Error));
    QCOMPARE(Error, A + QStringLiteral(": Too many levels of symbolic links"));
    QVERIFY(S_ISLNK(StatusOf(A, false).st_mode));
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
#else
    QSKIP("Symbolic links are made with symlink");
#endif
}

void tst_uTextFile::NewFileIsPrivate_data()
{
    QTest::addColumn<unsigned>("Umask");
    QTest::newRow("umask 022") << 022u;
    QTest::newRow("umask 000") << 0u;
    QTest::newRow("umask 277") << 0277u;
}

void tst_uTextFile::NewFileIsPrivate()
{
#ifdef Q_OS_UNIX
    QFETCH(unsigned, Umask);
    QTemporaryDir Dir;
    const TUmask Mask(Umask);
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    // The temporary file, looked at while the content is being written, is private already.
    QStringList Seen;
    mode_t TemporaryMode = 0;
    const auto Write = [&](QIODevice& Device, QString* Error) {
        Seen = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        TemporaryMode = Seen.size() == 1 ? ModeOf(Dir.filePath(Seen.first())) : 0;
        return WriteAll(Device, "secret\r\n", Error);
    };
    QString Error;
    QVERIFY2(WriteFileStream(Name, Write, &Error), qPrintable(Error));
    QCOMPARE(Seen.size(), 1);
    QVERIFY(Seen.first().startsWith(QStringLiteral("list.txt.")));
    QCOMPARE(TemporaryMode, mode_t(0600));
    QCOMPARE(ModeOf(Name), mode_t(0600));
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.txt")});
#else
    QSKIP("File modes are POSIX");
#endif
}

void tst_uTextFile::ReplacedFileKeepsModeAndOwner()
{
#ifdef Q_OS_UNIX
    const TUmask Mask(022);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    QCOMPARE(chmod(Native(Name).constData(), 0664), 0);
    // Root can give the file to another user, whose file it must stay.
    const bool AsRoot = geteuid() == 0;
    if (AsRoot)
        QCOMPARE(chown(Native(Name).constData(), 65534, 65534), 0);
    const struct stat Before = StatusOf(Name);
    QString Error;
    QVERIFY2(SaveLinesToFile({QStringLiteral("new")}, Name, &Error), qPrintable(Error));
    const struct stat After = StatusOf(Name);
    QVERIFY(After.st_ino != Before.st_ino);
    QCOMPARE(After.st_mode, Before.st_mode);
    QCOMPARE(After.st_uid, Before.st_uid);
    QCOMPARE(After.st_gid, Before.st_gid);
    if (!AsRoot)
        qInfo("Not root: the owner kept is the writer itself");
#else
    QSKIP("File modes and owners are POSIX");
#endif
}

void tst_uTextFile::WriteInSharedFolder_data()
{
    // The entry "x" planted in a folder of FolderOwner with FolderMode by Owner (-1: the writer).
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<int>("Owner");
    QTest::addColumn<int>("FolderOwner");
    QTest::addColumn<int>("FolderMode");
    QTest::addColumn<bool>("Refused");
#ifdef Q_OS_UNIX
    const int Stranger = int(TSharedFolder::Stranger);
    QTest::newRow("stranger's link to a file") << "link" << Stranger << -1 << 01777 << true;
    QTest::newRow("stranger's dangling link") << "dangling" << Stranger << -1 << 01777 << true;
    QTest::newRow("stranger's named pipe") << "fifo" << Stranger << -1 << 01777 << true;
    QTest::newRow("stranger's socket") << "socket" << Stranger << -1 << 01777 << true;
    QTest::newRow("stranger's file") << "file" << Stranger << -1 << 01777 << true;
    QTest::newRow("stranger's link, sticky group folder") << "link" << Stranger << -1 << 01770 << true;
    QTest::newRow("own link to a file") << "link" << -1 << -1 << 01777 << false;
    QTest::newRow("own dangling link") << "dangling" << -1 << -1 << 01777 << false;
    QTest::newRow("own named pipe") << "fifo" << -1 << -1 << 01777 << false;
    QTest::newRow("own file") << "file" << -1 << -1 << 01777 << false;
    QTest::newRow("folder owner's link") << "link" << 65532 << 65532 << 01777 << false;
    QTest::newRow("folder owner's file") << "file" << 65532 << 65532 << 01777 << false;
    // Outside sticky folders whoever may write the folder is trusted with it.
    QTest::newRow("stranger's link, folder not sticky") << "link" << Stranger << -1 << 0777 << false;
    QTest::newRow("stranger's file, folder not sticky") << "file" << Stranger << -1 << 0777 << false;
#endif
}

void tst_uTextFile::WriteInSharedFolder()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, Kind);
    QFETCH(int, Owner);
    QFETCH(int, FolderOwner);
    QFETCH(int, FolderMode);
    QFETCH(bool, Refused);
    if (geteuid() != 0 && (Owner >= 0 || FolderOwner >= 0))
        QSKIP("Planting another user's entry needs root");
    TSharedFolder Folder(geteuid(), UserOf(FolderOwner), mode_t(FolderMode));
    QVERIFY(Folder.IsValid());
    QVERIFY(Folder.Plant(Kind, UserOf(Owner)));
    const struct stat Planted = TSharedFolder::EntryStatus(Folder.Entry());
    QString Error;
    const bool Written = WriteFileBytes(Folder.Entry(), "new\r\n", &Error);
    QCOMPARE(Written, !Refused);
    if (Refused) {
        const QString Reason = Kind == QLatin1String("link") || Kind == QLatin1String("dangling")
                                   ? QStringLiteral("a symbolic link of another user in a shared folder, not followed")
                                   : QStringLiteral("belongs to another user in a shared folder, not written");
        QCOMPARE(Error, Folder.Entry() + QStringLiteral(": ") + Reason);
        const struct stat After = TSharedFolder::EntryStatus(Folder.Entry());
        QCOMPARE(After.st_ino, Planted.st_ino);
        QCOMPARE(After.st_mode, Planted.st_mode);
        if (Kind == QLatin1String("file"))
            QCOMPARE(TSharedFolder::Read(Folder.Entry()), TSharedFolder::PlantedContent);
        if (Kind == QLatin1String("fifo"))
            QCOMPARE(Folder.PipeReceived(), QByteArray());
        QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
        QVERIFY(!QFile::exists(Folder.Missing()));
    } else {
        QVERIFY2(Written, qPrintable(Error));
        const QString Receiver = Kind == QLatin1String("link")       ? Folder.Victim()
                                 : Kind == QLatin1String("dangling") ? Folder.Missing()
                                                                     : Folder.Entry();
        QCOMPARE(Kind == QLatin1String("fifo") ? Folder.PipeReceived() : TSharedFolder::Read(Receiver),
                 QByteArray("new\r\n"));
        QCOMPARE(TSharedFolder::EntryStatus(Folder.Entry()).st_mode & S_IFMT, Planted.st_mode & S_IFMT);
    }
    // No temporary file is left behind, whatever happened.
    QCOMPARE(QDir(Folder.Shared()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("x")});
#else
    QSKIP("Sticky folders and owners are POSIX");
#endif
}

void tst_uTextFile::WriteNamesRefusedLinkOfChain()
{
#ifdef Q_OS_UNIX
    // The writer's own link leads into the shared folder, onto a stranger's link: that one is named.
    if (geteuid() != 0)
        QSKIP("Planting another user's entry needs root");
    TSharedFolder Folder(geteuid(), geteuid(), 01777);
    QVERIFY(Folder.IsValid());
    QVERIFY(Folder.Plant(QStringLiteral("link"), TSharedFolder::Stranger));
    const QString Own = Folder.Private(QStringLiteral("own"));
    QCOMPARE(symlink(Native(Folder.Entry()).constData(), Native(Own).constData()), 0);
    QString Error;
    QVERIFY(!WriteFileBytes(Own, "new\r\n", &Error));
    QCOMPARE(Error, Own + QStringLiteral(": ") + Folder.Entry() +
                        QStringLiteral(": a symbolic link of another user in a shared folder, not followed"));
    QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
#else
    QSKIP("Symbolic links are made with symlink");
#endif
}

void tst_uTextFile::WriteInSharedFolderWhileSwapped()
{
#ifdef Q_OS_UNIX
    // A stranger's link to the victim and a file of the writer take turns at the name, swapped in
    // by rename as fast as can be, while the writer saves there again and again: whatever it
    // looked at, the victim is never reached through the link.
    if (geteuid() != 0)
        QSKIP("Planting another user's link needs root");
    TSharedFolder Folder(geteuid(), geteuid(), 01777);
    QVERIFY(Folder.IsValid());
    int Outcomes[2] = {0, 0};
    int Swaps = 0;
    {
        const TEntrySwapper Swapper(Folder);
        // At least 200 saves, and on until the writer has met both the link and its own file.
        for (int I = 0; I < 20000 && (I < 200 || Outcomes[0] == 0 || Outcomes[1] == 0); ++I)
            ++Outcomes[WriteFileBytes(Folder.Entry(), "new\r\n") ? 1 : 0];
        Swaps = Swapper.Swaps();
    }
    qInfo("%d saves refused, %d done, %d swaps", Outcomes[0], Outcomes[1], Swaps);
    QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
    QVERIFY(Outcomes[0] > 0 && Outcomes[1] > 0);
#else
    QSKIP("Symbolic links are made with symlink");
#endif
}

void tst_uTextFile::FormatMessage_data()
{
    QTest::addColumn<QString>("Pattern");
    QTest::addColumn<QStringList>("Arguments");
    QTest::addColumn<QString>("Expected");
    QTest::newRow("one") << "Open %s now" << QStringList{"x"} << "Open x now";
    QTest::newRow("argument with %s is not expanded again") << "%s and %s" << QStringList{"%s", "b"} << "%s and b";
    QTest::newRow("missing argument") << "%s-%s" << QStringList{"a"} << "a-";
    QTest::newRow("other percent signs stay") << "100% %d" << QStringList{} << "100% %d";
}

void tst_uTextFile::FormatMessage()
{
    QFETCH(QString, Pattern);
    QFETCH(QStringList, Arguments);
    QFETCH(QString, Expected);
    QCOMPARE(::FormatMessage(Pattern, Arguments), Expected);
}

void tst_uTextFile::CommandLineHelpHasFourLines()
{
    const QStringList Lines = CommandLineHelp().split(QStringLiteral("\r\n"));
    QCOMPARE(Lines.size(), 4);
    QCOMPARE(Lines[0], QStringLiteral("Command line parameters:"));
    QVERIFY(Lines[1].isEmpty());
    QVERIFY(Lines[2].startsWith(QStringLiteral("--file <filename> - ")));
    QVERIFY(Lines[3].startsWith(QStringLiteral("--clipboard - ")));
}

QTEST_GUILESS_MAIN(tst_uTextFile)
#include "tst_uTextFile.moc"
