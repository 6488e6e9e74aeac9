// SPDX-License-Identifier: GPL-3.0-or-later
// A generation off the window's thread, so that a long one leaves the window usable: the
// generator, built and checked on the window's thread, goes to a worker that makes the text, can
// be cancelled between two passwords and tells how far it got; the window gets the whole text
// once, on its own thread, when the run ends.
// The worker draws from its own thread's random pool (uRandom keeps one per thread), so nothing
// the window draws meanwhile shares state with it. A scripted byte source belongs to the thread
// that installed it and does not reach a worker.
#pragma once

#include "generator/uPasswordGenerator.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

class QThread;

// True when Count passwords of Generator may take longer than a moment: judged before anything
// is drawn, by the characters (words for a word generator) the run makes.
bool MayTakeLongerThanAMoment(const TPwdGen& Generator, std::int64_t Count);

class TGenerationRun : public QObject
{
    Q_OBJECT

public:
    explicit TGenerationRun(QObject* Parent = nullptr);
    // Stops a run that is still going.
    ~TGenerationRun() override;

    bool IsRunning() const { return FThread != nullptr; }
    // Makes Count passwords with Generator on a worker, one per line, no line break after the
    // last. Waits up to Moment for it, so that a run done by then has ended when Start returns.
    // Ended follows every run exactly once. Does nothing while a run is going.
    void Start(std::unique_ptr<TPwdGen> Generator, std::int64_t Count, std::chrono::milliseconds Moment);
    // Asks the run to stop before its next password; Ended follows.
    void Cancel();
    // Cancels and waits for the worker, without Ended: for a window that is closing.
    void Stop();
    // How far the run has got: passwords made, of how many.
    std::int64_t Done() const { return FDone.load(std::memory_order_relaxed); }
    std::int64_t Total() const { return FTotal; }
    // What the ended run made, none when it was cancelled; rethrows the error that ended it.
    std::optional<QString> TakeResult();

signals:
    // While running, a few times a second.
    void Progressed(qint64 Done, qint64 Total);
    void Ended();

private:
    void Work(std::int64_t Count);
    void WorkerFinished(std::uint64_t Serial);
    // Waits for the worker to end and lets go of it and its generator.
    void Join();

    std::unique_ptr<TPwdGen> FGenerator;
    std::unique_ptr<QThread> FThread;
    // Tells a finished signal of a run that Stop ended, still queued, from the current run's.
    std::uint64_t FSerial = 0;
    std::atomic<bool> FCancel = false;
    std::atomic<std::int64_t> FDone = 0;
    std::int64_t FTotal = 0;
    QTimer FProgressTimer;
    // Written by the worker, read after it has ended.
    QString FText;
    std::exception_ptr FError;
};
