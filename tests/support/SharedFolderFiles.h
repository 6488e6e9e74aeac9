// SPDX-License-Identifier: GPL-3.0-or-later
// A shared folder as /tmp is (sticky, everyone may write) with one entry "x" planted in it by a
// given user, and beside it the writer's private folder holding the victim: the writer's own
// file that a planted link points to. Planting another user's entry needs root.
#pragma once

#include "support/FileReceivers.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

class TSharedFolder
{
public:
    static constexpr uid_t Stranger = 65533;
    static inline const QByteArray VictimContent = "victim\r\n";
    static inline const QByteArray PlantedContent = "planted\r\n";

    // Writer owns the private folder and the victim; Owner and Mode are the shared folder's.
    TSharedFolder(uid_t Writer, uid_t Owner, mode_t Mode)
    {
        QDir Base(FBase.path());
        FValid = FBase.isValid() && chmod(Native(FBase.path()).constData(), 0755) == 0 &&
                 Base.mkdir(QStringLiteral("shared")) && Base.mkdir(QStringLiteral("private")) &&
                 SetOwner(Shared(), Owner) && chmod(Native(Shared()).constData(), Mode) == 0 &&
                 SetOwner(Private(), Writer) && chmod(Native(Private()).constData(), 0700) == 0 &&
                 WriteFile(Victim(), VictimContent) && SetOwner(Victim(), Writer);
    }

    bool IsValid() const { return FValid; }
    QString Shared(const QString& Name = {}) const { return Join(QStringLiteral("shared"), Name); }
    QString Private(const QString& Name = {}) const { return Join(QStringLiteral("private"), Name); }
    QString Entry() const { return Shared(QStringLiteral("x")); }
    QString Victim() const { return Private(QStringLiteral("victim")); }
    // Where a dangling link points.
    QString Missing() const { return Private(QStringLiteral("new")); }

    // Plants "x" of Kind (link, dangling, fifo, socket, file) owned by Owner; a named pipe or a
    // socket gets a reader, so that a writer wrongly let through cannot hang the test.
    bool Plant(const QString& Kind, uid_t Owner)
    {
        const QByteArray Name = Native(Entry());
        bool Made = false;
        if (Kind == QLatin1String("link") || Kind == QLatin1String("dangling")) {
            const QString Target = Kind == QLatin1String("link") ? Victim() : Missing();
            Made = symlink(Native(Target).constData(), Name.constData()) == 0;
        } else if (Kind == QLatin1String("fifo")) {
            Made = mkfifo(Name.constData(), 0666) == 0 && chmod(Name.constData(), 0666) == 0;
            if (Made)
                FPipe = std::make_unique<TPipeReceiver>(Entry());
        } else if (Kind == QLatin1String("socket")) {
            FSocket = std::make_unique<TSocketReceiver>(Entry());
            Made = chmod(Name.constData(), 0777) == 0;
        } else if (Kind == QLatin1String("file")) {
            Made = WriteFile(Entry(), PlantedContent) && chmod(Name.constData(), 0666) == 0;
        }
        return Made && SetOwner(Entry(), Owner);
    }

    // What the planted pipe's reader got; only for a planted pipe.
    QByteArray PipeReceived() { return FPipe->Received(); }
    // What the planted socket's reader got; it waits for a client for ten seconds.
    QByteArray SocketReceived() { return FSocket->Received(); }

    static QByteArray Native(const QString& Name) { return QFile::encodeName(Name); }
    static QByteArray Read(const QString& Name)
    {
        QFile File(Name);
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    // The type and owner of the entry itself (a link not followed), or 0 for none.
    static struct stat EntryStatus(const QString& Name)
    {
        struct stat Status = {};
        if (lstat(Native(Name).constData(), &Status) != 0)
            Status.st_mode = 0;
        return Status;
    }

private:
    QString Join(const QString& Folder, const QString& Name) const
    {
        return FBase.filePath(Name.isEmpty() ? Folder : Folder + u'/' + Name);
    }
    // What the writer makes is its own already; only root can give it to another user.
    static bool SetOwner(const QString& Name, uid_t Owner)
    {
        return Owner == geteuid() || lchown(Native(Name).constData(), Owner, Owner) == 0;
    }
    static bool WriteFile(const QString& Name, const QByteArray& Bytes)
    {
        QFile File(Name);
        return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
    }

    QTemporaryDir FBase;
    bool FValid = false;
    std::unique_ptr<TPipeReceiver> FPipe;
    std::unique_ptr<TSocketReceiver> FSocket;
};

// While it lives, a stranger's link to the victim and a file or device (/dev/null made anew) of
// the caller's take turns at the shared folder's entry, swapped in by rename as fast as can be:
// the race a writer that looks before it opens would lose. A device needs root.
class TEntrySwapper
{
public:
    enum class EOwn
    {
        File,
        Device,
    };

    explicit TEntrySwapper(const TSharedFolder& Folder, EOwn Own = EOwn::File)
        : FName(TSharedFolder::Native(Folder.Entry())),
          FLink(TSharedFolder::Native(Folder.Shared(QStringLiteral("link")))),
          FFile(TSharedFolder::Native(Folder.Shared(QStringLiteral("file")))),
          FVictim(TSharedFolder::Native(Folder.Victim())), FOwn(Own), FThread([this] { Swap(); })
    {
        while (FSwaps == 0)
            std::this_thread::yield();
    }
    ~TEntrySwapper()
    {
        FStop = true;
        FThread.join();
    }
    TEntrySwapper(const TEntrySwapper&) = delete;
    TEntrySwapper& operator=(const TEntrySwapper&) = delete;

    int Swaps() const { return FSwaps; }

private:
    void Swap()
    {
        while (!FStop) {
            if (FOwn == EOwn::Device && FSwaps > 0) {
                // The writer never replaces the device, so the two entries can trade places with
                // one call each time (RENAME_EXCHANGE), as fast as swaps go.
                renameat2(AT_FDCWD, FName.constData(), AT_FDCWD, FLink.constData(), RENAME_EXCHANGE);
            } else {
                // A file is replaced by each save, and the link with it: both are made anew.
                if (MakeLink())
                    rename(FLink.constData(), FName.constData());
                if (MakeOwn())
                    rename(FFile.constData(), FName.constData());
                if (FOwn == EOwn::Device)
                    MakeLink();
            }
            ++FSwaps;
        }
    }

    bool MakeLink()
    {
        return symlink(FVictim.constData(), FLink.constData()) == 0 &&
               lchown(FLink.constData(), TSharedFolder::Stranger, TSharedFolder::Stranger) == 0;
    }

    bool MakeOwn()
    {
        if (FOwn == EOwn::Device)
            return mknod(FFile.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        const int Descriptor = open(FFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        return Descriptor >= 0 && close(Descriptor) == 0;
    }

    const QByteArray FName, FLink, FFile, FVictim;
    const EOwn FOwn;
    std::atomic<bool> FStop = false;
    std::atomic<int> FSwaps = 0;
    std::thread FThread;
};
