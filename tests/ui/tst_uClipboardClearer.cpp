// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard clearer driven directly on a private X server (Xvfb), where the clipboard has an
// owner: the countdown it shows for each delay, the clearing when the delay is over, nothing
// cleared once another text has taken the clipboard (also when no change was signalled), and the
// clearing at exit only while the clipboard still holds the copy. Clipboard managers are played
// by xclip: one that takes the copy over (cleared all the same), one that brings it back after the
// clear with other line ends (cleared again), one that never stops (said so).
#include "support/ProgramFolder.h"

#include "storage/uOptions.h"
#include "ui/uClipboardClearer.h"
#include "ui/uSecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>

namespace {
const QString Secret = QStringLiteral("s3cret-Passw0rd");
const QString OtherText = QStringLiteral("other text");

QString ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// How another text takes the clipboard: another program (xclip) or this one (a text without the
// secret marker), the clearer told of it by the clipboard's signal or not.
enum class TTakeOver
{
    OtherProgram,
    OtherProgramUnsignalled,
    ThisProgramUnsignalled,
};
} // namespace

class tst_uClipboardClearer : public QObject
{
    Q_OBJECT

public:
    explicit tst_uClipboardClearer(const TXvfb& Server) : FServer(Server) {}

private:
    const TXvfb& FServer;
    QLabel FCountdown;

    // The countdown texts shown from the copy until Duration is over, each once, in their order.
    QStringList CountdownTexts(int DurationMs)
    {
        QStringList Shown{FCountdown.text()};
        QElapsedTimer Timer;
        Timer.start();
        while (Timer.elapsed() < DurationMs) {
            QTest::qWait(20);
            if (FCountdown.text() != Shown.last())
                Shown.append(FCountdown.text());
        }
        return Shown;
    }

