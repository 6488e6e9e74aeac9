// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uGenerationRun.h"

#include "generator/uGenerationParameters.h"
#include "generator/uRuleGenerator.h"

#include <QDeadlineTimer>
#include <QThread>

#include <utility>

namespace {
// The characters or words a run makes, at or below which it stays on the window's thread. At the
// slowest rule (twelve single required characters, every password a decoded rank) a character
// costs about 10 us here, so the window waits at most some 10 ms; the window's own tests and the
// everyday runs (5 x 10) stay synchronous.
constexpr std::int64_t MomentSize = 1000;

// What a password's time grows with: its characters, or its words.
std::int64_t PasswordSize(const TPwdGen& Generator)
{
    if (const auto* Rules = dynamic_cast<const TPwdGenRules*>(&Generator))
        return Rules->Counter().Space().Length;
    if (const auto* Characters = dynamic_cast<const TPwdGenCharacters*>(&Generator))
        return Characters->PasswordLength();
    if (const auto* Words = dynamic_cast<const TPwdGenWords*>(&Generator))
        return Words->NumWords();
    return 1;
}
} // namespace

bool MayTakeLongerThanAMoment(const TPwdGen& Generator, std::int64_t Count)
{
    return Count * PasswordSize(Generator) > MomentSize;
}

TGenerationRun::TGenerationRun(QObject* Parent) : QObject(Parent)
{
    FProgressTimer.setInterval(100);
    connect(&FProgressTimer, &QTimer::timeout, this, [this] { emit Progressed(Done(), Total()); });
}

TGenerationRun::~TGenerationRun()
{
    Stop();
}

void TGenerationRun::Start(std::unique_ptr<TPwdGen> Generator, std::int64_t Count, std::chrono::milliseconds Moment)
{
    if (IsRunning())
        return;
    FGenerator = std::move(Generator);
    FCancel = false;
    FDone = 0;
    FTotal = Count;
    FText.clear();
    FError = nullptr;
    const std::uint64_t Serial = ++FSerial;
    FThread.reset(QThread::create([this, Count] { Work(Count); }));
    // Queued to this thread: the worker never calls into the window.
    connect(FThread.get(), &QThread::finished, this, [this, Serial] { WorkerFinished(Serial); });
    FThread->start();
    if (FThread->wait(QDeadlineTimer(Moment)))
        WorkerFinished(Serial);
    else
        FProgressTimer.start();
}

void TGenerationRun::Work(std::int64_t Count)
{
    // Whatever the run throws is shown on the window's thread, as it would be without a worker.
    try {
        const TGenerationControl Control{
            [this](std::int64_t Made, std::int64_t) { FDone.store(Made, std::memory_order_relaxed); }, &FCancel};
        FText = GeneratePasswordText(*FGenerator, Count, u"\n", Control);
    } catch (...) {
        FError = std::current_exception();
    }
}

void TGenerationRun::WorkerFinished(std::uint64_t Serial)
{
    // A finished signal still queued when Start already took its run's end, or from a run that
    // Stop ended.
    if (Serial != FSerial || !FThread)
        return;
    Join();
    emit Ended();
}

void TGenerationRun::Cancel()
{
    FCancel = true;
}

void TGenerationRun::Stop()
{
    if (!IsRunning())
        return;
    FCancel = true;
    Join();
    ++FSerial;
}

void TGenerationRun::Join()
{
    // Also after the finished signal: it comes just before the thread ends.
    FThread->wait();
    FThread.reset();
    FGenerator.reset();
    FProgressTimer.stop();
}

std::optional<QString> TGenerationRun::TakeResult()
{
    if (FError)
        std::rethrow_exception(std::exchange(FError, nullptr));
    if (FCancel)
        return std::nullopt;
    return std::exchange(FText, QString());
}
