// SPDX-License-Identifier: GPL-3.0-or-later
// A Languages folder full of junk around one good catalogue: random bytes, empty and huge files,
// files without a header or a code, an unreadable file, folders, named pipes, a link to /dev/zero
// and broken links where .po files or flags should be. Shared with the batch fault test.
#pragma once

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

inline QByteArray RandomBytes(int Size)
{
    QByteArray Bytes(Size, Qt::Uninitialized);
    for (char& Byte : Bytes)
        Byte = char(QRandomGenerator::global()->bounded(256));
    return Bytes;
}

inline QByteArray Header(const QString& Name, const QString& Country = QStringLiteral("XX"))
{
    return QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"X-Language-Name: %1\\n\"\n\"X-Country: %2\\n\"\n\n")
        .arg(Name, Country)
        .toUtf8();
}

// Builds the junk folder around one good catalogue, copied in as Main.de.po; every entry that
// can be listed is also readable by others.
inline bool MakeJunkFolder(const QString& Folder, const QString& GoodCatalogue)
{
    QDir Dir(Folder);
    const QString Lcl = Folder + QStringLiteral("/LCLStrConsts");
    const QString Flags = Folder + QStringLiteral("/Flags");
    bool Ok = Dir.mkpath(Lcl) && Dir.mkpath(Flags) && Dir.mkpath(QStringLiteral("Folder.de.po")) &&
              QFile::copy(GoodCatalogue, Folder + QStringLiteral("/Main.de.po")) &&
              WriteTestFile(Folder + QStringLiteral("/Random.fr.po"), RandomBytes(64 * 1024)) &&
              WriteTestFile(Folder + QStringLiteral("/Empty.it.po"), QByteArray()) &&
              WriteTestFile(Folder + QStringLiteral("/NoHeader.es.po"), "msgid \"x\"\nmsgstr \"y\"\n") &&
              WriteTestFile(Folder + QStringLiteral("/Huge.pt.po"),
                            Header(QStringLiteral("Huge")) + QByteArray(20 << 20, 'x')) &&
              WriteTestFile(Folder + QStringLiteral("/Locked.nl.po"), Header(QStringLiteral("Locked"))) &&
              WriteTestFile(Folder + QStringLiteral("/de.po"), Header(QStringLiteral("No code"))) &&
              WriteTestFile(Folder + QStringLiteral("/x..po"), Header(QStringLiteral("Empty code"))) &&
              WriteTestFile(Folder + QStringLiteral("/Binary.ru.po"),
                            Header(QStringLiteral("Binary"), QStringLiteral("RU")) + RandomBytes(4096)) &&
              WriteTestFile(Flags + QStringLiteral("/de.png"), RandomBytes(2048)) &&
              Dir.mkpath(QStringLiteral("Flags/xx.png")) &&
              WriteTestFile(Lcl + QStringLiteral("/lclstrconsts.fr.po"), RandomBytes(4096));
    Ok = Ok && chmod(QFile::encodeName(Folder + QStringLiteral("/Locked.nl.po")).constData(), 0) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Folder + QStringLiteral("/Pipe.de.po")).constData(), 0666) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Lcl + QStringLiteral("/lclstrconsts.de.po")).constData(), 0666) == 0;
    Ok = Ok && mkfifo(QFile::encodeName(Flags + QStringLiteral("/ru.png")).constData(), 0666) == 0;
    Ok = Ok && symlink("Nowhere.po", QFile::encodeName(Folder + QStringLiteral("/Dangling.sv.po")).constData()) == 0;
    Ok = Ok && symlink("/dev/zero", QFile::encodeName(Folder + QStringLiteral("/Zero.fi.po")).constData()) == 0;
    Ok = Ok && symlink("Loop.da.po", QFile::encodeName(Folder + QStringLiteral("/Loop.da.po")).constData()) == 0;
    return Ok;
}
