// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Writes and reads whole files for tests; a write succeeds only if the folder exists or can be
// made, the file opens and all bytes are taken.
bool WriteTestFile(const QString& FileName, const QByteArray& Bytes)
{
    QFile File(FileName);
    return QDir().mkpath(QFileInfo(FileName).absolutePath()) && File.open(QIODevice::WriteOnly) &&
           File.write(Bytes) == Bytes.size();
}

QByteArray ReadTestFile(const QString& FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}
