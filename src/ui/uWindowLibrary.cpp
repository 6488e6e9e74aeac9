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
#include "ui/uClipboardHolder.h"
#include "ui/uDisplayProbe.h"
#include "ui/uMessages.h"
#include "ui/uQuietStart.h"
#include "ui/uRightToLeft.h"
#include "ui/uSecretClipboard.h"

#include <QApplication>

#include <memory>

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

// The platforms Qt is to try, and what must live until Qt has connected to its display.
struct TPlatformChoice
{
    bool Fallback = false;
    // An X server that loses its last client resets, and Qt's connection would fail during the
    // reset: the probe's connection is kept until Qt has made its own.
    std::unique_ptr<TX11Probe> Display;
};

// Qt aborts when its platform cannot start. Unless the user chose one, the desktop's platforms
// are tried in turn, ending on the offscreen one that always starts; the platform name then
// tells whether a display was reached. Qt's X11 platform waits for the server's answer without
// a limit, so without Wayland the X display is asked first, with one, and left out when it does
// not answer. Under Wayland it is not asked: that could start an X server only to ask it.
TPlatformChoice ChoosePlatforms(int Argc, char** Argv)
{
    TPlatformChoice Choice;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformChosen(Argc, Argv))
        return Choice;
    Choice.Fallback = true;
    QByteArray Platforms;
    const bool Wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (Wayland)
        Platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!Wayland)
            Choice.Display = std::make_unique<TX11Probe>(std::chrono::seconds(3));
        if (!Choice.Display || Choice.Display->Answered())
            Platforms += "xcb;";
    }
    qputenv("QT_QPA_PLATFORM", Platforms + "offscreen");
#else
    Q_UNUSED(Argc);
    Q_UNUSED(Argv);
#endif
    return Choice;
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

int RunWindow(int* Argc, char** Argv)
{
    TPlatformChoice Platforms = ChoosePlatforms(*Argc, Argv);
    // Read before Qt takes its own options out of the arguments.
    QStringList Arguments;
    for (int I = 0; I < *Argc; ++I)
        Arguments.append(QString::fromLocal8Bit(Argv[I]));
    QApplication App(*Argc, Argv);
    Platforms.Display.reset();
    int Status = 0;
    try {
        LoadProgramState();
        TranslateLateResourceStrings();
        if (const std::optional<Qt::LayoutDirection> Direction =
                WindowLayoutDirection(Arguments, Languages.LayoutDirection()))
            QGuiApplication::setLayoutDirection(*Direction);
        if (Platforms.Fallback && IsOffscreen())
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

QCoreApplication* CreateGuiApplication(int* Argc, char** Argv)
{
    const TPlatformChoice Platforms = ChoosePlatforms(*Argc, Argv);
    std::unique_ptr<QApplication> App = StartQuietly<QApplication>(Argc, Argv);
    if (Platforms.Fallback && IsOffscreen())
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
        .RunClipboardHolder = ::RunClipboardHolder,
        .CreateGuiApplication = CreateGuiApplication,
        .CopyToClipboard = CopyToClipboard,
    };
    return &Entries;
}
