// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document of Settings.ini: our own reader and writer, because the file's reading rules
// and its byte-exact written form are fixed and no library keeps both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

// The whole text converts to a 32-bit signed integer: optional leading spaces or tabs, an optional
// sign, then decimal digits, or hexadecimal after "$", "x", "X", "0x", "0X", octal after "&" and
// binary after "%". Those three may fill all 32 bits ("$FFFFFFFF" is -1); decimal must be in range.
bool TryStrToInt32(QStringView Text, qint32& Value);

class TIniFile
{
public:
    // Replaces the document by the parsed bytes: BOM detection, then the text rules below.
    void LoadFromBytes(const QByteArray& Bytes);
    // Line splitting, continuation, trimming, comments, sections and entries.
    void LoadFromText(const QString& Text);
    // The written form: UTF-8 without BOM, CR LF after every line, one empty line between sections.
    QByteArray SaveToBytes() const;
    void Clear() { FSections.clear(); }

    // Each read gives Default when the entry is missing or its value is unusable.
    QString ReadString(QStringView Section, QStringView Key, const QString& Default) const;
    qint32 ReadInteger(QStringView Section, QStringView Key, qint32 Default) const;
    bool ReadBool(QStringView Section, QStringView Key, bool Default) const;

    // An existing key is replaced in place, a new key goes to the end of its section, a new
    // section to the end of the document.
    void WriteString(QStringView Section, QStringView Key, const QString& Value);
    void WriteInteger(QStringView Section, QStringView Key, qint32 Value);
    void WriteBool(QStringView Section, QStringView Key, bool Value);

private:
    struct TEntry
    {
        QString Key;
        QString Value;
    };
    struct TSection
    {
        QString Name;
        std::vector<TEntry> Entries;
    };

    const TEntry* FindEntry(QStringView Section, QStringView Key) const;

    std::vector<TSection> FSections;
};
