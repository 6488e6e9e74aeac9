// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard as other programs see it (read through the Win32 API, not through Qt):
// passwords carry the formats that keep them out of the clipboard history and cloud sync, and
// the window's clearer, and the process a --clipboard run leaves, empty the clipboard after the
// delay only while it still holds them.
#include "../app/tst_main_Program.h"
#include "storage/uOptions.h"
#include "ui/uClipboardClearer.h"
#include "ui/uSecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <optional>
#include <windows.h>

namespace {
// The clipboard as another program reads it; the clipboard may be busy for a moment.
class TNativeClipboard
{
public:
    TNativeClipboard()
    {
        for (int Try = 0; Try < 50 && !FOpen; ++Try) {
            FOpen = OpenClipboard(nullptr);
            if (!FOpen)
                QTest::qWait(20);
        }
    }
    ~TNativeClipboard()
    {
        if (FOpen)
            CloseClipboard();
    }
    TNativeClipboard(const TNativeClipboard&) = delete;
    TNativeClipboard& operator=(const TNativeClipboard&) = delete;

    bool IsOpen() const { return FOpen; }
    std::optional<QString> Text() const
    {
        const HANDLE Handle = GetClipboardData(CF_UNICODETEXT);
        const auto* Chars = Handle ? static_cast<const wchar_t*>(GlobalLock(Handle)) : nullptr;
        if (!Chars)
            return std::nullopt;
        const QString Result = QString::fromWCharArray(Chars);
        GlobalUnlock(Handle);
        return Result;
    }
    std::optional<QByteArray> Format(const wchar_t* Name) const
    {
        const HANDLE Handle = GetClipboardData(RegisterClipboardFormatW(Name));
        const auto* Bytes = Handle ? static_cast<const char*>(GlobalLock(Handle)) : nullptr;
        if (!Bytes)
            return std::nullopt;
        const QByteArray Result(Bytes, qsizetype(GlobalSize(Handle)));
        GlobalUnlock(Handle);
        return Result;
    }
    // Another program's copy: it becomes the clipboard's owner.
    bool Put(const QString& Text) const
    {
        if (!EmptyClipboard())
            return false;
        const std::wstring Wide = Text.toStdWString();
        const SIZE_T Size = (Wide.size() + 1) * sizeof(wchar_t);
        const HGLOBAL Memory = GlobalAlloc(GMEM_MOVEABLE, Size);
        std::memcpy(GlobalLock(Memory), Wide.c_str(), Size);
        GlobalUnlock(Memory);
        return SetClipboardData(CF_UNICODETEXT, Memory) != nullptr;
    }

private:
    bool FOpen = false;
};

std::optional<QString> NativeText()
{
    QCoreApplication::processEvents();
    const TNativeClipboard Clipboard;
    return Clipboard.IsOpen() ? Clipboard.Text() : std::nullopt;
}
} // namespace

class tst_WindowsClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void SecretsStayOutOfHistoryAndCloud()
    {
        CopySecretText(QStringLiteral("Pa55-wörd"));
        QCoreApplication::processEvents();
        const TNativeClipboard Clipboard;
        QVERIFY(Clipboard.IsOpen());
        QCOMPARE(Clipboard.Text(), QStringLiteral("Pa55-wörd"));
        // Qt 6.4 registers these formats under their whole mime name instead of the Windows name
        // inside it, so Windows does not see them: known, and reported here until Qt does.
        const QByteArray Zero(4, '\0'); // a DWORD 0: not allowed
        QEXPECT_FAIL("", "Qt 6.4 offers the format under its mime name", Continue);
        QVERIFY(Clipboard.Format(L"ExcludeClipboardContentFromMonitorProcessing").has_value());
        QEXPECT_FAIL("", "Qt 6.4 offers the format under its mime name", Continue);
        QCOMPARE(Clipboard.Format(L"CanIncludeInClipboardHistory").value_or(QByteArray()).left(4), Zero);
        QEXPECT_FAIL("", "Qt 6.4 offers the format under its mime name", Continue);
        QCOMPARE(Clipboard.Format(L"CanUploadToCloudClipboard").value_or(QByteArray()).left(4), Zero);
    }

    void ClearedAfterTheDelayWhileStillOurs()
    {
        Options.ClearClipboardAfterSeconds = 1;
        QLabel Countdown;
        TClipboardClearer Clearer(&Countdown);
        CopySecretText(QStringLiteral("first secret"));
        QCOMPARE(NativeText(), QStringLiteral("first secret"));
        QTRY_VERIFY_WITH_TIMEOUT(NativeText().value_or(QString()).isEmpty(), 5000);
        QCOMPARE(Clearer.SecondsLeft(), 0);
    }

    void TakenOverByAnotherProgramStays()
    {
        Options.ClearClipboardAfterSeconds = 1;
        QLabel Countdown;
        TClipboardClearer Clearer(&Countdown);
        CopySecretText(QStringLiteral("second secret"));
        QCOMPARE(NativeText(), QStringLiteral("second secret"));
        {
            const TNativeClipboard Clipboard;
            QVERIFY(Clipboard.IsOpen());
            QVERIFY(Clipboard.Put(QStringLiteral("someone else's text")));
        }
        QTest::qWait(2500);
        QCOMPARE(NativeText(), QStringLiteral("someone else's text"));
    }

    void ClipboardSwitch_ClearedAfterTheDelay_data()
    {
        QTest::addColumn<bool>("TakenOver");
        QTest::newRow("still ours") << false;
        QTest::newRow("taken over") << true;
    }
    void ClipboardSwitch_ClearedAfterTheDelay()
    {
        QFETCH(bool, TakenOver);
        TProgramFolder Folder;
        Folder.WriteFile("Settings.ini", "[General]\r\nNumberOfPasswords=2\r\nPasswordLength=12\r\n");
        Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=2\r\n");
        const TRunResult Run = Folder.Run({"--clipboard"});
        QVERIFY2(!Run.Crashed && Run.ExitCode == 0, Run.Err.constData());
        QVERIFY(QRegularExpression("^[a-zA-Z2-9]{12}\r\n[a-zA-Z2-9]{12}$").match(NativeText().value_or(QString())).hasMatch());
        if (TakenOver) {
            const TNativeClipboard Clipboard;
            QVERIFY(Clipboard.IsOpen());
            QVERIFY(Clipboard.Put(QStringLiteral("someone else's text")));
        }
        QTest::qWait(4000);
        QCOMPARE(NativeText().value_or(QString()), TakenOver ? QStringLiteral("someone else's text") : QString());
    }
};

int main(int argc, char** argv)
{
    // The real clipboard of the session, not the offscreen platform's own.
    qputenv("QT_QPA_PLATFORM", "windows");
    QApplication App(argc, argv);
    tst_WindowsClipboard Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_WindowsClipboard.moc"
