// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uConfig.h"
#include "base/uFormat.h"
#include "base/uTextFile.h"
#include "support/SelfAsChild.h"
#include "support/TestFiles.h"
#ifdef Q_OS_UNIX
#include "support/FileReceivers.h"
#include "support/SharedFolderFiles.h"
#endif

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#endif

namespace {
#ifdef Q_OS_UNIX
// The system calls below take the name as bytes in the file system's encoding. They use
// constData() of the returned temporary, which is valid until the end of the full expression, so
// the pointer may be passed to a call but must not be kept.
QByteArray Native(const QString& Name)
{
    return QFile::encodeName(Name);
}

// Tells a missing entry by st_mode 0, which no real file has because its type bits are set. With
// FollowLinks false the entry itself is looked at, so a dangling link still has a mode; followed,
// it counts as missing.
struct stat StatusOf(const QString& Name, bool FollowLinks = true)
{
    struct stat Status = {};
    if ((FollowLinks ? stat(Native(Name).constData(), &Status) : lstat(Native(Name).constData(), &Status)) != 0)
        Status.st_mode = 0;
    return Status;
}

// The mask 07777 keeps the set-ID and sticky bits besides the nine permission bits, so a mode such
// as 02640 compares whole. A missing file gives 0.
mode_t ModeOf(const QString& Name)
{
    return StatusOf(Name).st_mode & 07777;
}

// Sets the umask for a scope. The umask belongs to the whole process and child processes inherit
// it, so it has to be put back even when a failing QVERIFY returns early from the test; the
// destructor does that.
class TUmask
{
public:
    // umask() sets the new mask and returns the former one, so one call both changes and saves it.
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
    // Rows are filled in with plain numbers before the test runs, so -1 is turned into the
    // effective user only here; 0 stays root.
    return Uid < 0 ? geteuid() : uid_t(Uid);
}

// The writer fault shim (WriterFaultShim.cpp) is preloaded into this test by ctest.
bool FaultShimLoaded()
{
    // A preloaded library takes part in the global symbol search that RTLD_DEFAULT starts, so its
    // marker symbol is found without naming the library. Without the preload the lookup gives
    // null.
    return dlsym(RTLD_DEFAULT, "VornakWriterFaultShim") != nullptr;
}

// This has to be a macro: QSKIP returns from the function it stands in, and in a helper function
// that would end the helper while the test went on. The do-while makes it one statement, so it can
// follow an if without braces.
#define SKIP_UNLESS_FAULT_SHIM()                                                                                       \
    do {                                                                                                               \
        if (!FaultShimLoaded())                                                                                        \
            QSKIP("The writer fault shim is not preloaded (ctest preloads it)");                                       \
    } while (false)

// While it lives, the writer finds no unnamed files (O_TMPFILE), as on a file system without them.
class TWithoutUnnamedFiles
{
public:
    // With Active false the object does nothing, so a test can declare it for all its rows and let
    // the row decide. The variable is set in this process's environment, which a child started
    // meanwhile inherits; the killed-save test depends on that.
    explicit TWithoutUnnamedFiles(bool Active = true) : FActive(Active)
    {
        if (FActive)
            qputenv("VORNAK_FAULT_NO_TMPFILE", "1");
    }
    ~TWithoutUnnamedFiles()
    {
        if (FActive)
            qunsetenv("VORNAK_FAULT_NO_TMPFILE");
    }
    TWithoutUnnamedFiles(const TWithoutUnnamedFiles&) = delete;
    TWithoutUnnamedFiles& operator=(const TWithoutUnnamedFiles&) = delete;

private:
    bool FActive;
};

// Every entry of the folder, hidden ones and special files included.
QStringList EntriesOf(const QString& Folder)
{
    // QDir::System is what brings in pipes, sockets, devices and links that lead nowhere. Without
    // "." and ".." an empty folder gives an empty list, which the tests compare with directly.
    return QDir(Folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool IsTemporaryName(const QString& Entry, const QString& Name)
{
    // The part before the suffix is captured and compared as a whole, so the temporary of another
    // file does not count. "list.txt.vornak-Ab3dE9" gives "list.txt"; with a seventh letter at the
    // end the pattern does not match at all.
    static const QRegularExpression Pattern(QStringLiteral("^(.*)\\.vornak-[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch Match = Pattern.match(Entry);
    return Match.hasMatch() && Match.captured(1) == Name;
}
#endif
} // namespace

// Tests of reading, decoding and writing files. Qt Test runs a slot once for each row of the slot
// with the same name and "_data". Tests that need POSIX calls skip themselves on other systems.
// Several of them change state of the whole process, such as the umask, a size limit or the
// environment, and must restore it before they return, or the tests after them would run under it.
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
    void ReplacedFileBecomesWriters_data();
    void ReplacedFileBecomesWriters();
    void StaleTemporaryRemoved_data();
    void StaleTemporaryRemoved();
    void KilledSaveLeavesNoTemporary_data();
    void KilledSaveLeavesNoTemporary();
    void PlantedTemporaryNameNotWritten();
    void ReadWhileSwapped();
    void WriteInSharedFolder_data();
    void WriteInSharedFolder();
    void WriteNamesRefusedLinkOfChain();
    void WriteInSharedFolderWhileSwapped_data();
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
    // The byte order mark names the encoding and is not part of the text, so one character remains
    // of four bytes.
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("x");
    // The length is given because the text has zero bytes in it: without it the array would end
    // before the first one, after three bytes instead of six.
    QTest::newRow("utf-16 le") << QByteArray("\xff\xfex\0y\0", 6) << QStringLiteral("xy");
    QTest::newRow("utf-16 be") << QByteArray("\xfe\xff\0x\0y", 6) << QStringLiteral("xy");
    // A byte from 0x80 to 0x9f shows Windows-1252 apart from Latin-1: 0x80 is the euro sign and
    // 0x9f is U+0178, where Latin-1 has control characters.
    QTest::newRow("windows-1252") << QByteArray("\x80 \xe4 \x9f") << QStringLiteral("\u20ac \u00e4 \u0178");
    QTest::newRow("lone bom") << QByteArray("\xef\xbb\xbf") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    // One stray legacy byte costs only itself: the UTF-8 around it stays UTF-8.
    QTest::newRow("mixed") << QByteArray("\xe2\x82\xac\xc3\xa9 W\xf6rter")
                           << QStringLiteral("\u20ac\u00e9 W\u00f6rter");
    QTest::newRow("stray byte after a utf-8 bom")
        << QByteArray("\xef\xbb\xbf\xe2\x82\xac\xf6") << QStringLiteral("\u20ac\u00f6");
    // U+1F511 lies above U+FFFF, so its four bytes become two UTF-16 units in the QString.
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x94\x91") << QStringLiteral("\U0001F511");
    // C2 80 is U+0080, E0 A0 80 is U+0800 and F0 90 80 80 is U+10000: the first code points that
    // need two, three and four bytes. A check against overlong forms that is off by one would
    // refuse them.
    QTest::newRow("lowest of each length")
        << QByteArray("\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80") << QStringLiteral("\u0080\u0800\U00010000");
    QTest::newRow("highest code point") << QByteArray("\xf4\x8f\xbf\xbf") << QStringLiteral("\U0010FFFF");
    // U+D7FF and U+E000 are the valid neighbours of the surrogate range. ED A0 80, a row further
    // down, would be U+D800, the first code point inside it.
    QTest::newRow("around the surrogates") << QByteArray("\xed\x9f\xbf\xee\x80\x80") << QStringLiteral("\ud7ff\ue000");
    // Not UTF-8: every byte of these reads as its Windows-1252 character.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\u00ed\u00a0\u20ac");
    // F4 90 80 80 would be U+110000, one past the highest code point. Windows-1252 assigns no
    // character to 0x90, and such a byte is expected back as the control character of the same
    // number, U+0090.
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\u00f4\u0090\u20ac\u20ac");
    QTest::newRow("truncated at the end") << QByteArray("a\xe2\x82") << QStringLiteral("a\u00e2\u201a");
    // The letter that cuts the sequence short must not be swallowed with it: F0, 9F and 94 are
    // read singly and x stays x.
    QTest::newRow("truncated before a letter") << QByteArray("\xf0\x9f\x94x") << QStringLiteral("\u00f0\u0178\u201dx");
    // C0 AF would spell the slash, 0x2F, and C1 BF would spell 0x7F, both in two bytes though one
    // is enough. UTF-8 allows just the shortest form, so all four bytes are read singly.
    QTest::newRow("overlong two bytes") << QByteArray("\xc0\xaf\xc1\xbf") << QStringLiteral("\u00c0\u00af\u00c1\u00bf");
    // E0 9F BF would be U+07FF, which fits in two bytes. The next row does the same one length up:
    // F0 8F BF BF would be U+FFFF, which fits in three.
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x9f\xbf") << QStringLiteral("\u00e0\u0178\u00bf");
    QTest::newRow("overlong four bytes") << QByteArray("\xf0\x8f\xbf\xbf")
                                         << QStringLiteral("\u00f0\u008f\u00bf\u00bf");
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf") << QStringLiteral("\u20ac\u00bf");
}

void tst_uTextFile::DecodeText()
{
    QFETCH(QByteArray, Bytes);
    QFETCH(QString, Expected);
    // The leading :: picks the free function; inside the class the plain name would find this test
    // slot instead. The other slots named after the function they test need it too.
    QCOMPARE(::DecodeText(Bytes), Expected);
}

void tst_uTextFile::EncodeLines()
{
    QCOMPARE(::EncodeLines({}), QByteArray());
    // Every line gets its own line end, the last one included, so an empty line is a bare "\r\n"
    // and two lines give two line ends. An empty list, above, gives no bytes at all.
    QCOMPARE(::EncodeLines({QStringLiteral("a\u00e4"), QString()}), QByteArray("a\xc3\xa4\r\n\r\n"));
}

void tst_uTextFile::WriteKeepsOldFileWhenFolderIsGone()
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    QString Error;
    // The folder "missing" is not there, so the save has nowhere to put a file: it has to report
    // an error, and the list saved before in the folder above must stay as it was.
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
    // The chain ends in an else just before the #endif, so the QVERIFY after it is the last branch
    // here and a plain statement on other systems, where the folder is the one row.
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
    // The read error is the bare reason. The write tests expect the file's name and a colon before
    // theirs.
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
    // The new list is "new\r\nlist\r\n", 11 bytes, so the save fails after it has begun and not at
    // the open. Only the soft limit is lowered: it may be raised again up to the hard one without
    // special rights.
    Small.rlim_cur = 4;
    // Growing a file past the limit raises SIGXFSZ, whose default action ends the process.
    // Ignored, it lets the write fail with EFBIG instead, which is the "File too large" expected
    // below.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &Small), 0);
    QString Error;
    const bool Written = SaveLinesToFile({QStringLiteral("new"), QStringLiteral("list")}, Name, &Error);
    // Limit and handler are put back before the first check on the result, because a failing check
    // returns from the function and would leave the 4 byte limit to the tests that follow.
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
    // Major number 1 with the row's minor number gives the memory device. Only the permission to
    // make the node decides whether the test can run, so the failure itself is taken as the reason
    // to skip.
    if (mknod(Native(Name).constData(), S_IFCHR | 0666, makedev(1, Minor)) != 0)
        QSKIP("Making a device node needs root");
    QString Message;
    // An empty Error in the row means success is expected. The row "null" must return true, the
    // row "full" false together with the system's text.
    QCOMPARE(WriteFileBytes(Name, "secret\r\n", &Message), Error.isEmpty());
    if (!Error.isEmpty())
        QCOMPARE(Message, Name + QStringLiteral(": ") + Error);
    // The content must go into the device. A save that put a new file in the node's place would
    // also report success, but would leave a regular file here, so type and device number are
    // compared on the entry itself.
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
        // The receiver is set up before the write, since a pipe or socket needs somebody at the
        // other end to take the bytes.
        Pipe = std::make_unique<TPipeReceiver>(Node);
    } else {
        Socket = std::make_unique<TSocketReceiver>(Node);
    }
    const QString Name = ThroughLink ? Dir.filePath(QStringLiteral("link")) : Node;
    // The link's target is relative and is resolved from the link's own folder, not from the
    // working directory of the test.
    if (ThroughLink)
        QCOMPARE(symlink("node", Native(Name).constData()), 0);
    // These 200002 bytes are more than the 65536 a Linux pipe holds by default. The writer has to
    // go on after the pipe was full and the receiver emptied it, so a write that handles just the
    // first portion fails the comparison.
    const QByteArray Content = QByteArray(200000, 'x') + "\r\n";
    QString Error;
    QVERIFY2(WriteFileBytes(Name, Content, &Error), qPrintable(Error));
    QCOMPARE(Pipe ? Pipe->Received() : Socket->Received(), Content);
    const mode_t Type = StatusOf(Node, false).st_mode & S_IFMT;
    QCOMPARE(Type, mode_t(Kind == QLatin1String("pipe") ? S_IFIFO : S_IFSOCK));
    if (ThroughLink)
        QCOMPARE(QFile::symLinkTarget(Name), Node);
    // Without QDir::System pipes and sockets are not listed, and links are left out by NoSymLinks.
    // What could still appear is a regular file, such as a temporary left behind, so the list must
    // be empty.
    QCOMPARE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList());
#else
    QSKIP("Named pipes and sockets in the file system are POSIX");
#endif
}

