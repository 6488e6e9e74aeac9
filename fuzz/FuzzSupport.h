// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the fuzz targets: a scratch folder for parsers that read files by name,
// and the one way a target reports a broken property (an abort, which libFuzzer keeps as a crash).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// A folder that lives as long as the fuzzing process; created on first use.
inline QString FuzzScratchFolder()
{
    static QTemporaryDir Folder(QDir::tempPath() + QStringLiteral("/vornak-fuzz-XXXXXX"));
    if (!Folder.isValid())
        std::abort();
    return Folder.path();
}

// Replaces the scratch file Name with the bytes and returns its full path.
inline QString WriteFuzzFile(const QString& Name, const char* Data, std::size_t Size)
{
    const QString FileName = FuzzScratchFolder() + u'/' + Name;
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Data, qint64(Size)) != qint64(Size))
        std::abort();
    return FileName;
}

// Aborts with the broken property when Condition is false.
inline void FuzzCheck(bool Condition, const char* Property)
{
    if (!Condition) {
        std::fprintf(stderr, "broken property: %s\n", Property);
        std::abort();
    }
}
