// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where whole text files are read (byte-order-mark detection, Windows-1252
// fallback) and written (UTF-8 without BOM, CR LF, replaced atomically through QSaveFile).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

enum class TTextEncoding
{
    Utf8,      // no BOM, valid UTF-8
    Utf8Bom,   // EF BB BF
    Utf16LE,   // FF FE
    Utf16BE,   // FE FF
    Windows1252 // no BOM and not valid UTF-8: a legacy 8-bit file
};

// Which encoding the bytes are in, by BOM first, then by UTF-8 validity.
TTextEncoding DetectTextEncoding(const QByteArray& Bytes);
// The text of the bytes, without the BOM. Line ends are left as they are.
QString DecodeText(const QByteArray& Bytes);
QString DecodeWindows1252(const QByteArray& Bytes);

// Reads the whole file. Returns false (and the file system's message) when it cannot be read or
// is not a regular file (a folder, a named pipe, a device).
bool ReadFileBytes(const QString& FileName, QByteArray& Bytes, QString* ErrorText = nullptr);
bool ReadTextFile(const QString& FileName, QString& Text, QString* ErrorText = nullptr);

// UTF-8 without BOM; every line followed by CR LF, the last one included. No lines, no bytes.
QByteArray EncodeLines(const QStringList& Lines);

// Replaces the file with Bytes as one step: either the complete new content is there afterwards
// or the old file is left as it was. An existing file that is read-only is not replaced.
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