void tst_uTextFile::WriteThroughOwnDescriptor_data()
{
    // %1 is the descriptor, %2 the process id; the link stands for /dev/stdout. Opener: who opened
    // the descriptor: the caller, who handed it over to a child that writes ("caller"), the
    // writing process itself ("program"), or it is another process's number ("other").
    QTest::addColumn<QString>("Pattern");
    QTest::addColumn<QString>("Opener");
    QTest::newRow("/dev/fd") << "/dev/fd/%1"
                             << "caller";
    QTest::newRow("/proc/self/fd") << "/proc/self/fd/%1"
                                   << "caller";
    QTest::newRow("/proc/PID/fd") << "/proc/%2/fd/%1"
                                  << "caller";
    QTest::newRow("link to /proc/self/fd") << "link"
                                           << "caller";
    QTest::newRow("/dev/fd of the program's own") << "/dev/fd/%1"
                                                  << "program";
    QTest::newRow("link to /proc/self/fd of the program's own") << "link"
                                                                << "program";
    // Another process's descriptor of the same number (one it does not have) is not ours.
    QTest::newRow("/proc/OTHERPID/fd") << "/proc/%2/fd/%1"
                                       << "other";
}

void tst_uTextFile::WriteThroughOwnDescriptor()
{
#ifdef Q_OS_UNIX
    // A log opened for appending, as "vornak --file /dev/fd/7 7>> log" would hand it over: the
    // passwords are appended through the descriptor, the log is neither replaced nor cut. A
    // descriptor the program opened itself is never written through a name.
    QFETCH(QString, Pattern);
    QFETCH(QString, Opener);
    QTemporaryDir Dir;
    const QString Log = Dir.filePath(QStringLiteral("log"));
    QVERIFY(SaveLinesToFile({QStringLiteral("earlier")}, Log));
    // Appending keeps the inode while a replacement brings a new one, so the comparison at the end
    // tells the two apart even if the content came out the same.
    const ino_t Inode = StatusOf(Log).st_ino;
    const QString Link = Dir.filePath(QStringLiteral("stdout"));
    // Builds the name to write to. For the pattern "link" it makes a link to /proc/self/fd/N and
    // gives the link's name; in the other patterns %1 becomes the descriptor and %2 the process,
    // and a pattern without %2 ignores the latter.
    const auto NameOf = [&](int Descriptor, const QString& Process) {
        if (Pattern != QLatin1String("link"))
            return QString(Pattern)
                .replace(QStringLiteral("%1"), QString::number(Descriptor))
                .replace(QStringLiteral("%2"), Process);
        const QByteArray Target = Native(QStringLiteral("/proc/self/fd/%1").arg(Descriptor));
        return symlink(Target.constData(), Native(Link).constData()) == 0 ? Link : QStringLiteral("no link made");
    };
    bool Written = false;
    QString Error;
    if (Opener == QLatin1String("caller")) {
        // The shell opens descriptor 7 and becomes the child, keeping its process id ($$).
        constexpr int Handed = 7;
        QProcess Child;
        // In the script $0 is this program, $1 the log and $2 the name, in which printf puts the
        // shell's process id for %d. With id 4711, "/proc/%d/fd/7" becomes "/proc/4711/fd/7". As
        // exec keeps the id, that is the writing program's own descriptor; a name without %d
        // passes through unchanged.
        Child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("exec 7>>\"$1\"; exec \"$0\" --child replace \"$(printf \"$2\" $$)\""),
                     QCoreApplication::applicationFilePath(), Log, NameOf(Handed, QStringLiteral("%d"))});
        QVERIFY2(Child.waitForFinished(30000), "the child did not end within 30 s");
        Written = Child.exitStatus() == QProcess::NormalExit && Child.exitCode() == 0;
        Error = QString::fromUtf8(Child.readAllStandardError());
    } else {
        // O_CLOEXEC and the open within this process are what make the descriptor the program's
        // own and not one handed over by a caller.
        const int Descriptor = open(Native(Log).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(Descriptor >= 0);
        pid_t Other = -1;
        if (Opener == QLatin1String("other")) {
            // The other process has let go of the descriptor when it says so through the pipe.
            int Ready[2];
            QCOMPARE(pipe(Ready), 0);
            Other = fork();
            // fork() copies the descriptors, so the child first closes its copy and then reports.
            // It pauses afterwards because its /proc folder has to exist while the parent writes,
            // and it leaves with _exit so that it does not run the parent's cleanup a second time.
            if (Other == 0) {
                close(Descriptor);
                [[maybe_unused]] const ssize_t Told = write(Ready[1], "x", 1);
                pause();
                _exit(0);
            }
            // If the fork failed nobody would send the byte, so the read is not even tried and
            // Told is false.
            char Byte = 0;
            const bool Told = Other > 0 && read(Ready[0], &Byte, 1) == 1;
            close(Ready[0]);
            close(Ready[1]);
            QVERIFY(Told);
        }
        // For the row "other" the name carries the child's process id with this process's
        // descriptor number; otherwise it is this process's own id.
        Written = WriteFileBytes(NameOf(Descriptor, QString::number(Other > 0 ? Other : getpid())), "new\r\n", &Error);
        close(Descriptor);
        if (Other > 0) {
            // The child waits in pause() without end, so it is killed here and then collected with
            // waitpid, so that it does not remain as a zombie. This is done before the results are
            // checked.
            kill(Other, SIGKILL);
            waitpid(Other, nullptr, 0);
        }
    }
    QByteArray Bytes;
    QVERIFY(ReadFileBytes(Log, Bytes));
    QCOMPARE(StatusOf(Log).st_ino, Inode);
    if (Opener == QLatin1String("caller")) {
        QVERIFY2(Written, qPrintable(Error));
        QCOMPARE(Bytes, QByteArray("earlier\r\nnew\r\n"));
    } else {
        QVERIFY(!Written);
        QCOMPARE(Bytes, QByteArray("earlier\r\n"));
        if (Opener == QLatin1String("program"))
            QVERIFY2(Error.endsWith(QStringLiteral(": names a file the program opened itself, not written")),
                     qPrintable(Error));
    }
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
    // A fixed umask makes the modes checked at the end independent of the shell that runs the
    // tests.
    const TUmask Mask(022);
    QTemporaryDir Dir;
    QVERIFY(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
    const QString Target = Dir.filePath(QStringLiteral("sub/target"));
    if (TargetExists) {
        QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Target));
        // 0640 differs from the 0600 of a new file, so the check at the end shows whether the mode
        // of the old target was carried over.
        QCOMPARE(chmod(Native(Target).constData(), 0640), 0);
    }
    QStringList Names;
    for (int I = 0; I < Links; ++I)
        Names += Dir.filePath(QStringLiteral("link%1").arg(I));
    for (int I = 0; I < Links; ++I) {
        // With three links, link0 names link1, link1 names link2 and link2 names the target. All
        // names are collected first because each link needs the one after it. The relative target
        // "sub/target" holds from the folder of the links.
        const QString Next = I + 1 < Links ? Names[I + 1] : (Absolute ? Target : QStringLiteral("sub/target"));
        QCOMPARE(symlink(Native(Next).constData(), Native(Names[I]).constData()), 0);
    }
    QString Error;
    QVERIFY2(SaveLinesToFile({QStringLiteral("new")}, Names.first(), &Error), qPrintable(Error));
    // Saving must go through the links to the target. A save that renamed its file onto the first
    // name would turn that link into a regular file and leave the target old.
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
    // The links a and b name each other, so following them never ends at a file and the system
    // gives up with ELOOP, whose text is expected below.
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
    // Unnamed: the file system has unnamed files (O_TMPFILE), so nothing is seen while writing.
    QTest::addColumn<bool>("Unnamed");
    QTest::newRow("umask 022") << 022u << true;
    QTest::newRow("umask 000") << 0u << true;
    QTest::newRow("umask 022, named temporary") << 022u << false;
    QTest::newRow("umask 000, named temporary") << 0u << false;
    // A umask of 0277 would turn a requested 0600 into 0400. The expected mode is 0600 in all
    // rows, so it must not depend on what the umask leaves over. At the other end, a umask of 0
    // takes away no permission at all.
    QTest::newRow("umask 277, named temporary") << 0277u << false;
}

