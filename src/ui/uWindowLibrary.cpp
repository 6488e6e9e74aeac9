// SPDX-License-Identifier: GPL-3.0-or-later
// The window library's entry points (see uWindowEntry.h): the window start-up, the clipboard
// holder, the in-process clipboard of Windows and macOS.
#include "ui/uWindowEntry.h"

#include "base/uBuildConfig.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "startup/uStartUp.h"
#include "ui/fMain.h"
#include "ui/uMessages.h"
#include "ui/uSecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTimer>

#include <memory>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#define VORNAK_CLIPBOARD_HOLDER 1
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {
TResourceString sDisplayUnreachable("ubatch.sdisplayunreachable",
                                    "The display cannot be reached (DISPLAY=%s, WAYLAND_DISPLAY=%s).");

bool IsOffscreen()
{
    const QString Platform = QGuiApplication::platformName();
    return Platform == QLatin1String("offscreen") || Platform == QLatin1String("minimal");
}

// Whether the command line chooses Qt's platform (-platform NAME), which Qt prefers to QT_QPA_PLATFORM.
bool PlatformChosen(int Argc, char** Argv)
{
    for (int I = 1; I < Argc; ++I)
        if (qstrcmp(Argv[I], "-platform") == 0 || qstrcmp(Argv[I], "--platform") == 0)
            return true;
    return false;
}

// Qt aborts when its platform cannot start. Unless the user chose one, the desktop's platforms
// are tried in turn, ending on the offscreen one that always starts; the platform name then
// tells whether a display was reached.
bool AllowPlatformFallback(int Argc, char** Argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformChosen(Argc, Argv))
        return false;
    QByteArray Platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        Platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Platforms += "xcb;";
    qputenv("QT_QPA_PLATFORM", Platforms + "offscreen");
    return true;
#else
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
    return false;
#endif
}

QString DisplayUnreachableText()
{
    return FormatMessage(sDisplayUnreachable.Text(),
                         {qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY")});
}

// Always on standard error, and in an error box as well unless the platform is offscreen (where
// nobody could close it).
void ReportStartupError(const QString& Text)
{
    PrintToStandardError(Text);
    if (!IsOffscreen())
        ShowMessage(TMessageKind::Error, Text);
}

// Qt's warnings while a platform is tried (a display that does not answer) are not the user's
// concern; what failed is reported in our own words.
class TQuietPlatformStart
{
public:
    TQuietPlatformStart()
        : FPrevious(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}))
    {
    }
    ~TQuietPlatformStart() { qInstallMessageHandler(FPrevious); }
    TQuietPlatformStart(const TQuietPlatformStart&) = delete;
    TQuietPlatformStart& operator=(const TQuietPlatformStart&) = delete;

private:
    QtMessageHandler FPrevious;
};

template <typename TApplication>
std::unique_ptr<TApplication> StartQuietly(int* Argc, char** Argv)
{
    const TQuietPlatformStart Quiet;
    return std::make_unique<TApplication>(*Argc, Argv);
}

void ShowMainWindow(QApplication& App)
{
    App.setApplicationName(QLatin1String(Config::ApplicationName));
    App.setOrganizationName(QLatin1String(Config::VendorName));
    // Ties the window to the installed desktop entry (its icon and name under Wayland).
    App.setDesktopFileName(QStringLiteral(VORNAK_APP_ID));
    // Closing the main window ends the message loop; its dialogs, made when first shown, have it
    // as their parent, so they never keep the loop running on their own.
    const auto FormMain = std::make_unique<TFormMain>();
    FormMain->show();
    App.exec();
}

#ifdef VORNAK_CLIPBOARD_HOLDER
// The secret of the holder: one copy, wiped before the process ends on any path.
QString& HeldText()
{
    static QString Text;
    return Text;
}

// Writes over the shared buffer itself (the clipboard's data holds the same one), never a copy.
void WipeHeldText()
{
    const QString& Text = HeldText();
    volatile char16_t* Data = const_cast<char16_t*>(reinterpret_cast<const char16_t*>(Text.constData()));
    for (qsizetype I = 0; I < Text.size(); ++I)
        Data[I] = 0;
}

QByteArray ReadStandardInput()
{
    QByteArray Bytes;
    char Buffer[4096];
    for (;;) {
        const ssize_t Count = read(STDIN_FILENO, Buffer, sizeof Buffer);
        if (Count < 0 && errno == EINTR)
            continue;
        if (Count <= 0)
            break;
        Bytes.append(Buffer, Count);
    }
    std::memset(Buffer, 0, sizeof Buffer);
    return Bytes;
}

