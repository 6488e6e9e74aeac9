// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextFile.h"

#include "base/uEndingSignals.h"
#include "base/uResourceStrings.h"
#include "base/uTextUtils.h"
#include "base/uWindowsPath.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

TResourceString sNotARegularFile("utextfile.snotaregularfile", "Not a regular file");
TResourceString sLinkOfAnotherUser("utextfile.slinkofanotheruser",
                                   "a symbolic link of another user in a shared folder, not followed");
TResourceString sDescriptorOfProgram("utextfile.sdescriptorofprogram",
                                     "names a file the program opened itself, not written");
TResourceString sEntryOfAnotherUser("utextfile.sentryofanotheruser",
                                    "belongs to another user in a shared folder, not written");

namespace {
bool StartsWith(const QByteArray& Bytes, std::initializer_list<unsigned char> Prefix)
{
    if (Bytes.size() < qsizetype(Prefix.size()))
        return false;
    qsizetype I = 0;
    for (unsigned char C : Prefix)
        if (static_cast<unsigned char>(Bytes[I++]) != C)
            return false;
    return true;
}

// The length of the strict UTF-8 sequence at P (no overlong form, no surrogate, nothing above
// U+10FFFF, not cut off by End) with its code point in Code, or 0 when P starts none.
int Utf8SequenceAt(const unsigned char* P, const unsigned char* End, char32_t& Code)
{
    const unsigned char Lead = *P;
    int Count;
    char32_t Min;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Count = 1;
        Code = Lead & 0x1F;
        Min = 0x80;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Count = 2;
        Code = Lead & 0x0F;
        Min = 0x800;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Count = 3;
        Code = Lead & 0x07;
        Min = 0x10000;
    } else {
        return 0;
    }
    if (End - P <= Count)
        return 0;
    for (int I = 1; I <= Count; ++I) {
        if ((P[I] & 0xC0) != 0x80)
            return 0;
        Code = (Code << 6) | (P[I] & 0x3F);
    }
    if (Code < Min || (Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF)
        return 0;
    return Count + 1;
}

char16_t Windows1252Char(unsigned char Byte)
{
    // 0x80..0x9F are the only codes where Windows-1252 differs from Latin-1; the five
    // unassigned ones map to the C1 control of the same value, as Windows does.
    static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return (Byte >= 0x80 && Byte < 0xA0) ? High[Byte - 0x80] : char16_t(Byte);
}

// Every valid UTF-8 sequence as UTF-8, every other byte as its Windows-1252 character: a legacy
// 8-bit file reads as before, and one stray byte in a UTF-8 file costs only itself.
QString DecodeUtf8OrWindows1252(QByteArrayView Bytes)
{
    // No byte gives more than one UTF-16 unit (a four-byte sequence gives two).
    QString Text(Bytes.size(), Qt::Uninitialized);
    QChar* Out = Text.data();
    const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
    const auto* End = P + Bytes.size();
    while (P < End) {
        if (*P < 0x80) {
            *Out++ = QChar(*P++);
            continue;
        }
        char32_t Code;
        const int Length = Utf8SequenceAt(P, End, Code);
        if (Length == 0) {
            *Out++ = QChar(Windows1252Char(*P++));
        } else {
            Out = WriteCodePoint(Out, Code);
            P += Length;
        }
    }
    Text.truncate(Out - Text.constData());
    return Text;
}

QString DecodeWith(QStringDecoder::Encoding Encoding, QByteArrayView Bytes)
{
    QStringDecoder Decoder(Encoding, QStringDecoder::Flag::Stateless);
    return Decoder.decode(Bytes);
}
} // namespace

QString DecodeText(const QByteArray& Bytes)
{
    // The UTF-8 mark skipped, the text after it is read as a file without one would be.
    if (StartsWith(Bytes, {0xEF, 0xBB, 0xBF}))
        return DecodeUtf8OrWindows1252(QByteArrayView(Bytes).sliced(3));
    if (StartsWith(Bytes, {0xFF, 0xFE}))
        return DecodeWith(QStringDecoder::Utf16LE, QByteArrayView(Bytes).sliced(2));
    if (StartsWith(Bytes, {0xFE, 0xFF}))
        return DecodeWith(QStringDecoder::Utf16BE, QByteArrayView(Bytes).sliced(2));
    return DecodeUtf8OrWindows1252(Bytes);
}