void tst_uTextFile::NewFileIsPrivate()
{
#ifdef Q_OS_UNIX
    QFETCH(unsigned, Umask);
    QFETCH(bool, Unnamed);
    if (!Unnamed)
        SKIP_UNLESS_FAULT_SHIM();
    const TWithoutUnnamedFiles Named(!Unnamed);
    QTemporaryDir Dir;
    // The umask changes after the folder is made: under 0277 the folder itself would lack write
    // permission for its owner. Being declared later, the umask is also restored before the folder
    // is removed.
    const TUmask Mask(Umask);
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    // The temporary file, looked at while the content is being written, has no name at all or is
    // private already.
    QStringList Seen;
    mode_t TemporaryMode = 0;
    // WriteFileStream calls this with the device it writes to, so the folder can be looked at in
    // the middle of a save, before the first byte of the secret goes out. A mode of 0 is noted
    // unless there is exactly one entry.
    const auto Write = [&](QIODevice& Device, QString* Error) {
        Seen = EntriesOf(Dir.path());
        TemporaryMode = Seen.size() == 1 ? ModeOf(Dir.filePath(Seen.first())) : 0;
        return WriteAll(Device, "secret\r\n", Error);
    };
    QString Error;
    QVERIFY2(WriteFileStream(Name, Write, &Error), qPrintable(Error));
    if (Unnamed) {
        QCOMPARE(Seen, QStringList());
    } else {
        QCOMPARE(Seen.size(), 1);
        QVERIFY2(IsTemporaryName(Seen.first(), QStringLiteral("list.txt")), qPrintable(Seen.first()));
        QCOMPARE(TemporaryMode, mode_t(0600));
    }
    QCOMPARE(ModeOf(Name), mode_t(0600));
    QCOMPARE(EntriesOf(Dir.path()), QStringList{QStringLiteral("list.txt")});
#else
    QSKIP("File modes are POSIX");
#endif
}

