// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of a long batch run on standard error: one line, rewritten in place, shown only
// when standard error is a terminal and the run has taken more than a second, erased at the end.
#pragma once

#include "generator/uGenerationParameters.h"

#include <chrono>
#include <cstdint>

class TProgressLine
{
public:
    // Shows nothing at all when Wanted is false or standard error is no terminal.
    explicit TProgressLine(bool Wanted);
    ~TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    // Done of Total passwords made; cheap enough to call after every password.
    void Report(std::int64_t Done, std::int64_t Total);
    // Reports every password of a run here; valid while the line lives.
    TGenerationControl Control();

private:
    using TClock = std::chrono::steady_clock;
    bool FActive;
    TClock::time_point FStart;
    TClock::time_point FNextDraw;
    // The length of the line last drawn, to blank it out; 0 while nothing is shown.
    int FShownLength = 0;
};
