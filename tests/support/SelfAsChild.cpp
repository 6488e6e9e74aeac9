// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SelfAsChild.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// The user and group nobody, whom a root run's unprivileged child becomes.
constexpr int UnprivilegedId = 65534;

// The effective user id decides, as it is what file permissions are checked against; on a system
// that is not Unix the answer is always no.
bool IsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}
} // namespace

TChildResult RunChild(const QStringList& Arguments, EChildUser User)
{
    QProcess Process;
    // The marker goes first because ChildArguments accepts it only as argv[1].
    const QStringList Command =
        QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--child")} + Arguments;
    // setpriv becomes the program started, and its options are followed by this program's own
    // command line, which it runs under the changed ids.
    if (User == EChildUser::Unprivileged && IsRoot())
        Process.start(AsUnprivileged().first(), AsUnprivileged().mid(1) + Command);
    else
        Process.start(Command.first(), Command.mid(1));
    // kill only asks for the end, so a second wait collects it; a child ended this way has no
    // normal exit and yields -1.
    if (!Process.waitForFinished(60000)) {
        Process.kill();
        Process.waitForFinished();
    }
    return {Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1,
            QString::fromUtf8(Process.readAllStandardOutput()), QString::fromUtf8(Process.readAllStandardError())};
}

std::optional<QStringList> ChildArguments(int argc, char** argv)
{
    // The count is tested first, so argv[1] is read only when it exists. A lone "--child" gives an
    // empty list, which differs from nullopt.
    if (argc < 2 || qstrcmp(argv[1], "--child") != 0)
        return std::nullopt;
    QStringList Arguments;
    for (int I = 2; I < argc; ++I)
        Arguments.append(QString::fromLocal8Bit(argv[I]));
    return Arguments;
}

QStringList AsUnprivileged()
{
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(UnprivilegedId),
            QStringLiteral("--regid=%1").arg(UnprivilegedId), QStringLiteral("--clear-groups")};
}

bool CanRunUnprivileged()
{
    return !IsRoot() || !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

bool PrepareUnprivilegedFile(const QString& FileName, const QByteArray& Content)
{
    if (!WriteTestFile(FileName, Content))
        return false;
#ifdef Q_OS_UNIX
    // Only the file and the folder directly holding it change owner; folders further up keep
    // theirs.
    if (IsRoot())
        for (const QString& Path : {QFileInfo(FileName).absolutePath(), FileName})
            if (chown(QFile::encodeName(Path).constData(), UnprivilegedId, UnprivilegedId) != 0)
                return false;
#endif
    return true;
}