void tst_uTextFile::ReplacedFileBecomesWriters_data()
{
    // The file "list.txt" of Owner with Mode is replaced by Writer (-1: this process; 65534: an
    // unprivileged child, in a folder of its own).
    QTest::addColumn<int>("Owner");
    QTest::addColumn<int>("Writer");
    QTest::addColumn<unsigned>("Mode");
    QTest::addColumn<unsigned>("Expected");
    QTest::newRow("own file keeps its mode") << -1 << -1 << 0664u << 0664u;
    QTest::newRow("own private file") << -1 << -1 << 0600u << 0600u;
    QTest::newRow("own set-group-ID file") << -1 << -1 << 02640u << 02640u;
    QTest::newRow("root over another user's file") << 65533 << -1 << 0666u << 0600u;
    QTest::newRow("user over root's file in the user's folder") << 0 << 65534 << 0666u << 0600u;
}

void tst_uTextFile::ReplacedFileBecomesWriters()
{
#ifdef Q_OS_UNIX
    // Whom another owner let read the old file says nothing about the passwords written now.
    QFETCH(int, Owner);
    QFETCH(int, Writer);
    QFETCH(unsigned, Mode);
    QFETCH(unsigned, Expected);
    if ((Owner >= 0 || Writer >= 0) && geteuid() != 0)
        QSKIP("Files of two users need root to prepare");
    if (Writer >= 0)
        SKIP_UNLESS_UNPRIVILEGED_CHILD();
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("folder/list.txt"));
    QVERIFY(PrepareUnprivilegedFile(Name, "old\r\n"));
    // The writer's own folder, which no one else may write.
    const QByteArray Folder = Native(QFileInfo(Name).path());
    // QTemporaryDir makes a folder that its owner alone may enter. The unprivileged child has to
    // pass through it to reach the inner folder, hence 0755 on both.
    QCOMPARE(chmod(Native(Dir.path()).constData(), 0755), 0);
    QCOMPARE(chmod(Folder.constData(), 0755), 0);
    if (Writer < 0)
        QCOMPARE(chown(Folder.constData(), geteuid(), getegid()), 0);
    // With no umask in the way, 0664 can be kept whole in the first row, and a 0600 in the other
    // rows cannot be the umask's doing.
    const TUmask Mask(0);
    const uid_t Old = Owner < 0 ? geteuid() : uid_t(Owner);
    // The owner is changed before the mode, since a change of owner can clear the set-ID bits.
    QCOMPARE(chown(Native(Name).constData(), Old, Old), 0);
    QCOMPARE(chmod(Native(Name).constData(), Mode), 0);
    const struct stat Before = StatusOf(Name);
    if (Writer < 0) {
        QString Error;
        QVERIFY2(SaveLinesToFile({QStringLiteral("new")}, Name, &Error), qPrintable(Error));
    } else {
        const TChildResult Child = RunChild({QStringLiteral("replace"), Name}, EChildUser::Unprivileged);
        QVERIFY2(Child.ExitCode == 0, qPrintable(Child.Errors));
    }
    const struct stat After = StatusOf(Name);
    // A new inode shows that the file was replaced, not overwritten: whoever had the old file open
    // does not get the new content through it.
    QVERIFY(After.st_ino != Before.st_ino);
    QCOMPARE(After.st_mode & 07777, mode_t(Expected));
    const uid_t ExpectedOwner = Writer < 0 ? geteuid() : uid_t(Writer);
    QCOMPARE(After.st_uid, ExpectedOwner);
    // The group is compared just where the old file belonged to the writer; over another user's
    // file its group is not to be relied on.
    if (Owner < 0)
        QCOMPARE(After.st_gid, Before.st_gid);
    QCOMPARE(ReadTestFile(Name), QByteArray("new\r\n"));