    void TakeOver(TTakeOver How)
    {
        QClipboard* Clipboard = QGuiApplication::clipboard();
        const bool Unsignalled = How != TTakeOver::OtherProgram;
        Clipboard->blockSignals(Unsignalled);
        if (How == TTakeOver::ThisProgramUnsignalled) {
            Clipboard->setText(OtherText);
        } else {
            FServer.Tool(QStringLiteral("xclip"),
                         {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                         OtherText.toUtf8());
            QTRY_VERIFY(!Clipboard->ownsClipboard());
        }
        QTest::qWait(100);
        Clipboard->blockSignals(false);
        QCOMPARE(ClipboardText(), OtherText);
    }

    // Puts Text on the clipboard from another program, as a manager does.
    void ServeFromOtherProgram(const QByteArray& Text)
    {
        FServer.Tool(QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
                     Text);
        QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard());
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs Xvfb and xclip: the clipboard of the offscreen platform has no owner");
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            QSKIP("needs xclip");
    }
    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        FCountdown.clear();
    }

    // The countdown starts at the delay, goes down by one each second and is never negative; with
    // a delay of 0 there is none and nothing is cleared.
    void Countdown_ClearedAfterTheDelay_data()
    {
        QTest::addColumn<int>("Delay");
        QTest::addColumn<QStringList>("Shown");
        QTest::newRow("0: kept") << 0 << QStringList{QString()};
        QTest::newRow("1 s") << 1 << QStringList{"Clipboard cleared in 1 s", "Clipboard cleared"};
        QTest::newRow("2 s") << 2
                             << QStringList{"Clipboard cleared in 2 s", "Clipboard cleared in 1 s",
                                            "Clipboard cleared"};
    }
    void Countdown_ClearedAfterTheDelay()
    {
        QFETCH(int, Delay);
        QFETCH(QStringList, Shown);
        Options.ClearClipboardAfterSeconds = Delay;
        const TClipboardClearer Clearer(&FCountdown);
        const QSignalSpy Said(&Clearer, &TClipboardClearer::Said);
        CopySecretText(Secret);
        QCOMPARE(Clearer.SecondsLeft(), Delay);
        // Still there shortly before the delay is over.
        QCOMPARE(CountdownTexts(Delay * 1000 - 300), Shown.mid(0, qMax(1, Delay)));
        QCOMPARE(ClipboardText(), Secret);
        QCOMPARE(CountdownTexts(1500), Shown.mid(qMax(0, Delay - 1)));
        QCOMPARE(ClipboardText(), Delay > 0 ? QString() : Secret);
        QCOMPARE(Clearer.SecondsLeft(), 0);
        // A screen reader hears the countdown begin and the clearing, not every second of it.
        QStringList SaidTexts;
        for (const QList<QVariant>& Arguments : Said)
            SaidTexts << Arguments.value(0).toString();
        QCOMPARE(SaidTexts, (Delay > 0 ? QStringList{Shown.first(), Shown.last()} : QStringList()));
    }

    // Whatever the clearer was told, a text that is not its copy is never cleared, and the
    // countdown goes.
    void TakenOver_OtherTextStays_data()
    {
        QTest::addColumn<TTakeOver>("How");
        QTest::newRow("another program") << TTakeOver::OtherProgram;
        QTest::newRow("another program, unsignalled") << TTakeOver::OtherProgramUnsignalled;
        QTest::newRow("this program, unsignalled") << TTakeOver::ThisProgramUnsignalled;
    }
    void TakenOver_OtherTextStays()
    {
        QFETCH(TTakeOver, How);
        Options.ClearClipboardAfterSeconds = 1;
        const TClipboardClearer Clearer(&FCountdown);
        CopySecretText(Secret);
        TakeOver(How);
        QTest::qWait(1700);
        QCOMPARE(ClipboardText(), OtherText);
        QCOMPARE(FCountdown.text(), QString());
    }

    // A manager that takes the clipboard over with our text keeps it ours: cleared after the delay.
    void ManagerTakesOver_StillCleared()
    {
        Options.ClearClipboardAfterSeconds = 1;
        const TClipboardClearer Clearer(&FCountdown);
        CopySecretText(Secret);
        ServeFromOtherProgram(Secret.toUtf8());
        QCOMPARE(Clearer.SecondsLeft(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(FCountdown.text(), QStringLiteral("Clipboard cleared"), 4000);
        QCOMPARE(ClipboardText(), QString());
        // An empty text of ours, marked as a secret like the passwords.
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
        QVERIFY(IsSecretMimeData(QGuiApplication::clipboard()->mimeData()));
    }

    // A list brought back once after the clear, with LF where it had CR LF, is cleared again and
    // only then said to be; one brought back every time is said not to be cleared.
    void ManagerBringsItBack_data()
    {
        QTest::addColumn<int>("Returns");
        QTest::addColumn<QString>("Said");
        QTest::newRow("once") << 1 << QStringLiteral("Clipboard cleared");
        QTest::newRow("always") << ClipboardMostClears
                                << QStringLiteral("The clipboard could not be cleared: another program keeps putting "
                                                  "the passwords back");
    }
    void ManagerBringsItBack()
    {
        QFETCH(int, Returns);
        QFETCH(QString, Said);
        Options.ClearClipboardAfterSeconds = 1;
        const TClipboardClearer Clearer(&FCountdown);
        const QString List = QStringLiteral("first-Passw0rd\r\nsecond-Passw0rd");
        CopySecretText(List);
        for (int Return = 0; Return < Returns; ++Return) {
            QTRY_COMPARE_WITH_TIMEOUT(ClipboardText(), QString(), 3000);
            ServeFromOtherProgram("first-Passw0rd\nsecond-Passw0rd");
            QCOMPARE(FCountdown.text(), QStringLiteral("Clipboard cleared in 1 s"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(FCountdown.text(), Said, 3000);
        QCOMPARE(ClipboardText().isEmpty(), Returns < ClipboardMostClears);
    }

    // At exit the copy goes at once, but only while the clipboard still holds it.
    void AtExit_ClearedOnlyWhileOurs_data()
    {
        QTest::addColumn<bool>("TakenOver");
        QTest::newRow("still ours") << false;
        QTest::newRow("taken over, unsignalled") << true;
    }
    void AtExit_ClearedOnlyWhileOurs()
    {
        QFETCH(bool, TakenOver);
        Options.ClearClipboardAfterSeconds = 30;
        {
            const TClipboardClearer Clearer(&FCountdown);
            CopySecretText(Secret);
            if (TakenOver)
                TakeOver(TTakeOver::ThisProgramUnsignalled);
        }
        QCOMPARE(ClipboardText(), TakenOver ? OtherText : QString());
    }
};

// The application object goes to the private X server, started before it.
int main(int Argc, char** Argv)
{
    TXvfb Server;
    if (!Server.Display().isEmpty()) {
        qputenv("DISPLAY", Server.Display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication App(Argc, Argv);
    tst_uClipboardClearer Test(Server);
    return QTest::qExec(&Test, Argc, Argv);
}

#include "tst_uClipboardClearer.moc"
