// SPDX-License-Identifier: GPL-3.0-or-later
// The window library's entry points (see uWindowEntry.h): the window start-up, the clipboard
// holder, the in-process clipboard of Windows and macOS, and the error box of a failed batch run.
#include "ui/uWindowEntry.h"

#include "base/uBuildConfig.h"
#include "base/uClipboardHandOver.h"
#include "base/uConfig.h"
#include "base/uConsole.h"
#include "base/uError.h"
#include "base/uFormat.h"
#include "i18n/uLanguages.h"
#include "i18n/uTranslationKit.h"
#include "ui/fMain.h"
#include "ui/uClipboardHolder.h"
#include "ui/uDisplayProbe.h"
#include "ui/uMessages.h"
#include "ui/uProgramIcon.h"
#include "ui/uQuietStart.h"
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

// Qt aborts when its platform cannot start. Unless the user chose one, the desktop's platforms
// are tried in turn, ending on the offscreen one that always starts; the platform name then
// tells whether a display was reached.
bool AllowPlatformFallback()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    QByteArray Platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        Platforms += "wayland;";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Platforms += "xcb;";
    qputenv("QT_QPA_PLATFORM", Platforms + "offscreen");
    return true;
#else
    return false;
#endif
}

// Whether an application object started now goes to the X display: the platform chosen as xcb,
// or left to the fallback with DISPLAY set and no Wayland session before it.
bool OpensOnX11()
{
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    if (!Platform.isEmpty())
        return Platform.startsWith("xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
    App.setWindowIcon(ProgramIcon());
    // Ties the window to the installed desktop entry (its icon and name under Wayland).
    App.setDesktopFileName(QStringLiteral(VORNAK_APP_ID));
    // Closing the main window ends the message loop; its dialogs, made when first shown, have it
    // as their parent, so they never keep the loop running on their own.
    const auto FormMain = std::make_unique<TFormMain>();
    FormMain->show();
    App.exec();
}
} // namespace

int VornakRunWindow(int* Argc, char** Argv, const TStartUpSteps* Steps)
{
    const bool Fallback = AllowPlatformFallback();
    QApplication App(*Argc, Argv);
    int Status = 0;
    try {
        Steps->LoadState();
        TranslateLateResourceStrings();
        if (const std::optional<Qt::LayoutDirection> Direction = Languages.LayoutDirection())
            QGuiApplication::setLayoutDirection(*Direction);
        if (Fallback && IsOffscreen())
            throw EVornakError(DisplayUnreachableText());
        ShowMainWindow(App);
        // The file is written once, at the end, while the windows still exist; a failed save is silent.
        Steps->SaveState();
    } catch (const EVornakError& Error) {
        ReportStartupError(Error.Message());
        Status = 1;
    } catch (const std::exception& Error) {
        ReportStartupError(QString::fromLocal8Bit(Error.what()));
        Status = 1;
    }
    Steps->ReleaseState();
    return Status;
}

int VornakRunClipboardHolder(int* Argc, char** Argv)
{
    const int ClearAfterSeconds = ClipboardHandOverOfThisProcess().value_or(TClipboardHandOver{}).ClearAfterSeconds;
    return RunClipboardHolder(Argc, Argv, ClearAfterSeconds);
}

QCoreApplication* VornakCreateGuiApplication(int* Argc, char** Argv)
{
    const bool Fallback = AllowPlatformFallback();
    std::unique_ptr<QApplication> App = StartQuietly<QApplication>(Argc, Argv);
    if (Fallback && IsOffscreen())
        return nullptr;
    return App.release();
}

void VornakCopyToClipboard(const QString* Text)
{
    CopySecretText(*Text);
}

void VornakShowErrorBox(int* Argc, char** Argv, const QString* Text)
{
    // The message is on standard error already; a display that does not answer gets no box.
    std::optional<TX11Probe> Display;
    if (OpensOnX11() && !Display.emplace(std::chrono::milliseconds(1500)).Answered())
        return;
    AllowPlatformFallback();
    const std::unique_ptr<QApplication> App = StartQuietly<QApplication>(Argc, Argv);
    if (IsOffscreen())
        return;
    TranslateLateResourceStrings();
    ShowMessage(TMessageKind::Error, *Text);
}