#else
    QSKIP("File modes and owners are POSIX");
#endif
}

void tst_uTextFile::StaleTemporaryRemoved_data()
{
    // Beside "list.txt" lies an entry made as Kind says; the next save of list.txt removes it or not.
    QTest::addColumn<QString>("Entry");
    QTest::addColumn<QString>("Kind");
    QTest::addColumn<bool>("Removed");
    const QString Temporary = QStringLiteral("list.txt.vornak-Ab3dE9");
    QTest::newRow("own stale temporary") << Temporary << "file" << true;
    QTest::newRow("temporary of another file") << "other.txt.vornak-Ab3dE9"
                                               << "file" << false;
    QTest::newRow("backup of the user") << "list.txt.backup"
                                        << "file" << false;
    QTest::newRow("one letter more") << "list.txt.vornak-Ab3dE9x"
                                     << "file" << false;
    QTest::newRow("not of our letters") << "list.txt.vornak-Ab3d-9"
                                        << "file" << false;
    // These rows have a fitting name, so the name alone must not decide. A second hard link, a
    // lock, a link, a folder or another owner each keeps the entry from being removed.
    QTest::newRow("with a second name") << Temporary << "hard link" << false;
    QTest::newRow("held by a save under way") << Temporary << "locked" << false;
    QTest::newRow("a link") << Temporary << "link" << false;
    QTest::newRow("a folder") << Temporary << "folder" << false;
    QTest::newRow("another user's") << Temporary << "stranger" << false;
}

