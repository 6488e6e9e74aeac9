// SPDX-License-Identifier: GPL-3.0-or-later
// Readers on the other end of a named pipe and of a listening socket, for the tests that write
// into them. Neither can hang a test whose writer wrongly replaced the pipe or the socket with a
// file: the reader is then released and receives nothing.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

inline QByteArray ReadAllFrom(int Descriptor)
{
    QByteArray Bytes;
    char Buffer[4096];
    for (ssize_t Count; (Count = read(Descriptor, Buffer, sizeof(Buffer))) > 0;)
        Bytes.append(Buffer, Count);
    if (Descriptor >= 0)
        close(Descriptor);
    return Bytes;
}

class TPipeReceiver
{
public:
    // The keeper holds the pipe itself, so it can still be reached once its name is gone.
    explicit TPipeReceiver(const QString& Name)
        : FPath(QFile::encodeName(Name)), FKeeper(open(FPath.constData(), O_RDONLY | O_NONBLOCK)),
          FBytes(std::async(std::launch::async, [this] { return ReadAllFrom(open(FPath.constData(), O_RDONLY)); }))
    {
    }
    ~TPipeReceiver()
    {
        if (FBytes.valid())
            Release();
        close(FKeeper);
    }
    TPipeReceiver(const TPipeReceiver&) = delete;
    TPipeReceiver& operator=(const TPipeReceiver&) = delete;

    // What the reader got once the writers are done.
    QByteArray Received()
    {
        Release();
        return FBytes.get();
    }

private:
    // A writer opened and closed through the keeper lets a reader still waiting for one go on;
    // again until the reader is done, as one that came before the reader began to wait is missed.
    void Release()
    {
        while (FBytes.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            const int Writer =
                open(QByteArray("/proc/self/fd/" + QByteArray::number(FKeeper)).constData(), O_WRONLY | O_NONBLOCK);
            if (Writer >= 0)
                close(Writer);
        }
    }

    QByteArray FPath;
    int FKeeper;
    std::future<QByteArray> FBytes;
};

class TSocketReceiver
{
public:
    explicit TSocketReceiver(const QString& Name) : FListener(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        qstrncpy(Address.sun_path, QFile::encodeName(Name).constData(), sizeof(Address.sun_path));
        if (bind(FListener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 || listen(FListener, 1) != 0)
            qFatal("cannot listen on %s", Address.sun_path);
        FBytes = std::async(std::launch::async, [this] { return ReadAllFrom(accept(FListener, nullptr, nullptr)); });
    }
    ~TSocketReceiver()
    {
        shutdown(FListener, SHUT_RDWR); // wakes a reader still waiting for its client
        if (FBytes.valid())
            FBytes.wait();
        close(FListener);
    }
    TSocketReceiver(const TSocketReceiver&) = delete;
    TSocketReceiver& operator=(const TSocketReceiver&) = delete;

    // What the one client sent; nothing when no client came within ten seconds.
    QByteArray Received()
    {
        if (FBytes.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            shutdown(FListener, SHUT_RDWR);
        return FBytes.get();
    }

private:
    int FListener;
    std::future<QByteArray> FBytes;
};
