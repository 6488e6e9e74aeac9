// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the X display of DISPLAY answers, asked with a time limit: Qt's X11 platform waits for
// the server's answer without one, so a display that takes the connection and never answers
// would hang the holder or an error box for good.
#pragma once

#include <chrono>
#include <memory>

class TX11Probe
{
public:
    // Connects to DISPLAY and waits at most Limit for the server's answer. An attempt that has not
    // finished then is left to a thread of its own, which closes its connection if it ever opens.
    explicit TX11Probe(std::chrono::milliseconds Limit);
    // Closes the connection. Keep the probe until Qt's own connection is made: an X server that
    // loses its last client resets, and a connection made during the reset fails.
    ~TX11Probe();
    TX11Probe(const TX11Probe&) = delete;
    TX11Probe& operator=(const TX11Probe&) = delete;

    // True when the server completed the connection handshake in time.
    bool Answered() const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};