void tst_uTextFile::StaleTemporaryRemoved()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, Entry);
    QFETCH(QString, Kind);
    QFETCH(bool, Removed);
    if (Kind == QLatin1String("stranger") && geteuid() != 0)
        QSKIP("Planting another user's file needs root");
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    const QString Path = Dir.filePath(Entry);
    const QString Elsewhere = Dir.filePath(QStringLiteral("elsewhere"));
    // The list is saved first and the entry put beside it afterwards, so the one save that can
    // remove it is the save under test.
    QVERIFY(SaveLinesToFile({QStringLiteral("old")}, Name));
    int Held = -1;
    if (Kind == QLatin1String("link")) {
        QVERIFY(WriteTestFile(Elsewhere, "kept\r\n"));
        QCOMPARE(symlink("elsewhere", Native(Path).constData()), 0);
    } else if (Kind == QLatin1String("folder")) {
        QVERIFY(QDir(Dir.path()).mkdir(Entry));
    } else {
        QVERIFY(WriteTestFile(Path, "stale secrets\r\n"));
        if (Kind == QLatin1String("hard link"))
            QCOMPARE(link(Native(Path).constData(), Native(Elsewhere).constData()), 0);
        if (Kind == QLatin1String("stranger"))
            QCOMPARE(chown(Native(Path).constData(), TSharedFolder::Stranger, TSharedFolder::Stranger), 0);
        if (Kind == QLatin1String("locked")) {
            // An flock lock belongs to the open file, not to the process. A second open of the
            // same file in this process therefore meets the lock as if another program held it,
            // and no child is needed.
            Held = open(Native(Path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(Held >= 0 && flock(Held, LOCK_EX) == 0);
        }
    }
    QString Error;
    const bool Saved = SaveLinesToFile({QStringLiteral("new")}, Name, &Error);
    if (Held >= 0)
        close(Held);
    QVERIFY2(Saved, qPrintable(Error));
    // The entry itself is looked at, so a link counts as present even if its target were gone. The
    // check below makes sure that what a link or second name shares with the entry was not removed
    // either.
    QCOMPARE(StatusOf(Path, false).st_mode == 0, Removed);
    if (Kind == QLatin1String("link") || Kind == QLatin1String("hard link"))
        QVERIFY(QFile::exists(Elsewhere));
#else
    QSKIP("Stale temporaries are found by their owner and lock, which are POSIX");
#endif
}

void tst_uTextFile::KilledSaveLeavesNoTemporary_data()
{
    // A child saves "list.txt" and is killed by Signal while it writes; Unnamed as in NewFileIsPrivate.
    QTest::addColumn<int>("Signal");
    QTest::addColumn<bool>("Unnamed");
    QTest::addColumn<bool>("LeftOver");
#ifdef Q_OS_UNIX
    // The system frees an unnamed file as soon as the process holding it is gone, so even SIGKILL,
    // which no program can catch, leaves nothing.
    QTest::newRow("SIGKILL, unnamed") << int(SIGKILL) << true << false;
    QTest::newRow("SIGTERM, unnamed") << int(SIGTERM) << true << false;
    // A named temporary stays in the folder unless the program removes it, so for the signals that
    // can be caught the writer has to clean up before it dies.
    QTest::newRow("SIGINT, named") << int(SIGINT) << false << false;
    QTest::newRow("SIGTERM, named") << int(SIGTERM) << false << false;
    QTest::newRow("SIGHUP, named") << int(SIGHUP) << false << false;
    // Nothing can remove it at once: the next save of the file does.
    QTest::newRow("SIGKILL, named") << int(SIGKILL) << false << true;
#endif
}

void tst_uTextFile::KilledSaveLeavesNoTemporary()
{
#ifdef Q_OS_UNIX
    QFETCH(int, Signal);
    QFETCH(bool, Unnamed);
    QFETCH(bool, LeftOver);
    if (!Unnamed)
        SKIP_UNLESS_FAULT_SHIM();
    const TWithoutUnnamedFiles Named(!Unnamed);
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QProcess Child;
    Child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("hold"), Name});
    QVERIFY2(Child.waitForStarted(10000), "the child did not start");
    for (QElapsedTimer Waited; !Child.readAllStandardOutput().contains("writing");) {
        QVERIFY2(Waited.elapsed() < 10000, "the child did not start writing within 10 s");
        Child.waitForReadyRead(100);
    }
    // The child has written its first 65536 bytes and sleeps inside the save, so the signal
    // arrives while the temporary is there and list.txt is not.
    QCOMPARE(kill(pid_t(Child.processId()), Signal), 0);
    QVERIFY2(Child.waitForFinished(10000), "the killed child did not end within 10 s");
    // CrashExit means the child was ended by a signal. A child that cleaned up and then left
    // through a normal exit would fail here, because its caller could no longer see what ended it.
    QCOMPARE(Child.exitStatus(), QProcess::CrashExit);
    const QStringList Left = EntriesOf(Dir.path());
    if (LeftOver) {
        QCOMPARE(Left.size(), 1);
        QVERIFY2(IsTemporaryName(Left.first(), QStringLiteral("list.txt")), qPrintable(Left.first()));
    } else {
        QCOMPARE(Left, QStringList());
    }
    // An ordinary save must work after the killed one and take a leftover with it, so that
    // list.txt is alone in the folder in all rows.
    QVERIFY(SaveLinesToFile({QStringLiteral("new")}, Name));
    QCOMPARE(EntriesOf(Dir.path()), QStringList{QStringLiteral("list.txt")});
#else
    QSKIP("Signals are POSIX");
#endif
}

void tst_uTextFile::PlantedTemporaryNameNotWritten()
{
#ifdef Q_OS_UNIX
    // Whoever guessed the name of the next temporary file and put a link to a victim there first
    // gets nothing: the temporary is made anew under another name, never opened as it stands.
    SKIP_UNLESS_FAULT_SHIM();
    const TWithoutUnnamedFiles Named;
    QTemporaryDir Dir;
    const QString Victim = Dir.filePath(QStringLiteral("victim"));
    const QString Name = Dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(WriteTestFile(Victim, "victim\r\n"));
    qputenv("VORNAK_FAULT_PLANT", Native(Victim));
    QString Error;
    const bool Written = WriteFileBytes(Name, "new\r\n", &Error);
    // The variable is taken away once the link has been planted. If it is still set, the save
    // never met the planted name and the test would have shown nothing, so this is checked on its
    // own. It is read before the line below clears it for the later tests.
    const bool Planted = !qEnvironmentVariableIsSet("VORNAK_FAULT_PLANT");
    qunsetenv("VORNAK_FAULT_PLANT");
    QVERIFY2(Written, qPrintable(Error));
    QVERIFY2(Planted, "the shim planted nothing");
    QCOMPARE(ReadTestFile(Victim), QByteArray("victim\r\n"));
    QCOMPARE(ReadTestFile(Name), QByteArray("new\r\n"));
    // The two links are the victim's own name and the planted one: the writer left the planted
    // entry where it was and did not make list.txt a further name of the victim.
    QCOMPARE(StatusOf(Victim).st_nlink, nlink_t(2));
#else
    QSKIP("Hard links are planted with link");
#endif
}

