// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uRunningProgram.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <vector>
#include <windows.h>
#endif

QString RunningProgramFile()
{
#if defined(Q_OS_WIN)
    // Long paths reach 32767 characters; a full buffer means the name was cut.
    std::vector<wchar_t> Path(32768);
    const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
    return Length > 0 && Length < Path.size() ? QString::fromWCharArray(Path.data(), int(Length)) : QString();
#elif defined(Q_OS_LINUX)
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return QString();
#endif
}