bool ReadFileBytes(const QString& FileName, QByteArray& Bytes, QString* ErrorText)
{
    const auto Fail = [ErrorText](const QString& Reason) {
        if (ErrorText)
            *ErrorText = Reason;
        return false;
    };
    // Opening a named pipe waits for a writer, and a device such as /dev/zero never ends: only
    // regular files (or links to one) are read.
    const QFileInfo Info(FileName);
    if (Info.exists() && !Info.isFile())
        return Fail(sNotARegularFile.Text());
    QFile File;
#ifdef Q_OS_UNIX
    // Checked again on the descriptor, opened without waiting: a pipe that another program puts at
    // the name after the check is neither waited on nor read.
    const int Descriptor = open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Descriptor < 0)
        return Fail(qt_error_string(errno));
    struct stat Status;
    if (fstat(Descriptor, &Status) != 0 || !S_ISREG(Status.st_mode)) {
        close(Descriptor);
        return Fail(sNotARegularFile.Text());
    }
    if (!File.open(Descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(Descriptor);
        return Fail(File.errorString());
    }
#else
    File.setFileName(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return Fail(File.errorString());
#endif
    Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError)
        return Fail(File.errorString());
    return true;
}

bool ReadTextFile(const QString& FileName, QString& Text, QString* ErrorText)
{
    QByteArray Bytes;
    if (!ReadFileBytes(FileName, Bytes, ErrorText))
        return false;
    Text = DecodeText(Bytes);
    return true;
}

QByteArray EncodeLines(const QStringList& Lines)
{
    QByteArray Bytes;
    qsizetype Size = 0;
    for (const QString& Line : Lines)
        Size += Line.size() * 3 + 2;
    Bytes.reserve(Size);
    for (const QString& Line : Lines) {
        Bytes += Line.toUtf8();
        Bytes += "\r\n";
    }
    return Bytes;
}

bool WriteAll(QIODevice& Device, const QByteArray& Bytes, QString* ErrorText)
{
    for (qint64 Written = 0; Written < Bytes.size();) {
        // After a short write the next one fails with the file system's reason.
        const qint64 Count = Device.write(Bytes.constData() + Written, Bytes.size() - Written);
        if (Count <= 0) {
            if (ErrorText)
                *ErrorText = Device.errorString();
            return false;
        }
        Written += Count;
    }
    return true;
}