void tst_uTextFile::ReadWhileSwapped()
{
#ifdef Q_OS_UNIX
    // A file and a named pipe take turns at the name while it is read again and again: a read
    // gives the file's content or refuses, and never takes the pipe for an empty file.
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Main.de.po"));
    const QByteArray Content = "content\r\n";
    const QByteArray FileName = Native(Dir.filePath(QStringLiteral("file")));
    const QByteArray PipeName = Native(Dir.filePath(QStringLiteral("pipe")));
    const QByteArray Target = Native(Name);
    QVERIFY(WriteTestFile(Name, Content));
    std::atomic<bool> Stop = false;
    std::thread Swapper([&] {
        while (!Stop) {
            // Both entries are made under names of their own and renamed onto the target. A rename
            // replaces in one step, so the name is never missing for the reader, and the file is
            // written and closed before it appears, so it is never half full.
            if (mkfifo(PipeName.constData(), 0600) == 0)
                rename(PipeName.constData(), Target.constData());
            if (const int File = open(FileName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600); File >= 0) {
                [[maybe_unused]] const ssize_t Written = write(File, Content.constData(), size_t(Content.size()));
                close(File);
                rename(FileName.constData(), Target.constData());
            }
        }
    });
    int Outcomes[2] = {0, 0};
    QByteArray Wrong;
    // At least 2000 reads are made, then more, up to 20000, until both outcomes have been seen;
    // the first wrong result ends the loop. Outcomes[0] counts the refusals and Outcomes[1] the
    // successful reads.
    for (int I = 0; I < 20000 && Wrong.isNull() && (I < 2000 || Outcomes[0] == 0 || Outcomes[1] == 0); ++I) {
        QByteArray Bytes;
        QString Error;
        const bool Read = ReadFileBytes(Name, Bytes, &Error);
        // An empty result is the case looked for: the pipe read as though it were a file. Percent
        // encoding keeps line ends and control bytes readable in the failure text.
        if (Read && Bytes != Content)
            Wrong = "read " + Bytes.toPercentEncoding();
        else if (!Read && Error != QLatin1String("Not a regular file"))
            Wrong = Error.toUtf8();
        ++Outcomes[Read ? 1 : 0];
    }
    // The thread is stopped and joined before the checks, because one that fails returns from the
    // function, and destroying a thread that was not joined ends the whole program.
    Stop = true;
    Swapper.join();
    qInfo("%d reads refused, %d read", Outcomes[0], Outcomes[1]);
    QVERIFY2(Wrong.isNull(), Wrong.constData());
    QVERIFY(Outcomes[0] > 0 && Outcomes[1] > 0);
#else
    QSKIP("Named pipes are POSIX");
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
    // Mode 01770 shuts out others but lets the group write, which is enough to make the folder
    // shared.
    QTest::newRow("stranger's link, sticky group folder") << "link" << Stranger << -1 << 01770 << true;
    QTest::newRow("own link to a file") << "link" << -1 << -1 << 01777 << false;
    QTest::newRow("own dangling link") << "dangling" << -1 << -1 << 01777 << false;
    QTest::newRow("own named pipe") << "fifo" << -1 << -1 << 01777 << false;
    QTest::newRow("own file") << "file" << -1 << -1 << 01777 << false;
    // Whoever owns the folder can exchange its entries in any case, so an entry of the folder's
    // owner is accepted like one of the writer's.
    QTest::newRow("folder owner's link") << "link" << 65532 << 65532 << 01777 << false;
    QTest::newRow("folder owner's file") << "file" << 65532 << 65532 << 01777 << false;
    // Without the sticky bit anyone may swap the entry anyway: the same rules hold.
    QTest::newRow("stranger's link, folder not sticky") << "link" << Stranger << -1 << 0777 << true;
    QTest::newRow("stranger's file, folder not sticky") << "file" << Stranger << -1 << 0777 << true;
    QTest::newRow("stranger's file, group folder not sticky") << "file" << Stranger << -1 << 0770 << true;
    QTest::newRow("own file, folder not sticky") << "file" << -1 << -1 << 0777 << false;
    QTest::newRow("folder owner's file, folder not sticky") << "file" << 65532 << 65532 << 0777 << false;
    // Only others who may write the folder make it shared.
    QTest::newRow("stranger's file, private folder") << "file" << Stranger << -1 << 0755 << false;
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
    // Inode and mode are noted before the save, so that a refused one can be shown to have left
    // the very same entry, not a similar new one.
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
        // The victim and the missing file are checked for all kinds, not just for the links that
        // lead to them: a refused save must change nothing in their place.
        QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
        QVERIFY(!QFile::exists(Folder.Missing()));
    } else {
        QVERIFY2(Written, qPrintable(Error));
        // Where the bytes must arrive: through a link in the victim, through a dangling link in
        // the file it names, which is made by the save, and otherwise in the entry itself.
        const QString Receiver = Kind == QLatin1String("link")       ? Folder.Victim()
                                 : Kind == QLatin1String("dangling") ? Folder.Missing()
                                                                     : Folder.Entry();
        QCOMPARE(Kind == QLatin1String("fifo") ? Folder.PipeReceived() : TSharedFolder::Read(Receiver),
                 QByteArray("new\r\n"));
        // Only the type is compared, since a file may be replaced by a new one. A link must still
        // be a link and a pipe still a pipe.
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
    // The error has two names in it, first the one the caller asked for and then the link that was
    // refused further along, so that the user can tell which one is in the way.
    QCOMPARE(Error, Own + QStringLiteral(": ") + Folder.Entry() +
                        QStringLiteral(": a symbolic link of another user in a shared folder, not followed"));
    QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
#else
    QSKIP("Symbolic links are made with symlink");
#endif
}

