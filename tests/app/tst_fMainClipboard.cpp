// SPDX-License-Identifier: GPL-3.0-or-later
// Passwords copied from the real window under X11 (Xvfb): Copy passwords puts the list on the
// clipboard as a secret, and the window clears it after the delay of Options.ini, but only while
// the clipboard still holds its copy (not another program's secret); the primary selection filled
// by selecting the list too.
#include "support/ProgramFolder.h"

#include <QRegularExpression>

class tst_fMainClipboard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TXvfb> FServer;
    std::unique_ptr<TProgramFolder> FFolder;
    QProcess FProgram;
    QString FWindow;

    QByteArray Paste(const char* Selection) const
    {
        return FServer->Tool("xclip", {"-o", "-selection", Selection}).Out;
    }
    void Keys(const char* Keys) const { FServer->Tool("xdotool", {"key", "--clearmodifiers", Keys}); }

private slots:
    void init()
    {
        if (!HasPrograms({"xclip", "xdotool", "Xvfb"}))
            QSKIP("Xvfb, xclip and xdotool are needed");
        FServer = std::make_unique<TXvfb>();
        FFolder = std::make_unique<TProgramFolder>();
        FFolder->WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=2\r\n");
        FFolder->Start(FProgram, {}, {"DISPLAY=" + FServer->Display(), "QT_QPA_PLATFORM="});
        QVERIFY(FProgram.waitForStarted());
        const TRunResult Found = FServer->FocusWindow("^Vornak$");
        QVERIFY2(Found.ExitCode == 0, Found.Err.constData());
        FWindow = QString::fromLatin1(Found.Out);
        Keys("F5");
    }
    void cleanup()
    {
        if (FProgram.state() != QProcess::NotRunning) {
            Keys("alt+F4");
            if (!FProgram.waitForFinished(5000)) {
                FProgram.kill();
                FProgram.waitForFinished();
            }
        }
        FFolder.reset();
        FServer.reset();
    }

    void CopyPasswords_ClearedAfterTheDelay_data()
    {
        QTest::addColumn<QByteArray>("Keys");
        QTest::addColumn<QString>("Copied");
        // Copy passwords takes the password on the cursor's line; Copy all passwords the list.
        QTest::newRow("one") << QByteArray("ctrl+shift+c") << "^[a-zA-Z2-9]{10}$";
        QTest::newRow("all") << QByteArray("alt+a a") << "^([a-zA-Z2-9]{10}\r\n){4}[a-zA-Z2-9]{10}$";
    }
    void CopyPasswords_ClearedAfterTheDelay()
    {
        QFETCH(QByteArray, Keys);
        QFETCH(QString, Copied);
        for (const QByteArray& Key : Keys.split(' '))
            this->Keys(Key.constData());
        QVERIFY(WaitFor([&] { return !Paste("clipboard").isEmpty(); }));
        const QByteArray Text = Paste("clipboard");
        QVERIFY2(QRegularExpression(Copied).match(QString::fromLatin1(Text)).hasMatch(), Text.constData());
        QVERIFY(FServer->Tool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).Out.contains(
            "x-kde-passwordManagerHint"));
        QVERIFY(WaitFor([&] { return Paste("clipboard").isEmpty(); }, 5000));
    }

    void TakenOver_TheOtherTextStays()
    {
        Keys("ctrl+shift+c");
        QVERIFY(WaitFor([&] { return !Paste("clipboard").isEmpty(); }));
        FServer->Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QThread::msleep(3500);
        QCOMPARE(Paste("clipboard"), QByteArray("other text"));
    }

    // Another program's secret (another run's --clipboard, kept without a delay) is not ours: the
    // window neither counts down for it nor clears it.
    void OtherProgramsSecret_NotCleared()
    {
        Keys("ctrl+shift+c");
        QVERIFY(WaitFor([&] { return !Paste("clipboard").isEmpty(); }));
        const QByteArray Ours = Paste("clipboard");
        TProgramFolder Other;
        Other.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=0\r\n");
        const TRunResult Run = Other.Run({"--clipboard"}, {"DISPLAY=" + FServer->Display(), "QT_QPA_PLATFORM="});
        QVERIFY2(Run.ExitCode == 0, Run.Err.constData());
        const QByteArray Theirs = Paste("clipboard");
        QVERIFY2(!Theirs.isEmpty() && Theirs != Ours, Theirs.constData());
        // Past the window's delay of 2 s.
        QThread::msleep(3500);
        QCOMPARE(Paste("clipboard"), Theirs);
        // The other holder ends with the clipboard taken from it.
        FServer->Tool("xclip", {"-i", "-selection", "clipboard"}, "other text");
        QVERIFY2(WaitFor([&] { return Other.RunningCopies().isEmpty(); }, 5000), "the other holder did not end");
    }

    void SelectedList_PrimarySelectionClearedToo()
    {
        // Into the list, then select it all: X11 puts the selection into the primary selection.
        FServer->Tool("xdotool", {"mousemove", "--window", FWindow, "500", "100", "click", "1"});
        Keys("ctrl+a");
        QVERIFY(WaitFor([&] { return Paste("primary").count('\n') == 4; }));
        QVERIFY(WaitFor([&] { return Paste("primary").isEmpty(); }, 5000));
    }
};

QTEST_GUILESS_MAIN(tst_fMainClipboard)
#include "tst_fMainClipboard.moc"
