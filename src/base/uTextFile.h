// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where whole text files are read (byte-order-mark detection, Windows-1252
// for the bytes that are no UTF-8) and written (UTF-8 without BOM, CR LF, replaced atomically,
// private to their owner when new).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// The text of the bytes, without the byte-order mark (UTF-8, UTF-16 LE or BE). Without one,
// every valid UTF-8 sequence is read as UTF-8 and only the bytes that belong to no valid
// sequence as their Windows-1252 characters. Line ends are left as they are.
QString DecodeText(const QByteArray& Bytes);

// Reads the whole file. Returns false (and the file system's message) when it cannot be read or
// is not a regular file (a folder, a named pipe, a device).
bool ReadFileBytes(const QString& FileName, QByteArray& Bytes, QString* ErrorText = nullptr);
bool ReadTextFile(const QString& FileName, QString& Text, QString* ErrorText = nullptr);

// UTF-8 without BOM; every line followed by CR LF, the last one included. No lines, no bytes.
QByteArray EncodeLines(const QStringList& Lines);

// Replaces the file with Bytes as one step: either the complete new content is there afterwards
// or the old file is left as it was. An existing file that is read-only is not replaced.
// Symbolic links are followed and stay: their last target is replaced. The written file is the
// writer's: a new one gets mode 0600 whatever the umask, a replaced one of the writer's own keeps
// its mode and group, and anyone else's becomes the writer's with mode 0600. What exists and is no
// regular file (/dev/null, a named pipe, a socket) and a name of one of the process's own
// descriptors (/dev/stdout) are written into as they are, never replaced. In a folder that others
// may write to (/tmp, sticky or not), a link is followed and an existing file, pipe or socket
// written only when it belongs to the writer or to the folder's owner; anything else there is
// refused with a message naming it. The new content has no name until it is complete where the
// file system allows (else its temporary name goes on SIGINT, SIGTERM and SIGHUP), is synced
// before it takes the name, and a temporary that an earlier save of the file left is removed.
bool WriteFileBytes(const QString& FileName, const QByteArray& Bytes, QString* ErrorText = nullptr);
// The same replacement, with the new content streamed through Write in as many pieces as it
// likes (memory does not grow with the file). Write returns false to abandon the save, with its
// own message in ErrorText; the old file then stays as it was.
using TContentWriter = std::function<bool(QIODevice& Device, QString* ErrorText)>;
bool WriteFileStream(const QString& FileName, const TContentWriter& Write, QString* ErrorText = nullptr);
// Writes all of Bytes to Device; false (with Device's message) on a short or failed write.
bool WriteAll(QIODevice& Device, const QByteArray& Bytes, QString* ErrorText = nullptr);
// The saved list format: EncodeLines written by WriteFileBytes.
bool SaveLinesToFile(const QStringList& Lines, const QString& FileName, QString* ErrorText = nullptr);