void tst_uTextFile::WriteInSharedFolderWhileSwapped_data()
{
    // What of the writer's takes turns with the stranger's link: a file it replaces, or a device
    // it writes into (opened without following a link, in case the link came in meanwhile). The
    // window between look and open is narrow: a device, quick to write, is written over as many
    // swaps as it takes to hit it; a replaced file, synced each time, a few hundred times.
    QTest::addColumn<int>("Own");
    QTest::addColumn<int>("Saves");
    QTest::addColumn<int>("Swaps");
#ifdef Q_OS_UNIX
    QTest::newRow("own file") << int(TEntrySwapper::EOwn::File) << 200 << 0;
    QTest::newRow("own device") << int(TEntrySwapper::EOwn::Device) << 2000 << 200000;
#endif
}

void tst_uTextFile::WriteInSharedFolderWhileSwapped()
{
#ifdef Q_OS_UNIX
    // A stranger's link to the victim and an entry of the writer take turns at the name, swapped
    // in by rename as fast as can be, while the writer saves there again and again: whatever it
    // looked at, the victim is never reached through the link.
    QFETCH(int, Own);
    QFETCH(int, Saves);
    QFETCH(int, Swaps);
    if (geteuid() != 0)
        QSKIP("Planting another user's link needs root");
    TSharedFolder Folder(geteuid(), geteuid(), 01777);
    QVERIFY(Folder.IsValid());
    int Outcomes[2] = {0, 0};
    int Swapped = 0;
    {
        // The swapper lives in a block of its own, so it is gone before the victim is read below.
        // Its count is fetched while it still exists.
        const TEntrySwapper Swapper(Folder, TEntrySwapper::EOwn(Own));
        // On until the writer has met both the link and its own entry too: on a machine busy with
        // other builds a synced save may take long, so up to a minute and a half (the function's
        // own limit is two minutes).
        QElapsedTimer Elapsed;
        Elapsed.start();
        // The loop goes on while one goal is open: the row's number of saves, its number of swaps,
        // one refusal and one success. The time limit ends it in any case. For the device this
        // means at least 2000 saves and 200000 swaps.
        for (int I = 0; (I < Saves || Swapper.Swaps() < Swaps || Outcomes[0] == 0 || Outcomes[1] == 0) &&
                        Elapsed.elapsed() < 90000;
             ++I)
            ++Outcomes[WriteFileBytes(Folder.Entry(), "new\r\n") ? 1 : 0];
        Swapped = Swapper.Swaps();
    }
    qInfo("%d saves refused, %d done, %d swaps", Outcomes[0], Outcomes[1], Swapped);
    QCOMPARE(TSharedFolder::Read(Folder.Victim()), TSharedFolder::VictimContent);
    // Both outcomes are required, as a run that met just one of the two entries would say nothing
    // about the moment between them.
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
    // Filling in one argument after the other, each time from the start, would find the inserted
    // "%s" again and give "b and %s". The arguments must therefore be placed in a single pass over
    // the pattern.
    QTest::newRow("argument with %s is not expanded again") << "%s and %s" << QStringList{"%s", "b"} << "%s and b";
    // A placeholder without an argument becomes empty instead of staying in the text as "%s".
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
    // Four parts mean three line ends: the text has none after its last line, or the split would
    // give a fifth, empty part.
    QCOMPARE(Lines.size(), 4);
    QCOMPARE(Lines[0], QStringLiteral("Command line parameters:"));
    QVERIFY(Lines[1].isEmpty());
    QVERIFY(Lines[2].startsWith(QStringLiteral("--file <filename> - ")));
    QVERIFY(Lines[3].startsWith(QStringLiteral("--clipboard - ")));
}

namespace {
// What a child run of this program does: "replace FILE" saves FILE once; "hold FILE" starts a save
// of FILE, says "writing" when the first bytes are written and waits there to be killed.
int ChildMain(const QStringList& Arguments)
{
    // The exit codes are 0 for a finished save, 1 for one that failed, with the reason on stderr
    // for the parent to show, and 2 for a wrong number of arguments.
    if (Arguments.size() != 2)
        return 2;
    QString Error;
    if (Arguments[0] == QLatin1String("replace")) {
        if (WriteFileBytes(Arguments[1], "new\r\n", &Error))
            return 0;
    } else {
        // This callback keeps the save open: it does not return after the first bytes, so the
        // temporary stays unfinished until the parent's signal comes. It returns false in the end,
        // so the save cannot complete and the child cannot report success.
        const auto Hold = [](QIODevice& Device, QString* WriteError) {
            if (!WriteAll(Device, QByteArray(65536, 'x'), WriteError))
                return false;
            std::fputs("writing\n", stdout);
            // Standard output is a pipe here and so is buffered in full. Without the flush the
            // parent would not see the word it waits for.
            std::fflush(stdout);
            // The sleep has an end, so a child whose parent died does not stay for good.
            QThread::sleep(60);
            return false;
        };
        WriteFileStream(Arguments[1], Hold, &Error);
    }
    std::fputs(qPrintable(Error + u'\n'), stderr);
    return 1;
}
} // namespace

// One executable plays both parts. The child arguments are looked at first, so a child run does
// its single save and never starts the tests, which would start children again.
int main(int argc, char** argv)
{
    if (const std::optional<QStringList> Arguments = ChildArguments(argc, argv))
        return ChildMain(*Arguments);
    QCoreApplication App(argc, argv);
    tst_uTextFile Test;
    return QTest::qExec(&Test, argc, argv);
}
#include "tst_uTextFile.moc"
