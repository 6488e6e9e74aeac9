// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uMemoryUse.h"

#include "base/uFormat.h"
#include "base/uResourceStrings.h"

#include <QFile>

#include <algorithm>
#include <exception>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

// Guards keep one description per thread of the work in progress, and the out-of-memory message is
// built from it. Each guard saves the description it replaces and puts it back on a normal end, so
// nested guards must end in reverse order, as scoped objects do. The memory figure is separate: on
// Linux it is the smaller of what the system reports and what the address space limit leaves.
TResourceString sNotEnoughMemoryFor("umemoryuse.snotenoughmemoryfor", "Not enough memory for %s.");
TResourceString sNotEnoughMemory("umemoryuse.snotenoughmemory", "Not enough memory.");

namespace {
thread_local QString CurrentUse;

#ifdef Q_OS_LINUX
// The figure after Key in a /proc file of "Key: N kB" lines, in bytes; -1 without one.
qint64 ProcFigure(const char* FileName, const QByteArray& Key)
{
    QFile File(QString::fromLatin1(FileName));
    if (!File.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& Line : File.readAll().split('\n'))
        if (Line.startsWith(Key)) {
            bool Ok = false;
            // Key has to include the colon: with "MemAvailable:" cut off, "   2048 kB" trims to
            // "2048 kB", whose first word gives 2048 and so 2097152 bytes.
            const qint64 Kilobytes = Line.mid(Key.size()).trimmed().split(' ').value(0).toLongLong(&Ok);
            return Ok ? Kilobytes * 1024 : -1;
        }
    return -1;
}
#endif
} // namespace

// The number of exceptions in flight is kept, not just whether there is one, so a guard made
// during another exception's unwinding still recognises its own normal end.
TMemoryUse::TMemoryUse(const QString& What) : FPrevious(CurrentUse), FExceptions(std::uncaught_exceptions())
{
    CurrentUse = What;
}

TMemoryUse::~TMemoryUse()
{
    // Left by an exception, the guard keeps naming its use for the handler that catches it.
    if (std::uncaught_exceptions() == FExceptions)
        CurrentUse = FPrevious;
}

QString OutOfMemoryMessage()
{
    return CurrentUse.isEmpty() ? sNotEnoughMemory.Text() : FormatMessage(sNotEnoughMemoryFor.Text(), {CurrentUse});
}

qint64 AvailableMemory()
{
#ifdef Q_OS_LINUX
    qint64 Available = ProcFigure("/proc/meminfo", "MemAvailable:");
    rlimit Limit{};
    if (getrlimit(RLIMIT_AS, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY) {
        const qint64 Used = ProcFigure("/proc/self/status", "VmSize:");
        if (Used >= 0) {
            // Held at 0, because use above the limit would give a negative figure, which callers
            // read as unknown.
            const qint64 Left = std::max<qint64>(qint64(Limit.rlim_cur) - Used, 0);
            Available = Available < 0 ? Left : std::min(Available, Left);
        }
    }
    return Available;
#else
    return -1;
#endif
}