namespace {
// A symbolic link this many levels deep is a loop, as the system counts.
constexpr int MaxLinkLevels = 40;

#ifdef Q_OS_UNIX
bool WriteIntoDescriptor(int Descriptor, const TContentWriter& Write, QString& Error)
{
    QFile File;
    if (!File.open(Descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        Error = File.errorString();
        return false;
    }
    return Write(File, &Error);
}

QString SystemMessage(int Error = errno)
{
    return qt_error_string(Error);
}

// The descriptors 3 and up that were open when the program was loaded: handed over by whoever
// started it ("vornak --file /dev/fd/3 3>>log"). Any other is a file of the program's own (a
// settings file, a word list, a pipe to the clipboard holder), which no name given to the
// writer may reach. Descriptors beyond the first 1024 are never taken for handed over.
constexpr int CheckedDescriptors = 1024;
const std::bitset<CheckedDescriptors> HandedOverDescriptors = [] {
    std::bitset<CheckedDescriptors> Open;
    for (int Descriptor = 3; Descriptor < CheckedDescriptors; ++Descriptor)
        Open[size_t(Descriptor)] = fcntl(Descriptor, F_GETFD) != -1;
    return Open;
}();

// Standard input, output and error are always the caller's.
bool IsHandedOver(int Descriptor)
{
    return Descriptor <= STDERR_FILENO ||
           (Descriptor < CheckedDescriptors && HandedOverDescriptors[size_t(Descriptor)]);
}

// The descriptor of this process that Path names (/dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N,
// reached from /dev/stdout and the like), or -1. Written through, such a name reaches what the
// descriptor is open on exactly as the caller opened it: appending to a log replaces nothing.
int OwnDescriptor(const QString& Path)
{
    // Plain code instead of a pattern: this runs on every save, and a pattern is compiled first.
    const auto IsNumber = [](QStringView Text) {
        return !Text.isEmpty() &&
               std::all_of(Text.begin(), Text.end(), [](QChar Ch) { return Ch >= u'0' && Ch <= u'9'; });
    };
    QStringView Rest(Path);
    if (Rest.startsWith(u"/dev/fd/")) {
        Rest = Rest.sliced(8);
    } else if (Rest.startsWith(u"/proc/")) {
        Rest = Rest.sliced(6);
        const qsizetype Slash = Rest.indexOf(u'/');
        const QStringView Process = Rest.first(std::max<qsizetype>(Slash, 0));
        if (Slash < 0 || !Rest.sliced(Slash).startsWith(u"/fd/") ||
            (Process != u"self" && (!IsNumber(Process) || Process.toLongLong() != getpid())))
            return -1;
        Rest = Rest.sliced(Slash + 4);
    } else {
        return -1;
    }
    bool Ok = false;
    const int Descriptor = IsNumber(Rest) ? Rest.toInt(&Ok) : -1;
    return Ok && fcntl(Descriptor, F_GETFD) != -1 ? Descriptor : -1;
}

// One name in its folder, with the folder held open: every step after the folder's lookup is
// taken relative to it (fstatat, readlinkat, openat, renameat), so that what is swapped in at
// the name meanwhile, a link above all, is never followed.
class TEntry
{
public:
    explicit TEntry(const QString& Path)
    {
        const QByteArray Native = QFile::encodeName(Path);
        const qsizetype Slash = Native.lastIndexOf('/');
        FPrefix = Native.left(Slash + 1);
        FName = Native.mid(Slash + 1);
    }
    ~TEntry()
    {
        if (FFolder >= 0)
            close(FFolder);
    }
    TEntry(const TEntry&) = delete;
    TEntry& operator=(const TEntry&) = delete;

    // Opens the folder and looks at the name in it, without following a link there.
    bool Open(QString& Error)
    {
        if (FName.isEmpty() || FName == "." || FName == "..") {
            Error = SystemMessage(EISDIR);
            return false;
        }
        const QByteArray Folder = FPrefix.isEmpty() ? QByteArray(".") : FPrefix;
        FFolder = open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that may be written but not listed is still held, though it cannot be synced.
        if (FFolder < 0 && errno == EACCES)
            FFolder = open(Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (FFolder < 0 || fstat(FFolder, &FFolderStatus) != 0) {
            Error = SystemMessage();
            return false;
        }
        FExists = fstatat(FFolder, FName.constData(), &FStatus, AT_SYMLINK_NOFOLLOW) == 0;
        if (!FExists && errno != ENOENT) {
            Error = SystemMessage();
            return false;
        }
        return true;
    }

    int Folder() const { return FFolder; }
    const QByteArray& Name() const { return FName; }
    bool Exists() const { return FExists; }
    // The entry's own status (of the link itself where it is one); valid only where it exists.
    const struct stat& Status() const { return FStatus; }

    // In a folder that others may write to (/tmp, or one open to all without the sticky bit),
    // what belongs to neither the writer nor the folder's owner was put there by someone else:
    // such a link is not followed and such a file, named pipe or socket is not written to. These
    // are the kernel's protected_symlinks, protected_fifos and protected_regular rules, kept
    // whatever the system's settings are, and in folders without the sticky bit too, where
    // anyone may swap the entry anyway.
    bool IsTrusted() const
    {
        const bool Shared = FFolderStatus.st_mode & (S_IWGRP | S_IWOTH);
        return !Shared || FStatus.st_uid == geteuid() || FStatus.st_uid == FFolderStatus.st_uid;
    }

    // The path the link names, taken relative to the link's folder as the system does.
    bool LinkTarget(QString& Target, QString& Error) const
    {
        // One byte more than the link's length shows a link that grew in between.
        QByteArray Bytes(qsizetype(FStatus.st_size > 0 ? FStatus.st_size + 1 : PATH_MAX), Qt::Uninitialized);
        const ssize_t Length = readlinkat(FFolder, FName.constData(), Bytes.data(), size_t(Bytes.size()));
        if (Length < 0 || Length == Bytes.size()) {
            Error = SystemMessage(Length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        Bytes.truncate(Length);
        Target = QFile::decodeName(Bytes.startsWith('/') ? Bytes : FPrefix + Bytes);
        return true;
    }

private:
    QByteArray FPrefix; // the folder's part of the path, up to its last slash
    QByteArray FName;
    int FFolder = -1;
    struct stat FFolderStatus = {};
    struct stat FStatus = {};
    bool FExists = false;
};

// A socket is not opened but connected to, as a stream: through the name of the descriptor held
// on it, so that the connection reaches the very socket that was looked at.
bool WriteIntoSocket(const TEntry& Entry, const TContentWriter& Write, QString& Error)
{
    const int Node = openat(Entry.Folder(), Entry.Name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (Node < 0) {
        Error = SystemMessage();
        return false;
    }
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    qsnprintf(Address.sun_path, sizeof(Address.sun_path), "/proc/self/fd/%d", Node);
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool Written = false;
    if (Socket < 0)
        Error = SystemMessage();
    else if (connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)) == 0)
        Written = WriteIntoDescriptor(Socket, Write, Error);
    else
        Error = SystemMessage();
    if (Socket >= 0)
        close(Socket);
    close(Node);
    return Written;
}

// What exists and is no regular file (a device, a named pipe, a socket) is written into as it
// is: replacing it would put a file full of passwords where /dev/null or a reader's pipe was.
bool WriteIntoNode(const TEntry& Entry, const TContentWriter& Write, QString& Error)
{
    if (S_ISSOCK(Entry.Status().st_mode))
        return WriteIntoSocket(Entry, Write, Error);
    const int Descriptor =
        openat(Entry.Folder(), Entry.Name().constData(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (Descriptor < 0) {
        Error = SystemMessage();
        return false;
    }
    const bool Written = WriteIntoDescriptor(Descriptor, Write, Error);
    close(Descriptor);
    return Written;
}

// A replaced file of the writer's own keeps its mode and group; anyone else's becomes the
// writer's and private (0600): whom that other owner let read it says nothing about the
// passwords written now. The group is set first because a change of group clears set-ID bits.
bool TakeOverAttributes(int Descriptor, const struct stat& Old, QString& Error)
{
    if (Old.st_uid != geteuid())
        return true;
    [[maybe_unused]] const bool GroupKept = fchown(Descriptor, uid_t(-1), Old.st_gid) == 0;
    if (fchmod(Descriptor, Old.st_mode & 07777) != 0) {
        Error = SystemMessage();
        return false;
    }
    return true;
}

// The content is on the disk before it takes the old file's name, so that a crash leaves either
// file whole; a file system that cannot sync (EINVAL, ENOTSUP) has nothing more to give, and
// neither has a folder held without read access (EBADF).
bool SyncToDisk(int Descriptor)
{
    return fsync(Descriptor) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EBADF;
}

// Temporary names are the file's name, this infix and six letters: distinct enough that no file
// of the user's own ("list.txt.backup") is ever taken for a stale one.
constexpr char TemporaryInfix[] = ".vornak-";
constexpr char TemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int TemporaryLetterCount = 6;

QByteArray RandomTemporaryName(const QByteArray& Name)
{
    QByteArray Temporary = Name + TemporaryInfix;
    for (int I = 0; I < TemporaryLetterCount; ++I)
        Temporary += TemporaryLetters[QRandomGenerator::global()->bounded(int(sizeof(TemporaryLetters) - 1))];
    return Temporary;
}

bool IsTemporaryNameOf(const char* Candidate, const QByteArray& Name)
{
    const QByteArray Prefix = Name + TemporaryInfix;
    const qsizetype Length = qstrlen(Candidate);
    if (Length != Prefix.size() + TemporaryLetterCount || qstrncmp(Candidate, Prefix.constData(), Prefix.size()) != 0)
        return false;
    return std::all_of(Candidate + Prefix.size(), Candidate + Length,
                       [](char Letter) { return std::strchr(TemporaryLetters, Letter) != nullptr; });
}

// The temporary names that exist while saves are under way, for the handler of SIGINT, SIGTERM
// and SIGHUP: a run ended by one of them removes them. Plain slots, because a signal handler may
// neither allocate nor lock.
struct TPendingSlot
{
    std::atomic<int> Folder{-1};
    char Name[NAME_MAX + 1] = {};
};
constexpr int FreeSlot = -1;
constexpr int ClaimedSlot = -2;
constinit TPendingSlot PendingSlots[8];

void RemovePendingTemporaries()
{
    for (TPendingSlot& Slot : PendingSlots)
        if (const int Folder = Slot.Folder.load(); Folder >= 0)
            unlinkat(Folder, Slot.Name, 0);
}

// While it lives, the name is one the signal handler removes. With every slot taken (more saves
// at once than any run makes) the name is left to the next save's clean-up.
class TPendingName
{
public:
    TPendingName(int Folder, const QByteArray& Name)
    {
        RunOnEndingSignal(RemovePendingTemporaries);
        for (TPendingSlot& Slot : PendingSlots) {
            int Free = FreeSlot;
            if (Slot.Folder.compare_exchange_strong(Free, ClaimedSlot)) {
                qstrncpy(Slot.Name, Name.constData(), sizeof(Slot.Name));
                Slot.Folder.store(Folder);
                FSlot = &Slot;
                return;
            }
        }
    }
    ~TPendingName()
    {
        if (FSlot)
            FSlot->Folder.store(FreeSlot);
    }
    TPendingName(const TPendingName&) = delete;
    TPendingName& operator=(const TPendingName&) = delete;

private:
    TPendingSlot* FSlot = nullptr;
};

// A temporary name of the entry's file that a save before left (killed between its link and its
// rename, or by SIGKILL in a folder without unnamed files) is removed: it is ours only while it is
// a regular file of the writer with no other name, and stale only while no save holds its lock.
void RemoveStaleTemporaries(const TEntry& Entry)
{
    const int Listing = openat(Entry.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Listing < 0)
        return;
    DIR* Folder = fdopendir(Listing);
    if (!Folder) {
        close(Listing);
        return;
    }
    while (const dirent* Item = readdir(Folder)) {
        if (!IsTemporaryNameOf(Item->d_name, Entry.Name()))
            continue;
        const int Candidate =
            openat(Entry.Folder(), Item->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (Candidate < 0)
            continue;
        struct stat Opened;
        struct stat Named;
        if (fstat(Candidate, &Opened) == 0 && S_ISREG(Opened.st_mode) && Opened.st_uid == geteuid() &&
            Opened.st_nlink == 1 && flock(Candidate, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(Entry.Folder(), Item->d_name, &Named, AT_SYMLINK_NOFOLLOW) == 0 && Named.st_ino == Opened.st_ino &&
            Named.st_dev == Opened.st_dev)
            unlinkat(Entry.Folder(), Item->d_name, 0);
        close(Candidate);
    }
    closedir(Folder);
}

// The file of the new content beside the entry, private (0600, whatever the umask) from its first
// byte and locked while it lives, so that no other save takes it for stale. Where the file system
// allows it, it has no name until it is complete (O_TMPFILE): a kill before leaves nothing.
// Elsewhere it is made under a name no one else has (O_EXCL), never through a link, and that
// name is removed on SIGINT, SIGTERM and SIGHUP.
class TTemporaryFile
{
public:
    explicit TTemporaryFile(const TEntry& Entry) : FEntry(Entry) {}
    ~TTemporaryFile()
    {
        if (!FName.isEmpty())
            unlinkat(FEntry.Folder(), FName.constData(), 0);
        if (FDescriptor >= 0)
            close(FDescriptor);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    bool Create(QString& Error)
    {
        FDescriptor = openat(FEntry.Folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (FDescriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
            CreateNamed();
        if (FDescriptor < 0 || fchmod(FDescriptor, S_IRUSR | S_IWUSR) != 0 || flock(FDescriptor, LOCK_EX) != 0) {
            Error = SystemMessage();
            return false;
        }
        return true;
    }

    int Descriptor() const { return FDescriptor; }

    // The complete and synced content takes the entry's name; an unnamed file gets its temporary
    // name first, because a link never replaces what is there.
    bool Replace(QString& Error)
    {
        if (FName.isEmpty() && !Link(Error))
            return false;
        if (renameat(FEntry.Folder(), FName.constData(), FEntry.Folder(), FEntry.Name().constData()) != 0) {
            Error = SystemMessage();
            return false;
        }
        FPending.reset();
        FName.clear();
        return true;
    }

private:
    void CreateNamed()
    {
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            const QByteArray Name = RandomTemporaryName(FEntry.Name());
            FPending.emplace(FEntry.Folder(), Name);
            FDescriptor = openat(FEntry.Folder(), Name.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
            if (FDescriptor >= 0) {
                FName = Name;
                return;
            }
            FPending.reset();
            if (errno != EEXIST)
                return;
        }
    }

    // Through the descriptor's name in /proc, which any user may link from; AT_EMPTY_PATH, which
    // needs a privilege, only where /proc is missing.
    bool Link(QString& Error)
    {
        char Source[64];
        qsnprintf(Source, sizeof(Source), "/proc/self/fd/%d", FDescriptor);
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            const QByteArray Name = RandomTemporaryName(FEntry.Name());
            FPending.emplace(FEntry.Folder(), Name);
            if (linkat(AT_FDCWD, Source, FEntry.Folder(), Name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
                (errno == ENOENT && linkat(FDescriptor, "", FEntry.Folder(), Name.constData(), AT_EMPTY_PATH) == 0)) {
                FName = Name;
                return true;
            }
            FPending.reset();
            if (errno != EEXIST)
                break;
        }
        Error = SystemMessage();
        return false;
    }

    const TEntry& FEntry;
    int FDescriptor = -1;
    QByteArray FName; // while the file has a name of its own
    std::optional<TPendingName> FPending;
};

// The new content is written, synced and given the old file's attributes before it takes the
// name, and the folder is synced so that the new name lasts too.
bool ReplaceAtomically(const TEntry& Entry, const TContentWriter& Write, QString& Error)
{
    RemoveStaleTemporaries(Entry);
    TTemporaryFile Temporary(Entry);
    if (!Temporary.Create(Error) || !WriteIntoDescriptor(Temporary.Descriptor(), Write, Error) ||
        (Entry.Exists() && !TakeOverAttributes(Temporary.Descriptor(), Entry.Status(), Error)))
        return false;
    if (!SyncToDisk(Temporary.Descriptor())) {
        Error = SystemMessage();
        return false;
    }
    if (!Temporary.Replace(Error))
        return false;
    // The new content is in place; a folder that cannot be synced leaves its name to the
    // system's own flush.
    SyncToDisk(Entry.Folder());
    return true;
}

// The last entry of the chain of links: created, replaced or written into.
bool WriteEntry(const TEntry& Entry, const TContentWriter& Write, QString& Error)
{
    if (!Entry.Exists())
        return ReplaceAtomically(Entry, Write, Error);
    if (S_ISDIR(Entry.Status().st_mode)) {
        Error = SystemMessage(EISDIR);
        return false;
    }
    if (!S_ISREG(Entry.Status().st_mode))
        return WriteIntoNode(Entry, Write, Error);
    // A rename over the file would need only the folder's permission, also for a read-only file.
    if (faccessat(Entry.Folder(), Entry.Name().constData(), W_OK, AT_EACCESS) != 0) {
        Error = SystemMessage();
        return false;
    }
    return ReplaceAtomically(Entry, Write, Error);
}

bool WriteThroughLinks(const QString& FileName, const TContentWriter& Write, QString& Error)
{
    // Links are followed one level at a time, so that the replaced file is the last target
    // (the links stay), a dangling link gets its target made, and /dev/stdout is seen for what
    // it names.
    QString Path = FileName;
    for (int Level = 0;; ++Level) {
        if (const int Descriptor = OwnDescriptor(Path); Descriptor >= 0) {
            if (IsHandedOver(Descriptor))
                return WriteIntoDescriptor(Descriptor, Write, Error);
            Error = sDescriptorOfProgram.Text();
            return false;
        }
        TEntry Entry(Path);
        if (!Entry.Open(Error))
            return false;
        const bool IsLink = Entry.Exists() && S_ISLNK(Entry.Status().st_mode);
        if (Entry.Exists() && !S_ISDIR(Entry.Status().st_mode) && !Entry.IsTrusted()) {
            // A refused link further down the chain is named; the first one is the file name.
            const QString Reason = (IsLink ? sLinkOfAnotherUser : sEntryOfAnotherUser).Text();
            Error = Path == FileName ? Reason : Path + QStringLiteral(": ") + Reason;
            return false;
        }
        if (!IsLink)
            return WriteEntry(Entry, Write, Error);
        if (Level == MaxLinkLevels) {
            Error = SystemMessage(ELOOP);
            return false;
        }
        if (!Entry.LinkTarget(Path, Error))
            return false;
    }
}
#else
// What exists and is no regular file (a device, a named pipe) is written into as it is:
// replacing it would put a file full of passwords where the device or a reader's pipe was.
bool WriteIntoNode(const QString& Path, const TContentWriter& Write, QString& Error)
{
    QFile File(Path);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered | QIODevice::ExistingOnly)) {
        Error = File.errorString();
        return false;
    }
    return Write(File, &Error);
}

// Windows gives a new file the folder's inherited access rules; QSaveFile keeps an existing
// file's permissions.
bool ReplaceAtomically(const QString& Path, const TContentWriter& Write, QString& Error)
{
    QSaveFile File(Path);
    // Unbuffered, so that a short write (disk full) shows here: written from Qt's buffer at
    // commit, its error is lost and the truncated file replaces the old one as a success.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        Error = File.errorString();
        return false;
    }
    if (!Write(File, &Error))
        return false;
    if (!File.commit()) {
        Error = File.errorString();
        return false;
    }
    return true;
}

bool WriteThroughLinks(const QString& FileName, const TContentWriter& Write, QString& Error)
{
    // Links are followed one level at a time, so that the replaced file is the last target
    // (the links stay) and a dangling link gets its target made.
    QString Path = FileName;
    for (int Level = 0;; ++Level) {
        const QFileInfo Link(Path);
        if (!Link.isSymbolicLink())
            break;
        if (Level == MaxLinkLevels) {
            Error = QStringLiteral("Too many levels of symbolic links");
            return false;
        }
        Path = Link.symLinkTarget();
    }
    const QFileInfo Info(Path);
    if (Info.exists() && !Info.isFile() && !Info.isDir())
        return WriteIntoNode(Path, Write, Error);
    if (Info.exists() && !Info.isWritable()) {
        Error = QStringLiteral("Permission denied");
        return false;
    }
    return ReplaceAtomically(Path, Write, Error);
}
#endif
} // namespace

bool WriteFileStream(const QString& FileName, const TContentWriter& Write, QString* ErrorText)
{
    // Windows' own readings of a name (a data stream, a device, dropped trailing dots) come first.
    const TWindowsPath Target = WindowsPathForWriting(FileName);
    QString Error = Target.Refusal;
    if (Error.isEmpty() && WriteThroughLinks(Target.Path, Write, Error))
        return true;
    if (ErrorText)
        *ErrorText = QStringLiteral("%1: %2").arg(FileName, Error);
    return false;
}

bool WriteFileBytes(const QString& FileName, const QByteArray& Bytes, QString* ErrorText)
{
    return WriteFileStream(
        FileName, [&Bytes](QIODevice& Device, QString* WriteError) { return WriteAll(Device, Bytes, WriteError); },
        ErrorText);
}

bool SaveLinesToFile(const QStringList& Lines, const QString& FileName, QString* ErrorText)
{
    return WriteFileBytes(FileName, EncodeLines(Lines), ErrorText);
}
