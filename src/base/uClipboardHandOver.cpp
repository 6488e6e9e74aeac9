// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uClipboardHandOver.h"

#include <QList>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Passes a clipboard hand-over to a started process as comma-separated text in an environment
// variable, and lets that process answer over standard output. Writer and reader share the field
// order and this role word.
constexpr char WaylandClearerRole[] = "wayland";
}

QByteArray ClipboardHandOverPayload(const TClipboardHandOver& HandOver)
{
    const QByteArray Payload = QByteArray::number(HandOver.ClearAfterSeconds) + ',' + QByteArray::number(HandOver.CallerPid);
    return HandOver.Role == TClipboardHelperRole::WaylandClearer ? Payload + ',' + WaylandClearerRole : Payload;
}

std::optional<TClipboardHandOver> ClipboardHandOverOfThisProcess()
{
    const QByteArray Payload = qgetenv(ClipboardHolderVariable);
    if (Payload.isEmpty())
        return std::nullopt;
    const QList<QByteArray> Fields = Payload.split(',');
    // value() yields an empty array past the end, so "30,4711" has no third field and means
    // Holder, while "30,4711,wayland" means WaylandClearer.
    const TClipboardHelperRole Role =
        Fields.value(2) == WaylandClearerRole ? TClipboardHelperRole::WaylandClearer : TClipboardHelperRole::Holder;
    return TClipboardHandOver{Role, Fields.value(0).toInt(), Fields.value(1).toLongLong()};
}

#ifdef Q_OS_UNIX
bool ReportClipboardHelperReady()
{
    // This has to come before descriptor 1 is replaced, or the byte would go to /dev/null.
    if (write(STDOUT_FILENO, "1", 1) != 1)
        return false;
    const int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
    close(Null);
    return true;
}
#endif
