// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard as other programs see it (read through the Win32 API, not through Qt):
// every way a password is copied puts the formats that keep it out of the clipboard history and
// cloud sync beside it, under their Windows names; the window's clearer, and the process a
// --clipboard run leaves, empty the clipboard after the delay only while it still holds them.
#include "support/ProgramFolder.h"
#include "support/ShippedWindows.h"
#include "storage/uOptions.h"
#include "ui/uClipboardClearer.h"
#include "ui/uSecretClipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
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
    // Every registered format on the clipboard by its name, with its bytes (the standard formats
    // have no name).
    QMap<QString, QByteArray> NamedFormats() const
    {
        QMap<QString, QByteArray> Formats;
        for (UINT Format = EnumClipboardFormats(0); Format != 0; Format = EnumClipboardFormats(Format)) {
            wchar_t Name[256];
            const int Length = GetClipboardFormatNameW(Format, Name, 256);
            if (Length <= 0)
                continue;
            const HANDLE Handle = GetClipboardData(Format);
            const auto* Bytes = Handle ? static_cast<const char*>(GlobalLock(Handle)) : nullptr;
            Formats.insert(QString::fromWCharArray(Name, Length),
                           Bytes ? QByteArray(Bytes, qsizetype(GlobalSize(Handle))) : QByteArray());
            if (Bytes)
                GlobalUnlock(Handle);
        }
        return Formats;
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
    // Each way a password reaches the clipboard: the window's Copy password (the cursor's line) and
    // Copy all passwords, the list's own copy (Ctrl+C, the context menu), and a batch --clipboard
    // run that has ended.
    void SecretsStayOutOfHistoryAndCloud_data()
    {
        QTest::addColumn<QString>("Copy");
        QTest::addColumn<QString>("ExpectedText");
        QTest::newRow("Copy password") << "ActionCopyPasswords" << QRegularExpression::escape(QStringLiteral("Pa55-wörd"));
        QTest::newRow("Copy all passwords") << "ActionCopyAllPasswords"
                                            << QRegularExpression::escape(QStringLiteral("Pa55-wörd\r\nzweites"));
        QTest::newRow("the list's copy") << "memo" << QRegularExpression::escape(QStringLiteral("Pa55-wörd\r\nzweites"));
        QTest::newRow("--clipboard") << "batch" << "[a-zA-Z2-9]{12}";
    }
    void SecretsStayOutOfHistoryAndCloud()
    {
        QFETCH(QString, Copy);
        QFETCH(QString, ExpectedText);
        if (Copy == QLatin1String("batch")) {
            TProgramFolder Folder;
            Folder.WriteFile("Settings.ini", "[General]\r\nNumberOfPasswords=1\r\nPasswordLength=12\r\n");
            Folder.WriteFile("Options.ini", "[Clipboard]\r\nClearAfterSeconds=0\r\n");
            const TRunResult Run = Folder.Run({"--clipboard"});
            QVERIFY2(!Run.Crashed && Run.ExitCode == 0, Run.Err.constData());
        } else {
            const TShippedWindows Windows(QStringLiteral("en"));
            auto* Memo = Windows.Main->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Passwords"));
            Memo->setPlainText(QStringLiteral("Pa55-wörd\nzweites"));
            if (Copy.startsWith(QLatin1String("Action"))) {
                Windows.Main->findChild<QAction*>(Copy)->trigger();
            } else {
                Memo->selectAll();
                Memo->copy();
            }
        }
        QCoreApplication::processEvents();
        const TNativeClipboard Clipboard;
        QVERIFY(Clipboard.IsOpen());
        QVERIFY(QRegularExpression(QLatin1Char('^') + ExpectedText + QLatin1Char('$'))
                    .match(Clipboard.Text().value_or(QString()))
                    .hasMatch());
        const QMap<QString, QByteArray> Formats = Clipboard.NamedFormats();
        const QString Names = QStringList(Formats.keys()).join(QLatin1String(", "));
        // Windows documents the first as working by being there; the others as a DWORD 0, "no".
        // Clipboard managers skip a change that carries the last one.
        QVERIFY2(Formats.contains(QStringLiteral("ExcludeClipboardContentFromMonitorProcessing")), qPrintable(Names));
        QVERIFY2(Formats.contains(QStringLiteral("Clipboard Viewer Ignore")), qPrintable(Names));
        const QByteArray Zero(4, '\0');
        QCOMPARE(Formats.value(QStringLiteral("CanIncludeInClipboardHistory")).left(4), Zero);
        QCOMPARE(Formats.value(QStringLiteral("CanUploadToCloudClipboard")).left(4), Zero);
        // No format under a mime-style name that Windows would not know.
        QVERIFY2(!Names.contains(QLatin1String("x-qt-windows-mime")), qPrintable(Names));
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
