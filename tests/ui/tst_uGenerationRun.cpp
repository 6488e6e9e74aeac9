// SPDX-License-Identifier: GPL-3.0-or-later
// A generation run on a worker, driven by generators that take the time a test gives them: one
// end per run whether it ends within the moment or after it, errors reaching the window's thread,
// cancelling and stopping; and which runs go to a worker at all.
#include "base/uError.h"
#include "generator/uPasswordRules.h"
#include "generator/uRuleGenerator.h"
#include "ui/uGenerationRun.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::shared_ptr<TPwdGen>)

namespace {
// Password I is Make(I); Destroyed is set when the run lets go of the generator.
class TScriptedGenerator : public TPwdGen
{
public:
    TScriptedGenerator(std::function<QString(int)> Make, bool* Destroyed = nullptr)
        : FMake(std::move(Make)), FDestroyed(Destroyed)
    {
    }
    ~TScriptedGenerator() override
    {
        if (FDestroyed)
            *FDestroyed = true;
    }

protected:
    QString DoGenerate() override { return FMake(FMade++); }

private:
    std::function<QString(int)> FMake;
    bool* FDestroyed;
    int FMade = 0;
};

QString Numbered(int I)
{
    return QStringLiteral("p%1").arg(I);
}

// Each password after a pause, so that the run outlasts the moment it is given.
QString Slowly(int I)
{
    QThread::msleep(5);
    return Numbered(I);
}
} // namespace

class tst_uGenerationRun : public QObject
{
    Q_OBJECT

private slots:
    void Ended_ComesOnce_data()
    {
        QTest::addColumn<bool>("Slow");
        QTest::addColumn<int>("MomentMs");
        QTest::newRow("done within the moment") << false << 60000;
        QTest::newRow("done after it") << true << 0;
    }
    void Ended_ComesOnce()
    {
        QFETCH(bool, Slow);
        QFETCH(int, MomentMs);
        TGenerationRun Run;
        // By its signature: under MinGW a signal's address taken here is its import thunk's, which
        // the window library's meta-object does not know.
        QSignalSpy Ended(&Run, SIGNAL(Ended()));
        Run.Start(std::make_unique<TScriptedGenerator>(Slow ? Slowly : Numbered), 20,
                  std::chrono::milliseconds(MomentMs));
        QCOMPARE(Run.IsRunning(), Slow);
        QCOMPARE(Ended.size(), Slow ? 0 : 1);
        QTRY_COMPARE(Ended.size(), 1);
        QVERIFY(!Run.IsRunning());
        // The worker's finished signal, queued meanwhile, ends nothing a second time.
        QTest::qWait(50);
        QCOMPARE(Ended.size(), 1);
        QStringList Expected;
        for (int I = 0; I < 20; ++I)
            Expected.append(Numbered(I));
        QCOMPARE(Run.TakeResult(), Expected.join(u'\n'));
        QCOMPARE(Run.Done(), 20);
    }

    void Failure_IsRethrownOnTheWindowThread()
    {
        TGenerationRun Run;
        QSignalSpy Ended(&Run, SIGNAL(Ended()));
        Run.Start(std::make_unique<TScriptedGenerator>([](int I) {
                      if (I == 3)
                          throw EVornakError(QStringLiteral("no more randomness"));
                      return Slowly(I);
                  }),
                  20, 0ms);
        QTRY_COMPARE(Ended.size(), 1);
        try {
            Run.TakeResult();
            QFAIL("the error was lost");
        } catch (const EVornakError& Error) {
            QCOMPARE(Error.Message(), QStringLiteral("no more randomness"));
        }
        // Thrown once: the next run starts clean.
        Run.Start(std::make_unique<TScriptedGenerator>(Numbered), 1, 60s);
        QCOMPARE(Run.TakeResult(), QStringLiteral("p0"));
    }

    void Cancel_EndsWithoutText()
    {
        TGenerationRun Run;
        QSignalSpy Ended(&Run, SIGNAL(Ended()));
        Run.Start(std::make_unique<TScriptedGenerator>(Slowly), 100000, 0ms);
        QTRY_VERIFY(Run.Done() > 0);
        Run.Cancel();
        QTRY_COMPARE(Ended.size(), 1);
        QVERIFY(Run.Done() < Run.Total());
        QCOMPARE(Run.TakeResult(), std::nullopt);
    }

    void Stop_WaitsAndLetsGoWithoutEnded()
    {
        bool Destroyed = false;
        TGenerationRun Run;
        QSignalSpy Ended(&Run, SIGNAL(Ended()));
        Run.Start(std::make_unique<TScriptedGenerator>(Slowly, &Destroyed), 100000, 0ms);
        QTRY_VERIFY(Run.Done() > 0);
        Run.Stop();
        QVERIFY(!Run.IsRunning());
        QVERIFY(Destroyed);
        QCOMPARE(Ended.size(), 0);
        // The stopped worker's finished signal, still queued, neither ends the next run early nor
        // comes as an end of its own.
        Run.Start(std::make_unique<TScriptedGenerator>(Slowly), 40, 0ms);
        QTest::qWait(20);
        QVERIFY(Run.IsRunning());
        QCOMPARE(Ended.size(), 0);
        QTRY_COMPARE(Ended.size(), 1);
        QCOMPARE(Run.TakeResult()->count(u'\n'), 39);
    }

    void MayTakeLongerThanAMoment_data()
    {
        QTest::addColumn<std::shared_ptr<TPwdGen>>("Generator");
        QTest::addColumn<int>("Count");
        QTest::addColumn<bool>("Long");
        auto Characters = std::make_shared<TPwdGenCharacters>();
        Characters->SetPasswordLength(10);
        auto Words = std::make_shared<TPwdGenWords>();
        Words->SetNumWords(1000);
        // The rule holds the length to 1000, whatever length was asked.
        auto Rules = std::make_shared<TPwdGenRules>();
        Rules->SetRules(ParsePasswordRules(QStringLiteral("minlength: 1000")));
        Rules->SetPasswordLength(10);
        QTest::newRow("5 x 10 characters") << std::shared_ptr<TPwdGen>(Characters) << 5 << false;
        QTest::newRow("1000 x 10 characters") << std::shared_ptr<TPwdGen>(Characters) << 1000 << true;
        // A moment is 1000 characters: a run of exactly that many is still one.
        QTest::newRow("100 x 10 characters, exactly a moment") << std::shared_ptr<TPwdGen>(Characters) << 100 << false;
        QTest::newRow("101 x 10 characters") << std::shared_ptr<TPwdGen>(Characters) << 101 << true;
        QTest::newRow("5 passwords of 1000 words") << std::shared_ptr<TPwdGen>(Words) << 5 << true;
        QTest::newRow("5 x 10 characters under a rule of 1000") << std::shared_ptr<TPwdGen>(Rules) << 5 << true;
    }
    void MayTakeLongerThanAMoment()
    {
        QFETCH(std::shared_ptr<TPwdGen>, Generator);
        QFETCH(int, Count);
        QFETCH(bool, Long);
        QCOMPARE(::MayTakeLongerThanAMoment(*Generator, Count), Long);
    }
};

QTEST_MAIN(tst_uGenerationRun)
#include "tst_uGenerationRun.moc"
