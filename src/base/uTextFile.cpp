// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/uTextFile.h"

#include "base/uResourceStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

TResourceString sNotARegularFile("utextfile.snotaregularfile", "Not a regular file");

namespace {
bool StartsWith(const QByteArray& Bytes, std::initializer_list<unsigned char> Prefix)
{
    if (Bytes.size() < qsizetype(Prefix.size()))
        return false;
    qsizetype I = 0;
    for (unsigned char C : Prefix)
        if (static_cast<unsigned char>(Bytes[I++]) != C)
            return false;
    return true;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF); a truncated
// sequence at the end counts as invalid.
bool IsValidUtf8(const QByteArray& Bytes)
{
    const auto* P = reinterpret_cast<const unsigned char*>(Bytes.constData());
    const auto* End = P + Bytes.size();
    while (P < End) {
        const unsigned char C = *P++;
        if (C < 0x80)
            continue;
        int Count;
        char32_t Code;
        if (C >= 0xC2 && C <= 0xDF) {
            Count = 1;
            Code = C & 0x1F;
        } else if (C >= 0xE0 && C <= 0xEF) {
            Count = 2;
            Code = C & 0x0F;
        } else if (C >= 0xF0 && C <= 0xF4) {
            Count = 3;
            Code = C & 0x07;
        } else {
            return false;
        }
        if (End - P < Count)
            return false;
        for (int I = 0; I < Count; ++I) {
            if ((P[I] & 0xC0) != 0x80)
                return false;
            Code = (Code << 6) | (P[I] & 0x3F);
        }
        P += Count;
        if ((Count == 2 && (Code < 0x800 || (Code >= 0xD800 && Code <= 0xDFFF))) ||
            (Count == 3 && (Code < 0x10000 || Code > 0x10FFFF)))
            return false;
    }
    return true;
}

QString DecodeWith(QStringDecoder::Encoding Encoding, QByteArrayView Bytes)
{
    QStringDecoder Decoder(Encoding, QStringDecoder::Flag::Stateless);
    return Decoder.decode(Bytes);
}
} // namespace

TTextEncoding DetectTextEncoding(const QByteArray& Bytes)
{
    if (StartsWith(Bytes, {0xEF, 0xBB, 0xBF}))
        return TTextEncoding::Utf8Bom;
    if (StartsWith(Bytes, {0xFF, 0xFE}))
        return TTextEncoding::Utf16LE;
    if (StartsWith(Bytes, {0xFE, 0xFF}))
        return TTextEncoding::Utf16BE;
    return IsValidUtf8(Bytes) ? TTextEncoding::Utf8 : TTextEncoding::Windows1252;
}

QString DecodeWindows1252(const QByteArray& Bytes)
{
    // 0x80..0x9F are the only codes where Windows-1252 differs from Latin-1; the five
    // unassigned ones map to the C1 control of the same value, as Windows does.
    static const char16_t High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString Text(Bytes.size(), Qt::Uninitialized);
    QChar* Out = Text.data();
    for (char Byte : Bytes) {
        const auto Code = static_cast<unsigned char>(Byte);
        *Out++ = (Code >= 0x80 && Code < 0xA0) ? QChar(High[Code - 0x80]) : QChar(Code);
    }
    return Text;
}

QString DecodeText(const QByteArray& Bytes)
{
    switch (DetectTextEncoding(Bytes)) {
    case TTextEncoding::Utf8Bom:
        return DecodeWith(QStringDecoder::Utf8, QByteArrayView(Bytes).sliced(3));
    case TTextEncoding::Utf16LE:
        return DecodeWith(QStringDecoder::Utf16LE, QByteArrayView(Bytes).sliced(2));
    case TTextEncoding::Utf16BE:
        return DecodeWith(QStringDecoder::Utf16BE, QByteArrayView(Bytes).sliced(2));
    case TTextEncoding::Windows1252:
        return DecodeWindows1252(Bytes);
    case TTextEncoding::Utf8:
        break;
    }
    return QString::fromUtf8(Bytes);
}

bool ReadFileBytes(const QString& FileName, QByteArray& Bytes, QString* ErrorText)
{
    // Opening a named pipe waits for a writer, and a device such as /dev/zero never ends: only
    // regular files (or links to one) are read.
    const QFileInfo Info(FileName);
    if (Info.exists() && !Info.isFile()) {
        if (ErrorText)
            *ErrorText = sNotARegularFile.Text();
        return false;
    }
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly)) {
        if (ErrorText)
            *ErrorText = File.errorString();
        return false;
    }
    Bytes = File.readAll();
    if (File.error() != QFileDevice::NoError) {
        if (ErrorText)
            *ErrorText = File.errorString();
        return false;
    }
    return true;
}

bool ReadTextFile(const QString& FileName, QString& Text, QString* ErrorText)
{
    QByteArray Bytes;
    if (!ReadFileBytes(FileName, Bytes, ErrorText))
        return false;
    Text = DecodeText(Bytes);
    return true;
}

QByteArray EncodeLines(const QStringList& Lines)
{
    QByteArray Bytes;
    qsizetype Size = 0;
    for (const QString& Line : Lines)
        Size += Line.size() * 3 + 2;
    Bytes.reserve(Size);
    for (const QString& Line : Lines) {
        Bytes += Line.toUtf8();
        Bytes += "\r\n";
    }
    return Bytes;
}

bool WriteAll(QIODevice& Device, const QByteArray& Bytes, QString* ErrorText)
{
    for (qint64 Written = 0; Written < Bytes.size();) {
        // After a short write the next one fails with the file system's reason.
        const qint64 Count = Device.write(Bytes.constData() + Written, Bytes.size() - Written);
        if (Count <= 0) {
            if (ErrorText)
                *ErrorText = Device.errorString();
            return false;
        }
        Written += Count;
    }
    return true;
}

bool WriteFileStream(const QString& FileName, const TContentWriter& Write, QString* ErrorText)
{
    const auto Fail = [&FileName, ErrorText](const QString& Message) {
        if (ErrorText)
            *ErrorText = QStringLiteral("%1: %2").arg(FileName, Message);
        return false;
    };
    // QSaveFile writes a temporary file and renames it over the target, which the folder's
    // permission would allow even for a read-only file; a read-only file stays untouched.
    const QFileInfo Info(FileName);
    if (Info.exists() && Info.isFile() && !Info.isWritable())
        return Fail(QStringLiteral("Permission denied"));
    QSaveFile File(FileName);
    // Unbuffered, so that a short write (disk full) shows here: written from Qt's buffer at
    // commit, its error is lost and the truncated file replaces the old one as a success.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(File.errorString());
    QString WriteError;
    if (!Write(File, &WriteError))
        return Fail(WriteError);
    if (!File.commit())
        return Fail(File.errorString());
    return true;
}

bool WriteFileBytes(const QString& FileName, const QByteArray& Bytes, QString* ErrorText)
{
    return WriteFileStream(
        FileName, [&Bytes](QIODevice& Device, QString* WriteError) { return WriteAll(Device, Bytes, WriteError); },
        ErrorText);
}

bool SaveLinesToFile(const QStringList& Lines, const QString& FileName, QString* ErrorText)
{
    return WriteFileBytes(FileName, EncodeLines(Lines), ErrorText);
}
