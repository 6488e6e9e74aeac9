// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory said in words: what a run was building when an allocation failed, and
// how much memory a run may still take.
#pragma once

#include <QString>

// While it lives, What (already translated: "10000000 passwords of 1000 characters") is what the
// run builds, for the message of an allocation that fails meanwhile, also once the exception has
// left the guard. Guards nest; the innermost names the most.
class TMemoryUse
{
public:
    explicit TMemoryUse(const QString& What);
    ~TMemoryUse();
    TMemoryUse(const TMemoryUse&) = delete;
    TMemoryUse& operator=(const TMemoryUse&) = delete;

private:
    QString FPrevious;
    int FExceptions;
};

// "Not enough memory for <what is being built>." or, outside every guard, "Not enough memory.".
QString OutOfMemoryMessage();

// The bytes this process may still allocate: the system's available memory, or less where an
// address space limit (ulimit -v) leaves less; -1 where neither can be read.
qint64 AvailableMemory();
