// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uProgressLine.h"

#include "base/uConsole.h"

#include <QString>
#include <algorithm>

namespace {

using namespace std::chrono_literals;

// A run shorter than this shows nothing; the line is then redrawn at most this often.
constexpr auto QuietStart = 1s;
constexpr auto RedrawInterval = 100ms;

} // namespace

TProgressLine::TProgressLine(bool Wanted)
    : FActive(Wanted && IsTerminal(stderr)), FStart(TClock::now()), FNextDraw(FStart + QuietStart)
{
}

TProgressLine::~TProgressLine()
{
    if (FShownLength > 0)
        WriteConsoleText(stderr, u'\r' + QString(FShownLength, u' ') + u'\r');
}

void TProgressLine::Report(std::int64_t Done, std::int64_t Total)
{
    if (!FActive)
        return;
    const TClock::time_point Now = TClock::now();
    if (Now < FNextDraw)
        return;
    FNextDraw = Now + RedrawInterval;
    // Numbers only, so the line needs no translation.
    const QString Line =
        QStringLiteral("Vornak: %1/%2 (%3 %)").arg(Done).arg(Total).arg(Total > 0 ? Done * 100 / Total : 100);
    // Blanks cover what is left of a longer line before.
    WriteConsoleText(stderr, u'\r' + Line.leftJustified(FShownLength, u' '));
    FShownLength = int(std::max<qsizetype>(FShownLength, Line.size()));
}

TGenerationControl TProgressLine::Control()
{
    TGenerationControl Control;
    if (FActive)
        Control.Progress = [this](std::int64_t Done, std::int64_t Total) { Report(Done, Total); };
    return Control;
}
