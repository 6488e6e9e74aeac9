// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uDisplayProbe.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <condition_variable>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

// Shared with the connecting thread, which may outlive the probe.
struct TX11Probe::TState
{
    std::mutex Lock;
    std::condition_variable Finished;
    // Null until the attempt has ended. xcb_connect returns an object even for a failed
    // connection, so a set pointer means finished, not connected.
    xcb_connection_t* Connection = nullptr;
    bool Abandoned = false;
};

TX11Probe::TX11Probe(std::chrono::milliseconds Limit) : FState(std::make_shared<TState>())
{
    std::thread([State = FState] {
        // Made without the lock: the constructor needs it back to return from wait_for, even while
        // this call is still blocked.
        xcb_connection_t* Connection = xcb_connect(nullptr, nullptr);
        const std::lock_guard<std::mutex> Guard(State->Lock);
        // The constructor has given up waiting, so this thread has to close the connection itself.
        if (State->Abandoned) {
            xcb_disconnect(Connection);
            return;
        }
        State->Connection = Connection;
        State->Finished.notify_one();
    }).detach();
    std::unique_lock<std::mutex> Guard(FState->Lock);
    if (!FState->Finished.wait_for(Guard, Limit, [this] { return FState->Connection != nullptr; }))
        FState->Abandoned = true;
}

TX11Probe::~TX11Probe()
{
    const std::lock_guard<std::mutex> Guard(FState->Lock);
    if (FState->Connection)
        xcb_disconnect(FState->Connection);
    FState->Connection = nullptr;
    FState->Abandoned = true;
}

bool TX11Probe::Answered() const
{
    // A refused connection is set too; only the error check tells it from an answered one.
    const std::lock_guard<std::mutex> Guard(FState->Lock);
    return FState->Connection && xcb_connection_has_error(FState->Connection) == 0;
}
#else
struct TX11Probe::TState
{
};

TX11Probe::TX11Probe(std::chrono::milliseconds) {}

TX11Probe::~TX11Probe() = default;

bool TX11Probe::Answered() const
{
    return true;
}
#endif
