// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/uClipboardWayland.h"

#include "base/uError.h"
#include "base/uFormat.h"
#include "base/uResourceStrings.h"

namespace {
TResourceString sWlClipboardMissing("ubatch.swlclipboardmissing",
                                    "The program %s (package wl-clipboard) is not installed.");
TResourceString sWlCopyFailed("ubatch.swlcopyfailed", "wl-copy could not put the passwords on the clipboard: %s");
TResourceString sWlCopyKeepsFile("ubatch.swlcopykeepsfile",
                                 "The passwords are served by wl-copy, which keeps a copy of them in a file while it "
                                 "serves them: %s");
} // namespace

bool TWlCopyClipboardBackend::Serves(const TClipboardSession& Session) const
{
    return Session.Platform == TClipboardPlatform::Unix && Session.HasWayland;
}

QString TWlCopyClipboardBackend::StandInLine(const QString& Reason) const
{
    return FormatMessage(sWlCopyKeepsFile.Text(), {Reason});
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include "app/uClipboardHelper.h"
#include "base/uSecretWipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {
// The one type wl-copy offers (with its aliases); named, so that it does not guess one from the
// passwords. wl-copy cannot offer the password-manager hint beside it.
const QString WaylandTextType = QStringLiteral("text/plain;charset=utf-8");

QString FindWlClipboardTool(const char* Name)
{
    const QString Tool = QStandardPaths::findExecutable(QLatin1String(Name));
    if (Tool.isEmpty())
        throw EVornakError(FormatMessage(sWlClipboardMissing.Text(), {QLatin1String(Name)}));
    return Tool;
}

// In wl-copy's child between fork and exec: none of the caller's descriptors beyond the standard
// ones survives the exec, and it gets a session of its own, as the holder does.
void DetachWlCopy()
{
    if (syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int Descriptor = 3, Last = int(sysconf(_SC_OPEN_MAX)); Descriptor < Last; ++Descriptor)
            fcntl(Descriptor, F_SETFD, FD_CLOEXEC);
    setsid();
}

// wl-copy forks a background process of its own that serves the clipboard until another program
// takes it; it ends once that process has the clipboard. That process outlives the run: a
// descriptor of the caller's kept open there would keep a reader of the run's output waiting.
void RunWlCopy(const QString& Text)
{
    QProcess Process;
    Process.setStandardOutputFile(QProcess::nullDevice());
    Process.setWorkingDirectory(QDir::rootPath());
    Process.setChildProcessModifier(DetachWlCopy);
    Process.start(FindWlClipboardTool("wl-copy"), {QStringLiteral("--type"), WaylandTextType});
    if (!Process.waitForStarted())
        throw EVornakError(FormatMessage(sWlCopyFailed.Text(), {Process.errorString()}));
    const QByteArray Bytes = Text.toUtf8();
    Process.write(Bytes);
    WipeInPlace(Bytes);
    Process.closeWriteChannel();
    if (Process.waitForFinished(10000) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0)
        return;
    const QString Reason = QString::fromLocal8Bit(Process.readAllStandardError()).trimmed();
    throw EVornakError(FormatMessage(sWlCopyFailed.Text(), {Reason.isEmpty() ? Process.errorString() : Reason}));
}

void ClearWaylandClipboard()
{
    QProcess::execute(FindWlClipboardTool("wl-copy"), {QStringLiteral("--clear")});
}

// The clearer compares what the clipboard holds with the passwords through their fingerprint, so
// it keeps no copy of them.
QByteArray FingerprintHandOver(const QString& Text)
{
    const QByteArray Bytes = Text.toUtf8();
    const QByteArray HandOver = TClipboardFingerprint::Of(Bytes).Bytes();
    WipeInPlace(Bytes);
    return HandOver;
}

// Whether the Wayland clipboard holds the text of the fingerprint.
bool ClipboardMatches(const TClipboardFingerprint& Fingerprint)
{
    QProcess Paste;
    Paste.setStandardInputFile(QProcess::nullDevice());
    Paste.setStandardErrorFile(QProcess::nullDevice());
    Paste.start(FindWlClipboardTool("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), WaylandTextType});
    if (!Paste.waitForFinished(10000) || Paste.exitStatus() != QProcess::NormalExit || Paste.exitCode() != 0)
        return false;
    const QByteArray Bytes = Paste.readAllStandardOutput();
    const bool Matches = Fingerprint.Matches(Bytes);
    WipeInPlace(Bytes);
    return Matches;
}

// wl-copy has no delay: the clearer, this executable again, empties the clipboard after it if the
// clipboard still holds these passwords. Without it the passwords would stay, so they are taken
// off at once.
void StartWaylandClearer(const QString& Text, int ClearAfterSeconds)
{
    if (!StartClipboardHelper(HandOverOf(ClearAfterSeconds, TClipboardHelperRole::WaylandClearer), FingerprintHandOver(Text)))
        return;
    ClearWaylandClipboard();
    throw EVornakError(sClipboardHolderFailed.Text());
}

} // namespace

void TWlCopyClipboardBackend::Copy(const QString& Text, int ClearAfterSeconds) const
{
    RunWlCopy(Text);
    if (ClearAfterSeconds > 0)
        StartWaylandClearer(Text, ClearAfterSeconds);
}

int RunWaylandClearer(int& Argc, char** Argv, const TClipboardHandOver& HandOver)
{
    const QCoreApplication App(Argc, Argv);
    QFile Input;
    if (!Input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const std::optional<TClipboardFingerprint> Expected = TClipboardFingerprint::FromBytes(Input.readAll());
    if (!Expected || !ReportClipboardHelperReady())
        return 1;
    std::this_thread::sleep_for(std::chrono::seconds(HandOver.ClearAfterSeconds));
    // wl-copy can only give the clipboard up, after which a manager may bring the passwords back:
    // looked at again and cleared again, a few times.
    for (int Clears = 0; Clears < ClipboardMostClears && ClipboardMatches(*Expected); ++Clears) {
        ClearWaylandClipboard();
        std::this_thread::sleep_for(std::chrono::milliseconds(ClipboardLookAgainMs));
    }
    return 0;
}

#else
void TWlCopyClipboardBackend::Copy(const QString&, int) const
{
    throw EVornakError(FormatMessage(sWlClipboardMissing.Text(), {QStringLiteral("wl-copy")}));
}
#endif
