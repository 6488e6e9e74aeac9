// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uDesktopOpener.h"

#include "base/uFormat.h"
#include "ui/uFunctions.h"
#include "ui/uMessages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace {
// The link as the user knows it: a file by its path.
QString ShownTarget(const QUrl& Url)
{
    return Url.isLocalFile() ? QDir::toNativeSeparators(Url.toLocalFile()) : Url.toString();
}
} // namespace

QString TDesktopOpener::OpenerProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

void TDesktopOpener::Install()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    static QPointer<TDesktopOpener> Installed;
    // In a Flatpak or Snap sandbox Qt asks the desktop portal, which answers by itself.
    const bool Sandboxed = QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
    if (Installed || Sandboxed || OpenerProgram().isEmpty())
        return;
    Installed = new TDesktopOpener(qApp);
    for (const char* Scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(Scheme), Installed, "Open");
#endif
}

void TDesktopOpener::Open(const QUrl& Url)
{
    // Not detached, so that its exit status arrives; an opener that keeps running (a browser it
    // started in the foreground) is simply left alone.
    auto* Opener = new QProcess(this);
    Opener->setProgram(OpenerProgram());
    Opener->setArguments({Url.toString(QUrl::FullyEncoded)});
    Opener->setProcessChannelMode(QProcess::ForwardedChannels);
    Opener->setStandardInputFile(QProcess::nullDevice());
    const QString Target = ShownTarget(Url);
    const auto Failed = [Target] {
        ShowMessage(TMessageKind::Warning, FormatMessage(msg_shell_execute_error.Text(), {Target}));
    };
    connect(Opener, &QProcess::finished, this, [Opener, Failed](int ExitCode, QProcess::ExitStatus Status) {
        Opener->deleteLater();
        if (Status != QProcess::NormalExit || ExitCode != 0)
            Failed();
    });
    connect(Opener, &QProcess::errorOccurred, this, [Opener, Failed](QProcess::ProcessError Error) {
        if (Error != QProcess::FailedToStart)
            return;
        Opener->deleteLater();
        Failed();
    });
    Opener->start();
}