// Ends the process within a quarter second of the display going away. Qt's own reaction to a
// broken X connection runs the exit handlers while its other threads still hold locks, which can
// leave the holder hanging with the text in memory; this path touches nothing but the text.
void WatchDisplay(xcb_connection_t* Connection)
{
    const int Socket = xcb_get_file_descriptor(Connection);
    std::thread([Connection, Socket] {
        for (;;) {
            pollfd Poll{Socket, 0, 0};
            const int Ready = poll(&Poll, 1, 250);
            if (xcb_connection_has_error(Connection) ||
                (Ready > 0 && (Poll.revents & (POLLHUP | POLLERR | POLLNVAL)))) {
                WipeHeldText();
                _exit(0);
            }
        }
    }).detach();
}
#endif

int RunWindow(int* Argc, char** Argv)
{
    const bool Fallback = AllowPlatformFallback(*Argc, Argv);
    QApplication App(*Argc, Argv);
    int Status = 0;
    try {
        LoadProgramState();
        TranslateLateResourceStrings();
        if (const std::optional<Qt::LayoutDirection> Direction = Languages.LayoutDirection())
            QGuiApplication::setLayoutDirection(*Direction);
        if (Fallback && IsOffscreen())
            throw EVornakError(DisplayUnreachableText());
        ShowMainWindow(App);
        // The file is written once, at the end, while the windows still exist; a failed save is silent.
        SaveProgramState();
    } catch (const EVornakError& Error) {
        ReportStartupError(Error.Message());
        Status = 1;
    } catch (const std::exception& Error) {
        ReportStartupError(QString::fromLocal8Bit(Error.what()));
        Status = 1;
    }
    ReleaseProgramState();
    return Status;
}

int RunClipboardHolder(int* Argc, char** Argv)
{
#ifdef VORNAK_CLIPBOARD_HOLDER
    // No core file and no same-user ptrace or /proc/PID/mem: the text is a secret.
    prctl(PR_SET_DUMPABLE, 0);
    {
        QByteArray Bytes = ReadStandardInput();
        HeldText() = QString::fromUtf8(Bytes);
        std::memset(Bytes.data(), 0, size_t(Bytes.size()));
    }
    const int ClearAfterSeconds = qEnvironmentVariableIntValue("VORNAK_CLIPBOARD_HOLDER");

    qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
    const std::unique_ptr<QGuiApplication> App = StartQuietly<QGuiApplication>(Argc, Argv);
    auto* X11 = App->nativeInterface<QNativeInterface::QX11Application>();
    if (!X11 || !X11->connection()) {
        WipeHeldText();
        return 3;
    }
    WatchDisplay(X11->connection());
    QClipboard* Clipboard = QGuiApplication::clipboard();
    Clipboard->setMimeData(NewSecretMimeData(HeldText()));
    if (!Clipboard->ownsClipboard()) {
        WipeHeldText();
        return 1;
    }
    // Ready: tell the batch run, then let go of its standard output and error, so that a caller
    // that reads them until the end is not kept waiting by this process.
    if (write(STDOUT_FILENO, "1", 1) != 1) {
        WipeHeldText();
        return 1;
    }
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    close(Null);
    QObject::connect(Clipboard, &QClipboard::dataChanged, App.get(), [Clipboard] {
        if (!Clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    if (ClearAfterSeconds > 0)
        QTimer::singleShot(ClearAfterSeconds * 1000, App.get(), [Clipboard] {
            if (Clipboard->ownsClipboard())
                Clipboard->clear();
            QCoreApplication::quit();
        });
    App->exec();
    // Ending the process gives up the clipboard (the X server drops the selection of a client
    // that is gone); the exit handlers are skipped, as on the display watch's path.
    WipeHeldText();
    _exit(0);
#else
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
    return 1;
#endif
}

QCoreApplication* CreateGuiApplication(int* Argc, char** Argv)
{
    const bool Fallback = AllowPlatformFallback(*Argc, Argv);
    std::unique_ptr<QApplication> App = StartQuietly<QApplication>(Argc, Argv);
    if (Fallback && IsOffscreen())
        return nullptr;
    return App.release();
}

void CopyToClipboard(const QString* Text)
{
    CopySecretText(*Text);
}

} // namespace

const TWindowEntries* VornakWindowEntries()
{
    static constexpr TWindowEntries Entries{
        .Version = WindowEntriesVersion,
        .RunWindow = RunWindow,
        .RunClipboardHolder = RunClipboardHolder,
        .CreateGuiApplication = CreateGuiApplication,
        .CopyToClipboard = CopyToClipboard,
    };
    return &Entries;
}
