// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document of Settings.ini: our own reader and writer, because the file's reading rules
// and its byte-exact written form are fixed and no library keeps both.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <deque>

class TResourceString;

// The whole text converts to a 32-bit signed integer: optional leading spaces or tabs, an optional
// sign, then decimal digits, or hexadecimal after "$", "x", "X", "0x", "0X", octal after "&" and
// binary after "%". Those three may fill all 32 bits ("$FFFFFFFF" is -1); decimal must be in range.
bool TryStrToInt32(QStringView Text, qint32& Value);

// Reads one of the INI files of the storage folder (Settings.ini, Options.ini, Profiles.ini) whole.
// False when nothing is at that name (or a link to nothing). Whatever is there but cannot be read
// (no permission, a link loop, a folder, a named pipe or a device, which are never waited on)
// raises EVornakError with
// CannotRead ("... \"%s\": %s") naming the file and the reason: it is not taken for a missing
// file, so its content is never replaced by defaults.
bool ReadIniFile(const QString& FileName, QByteArray& Bytes, const TResourceString& CannotRead);

class TIniFile
{
public:
    // Replaces the document by the parsed bytes: BOM detection, then the text rules below.
    void LoadFromBytes(const QByteArray& Bytes);
    // Line splitting, continuation, trimming, comments, sections and entries.
    void LoadFromText(const QString& Text);
    // The written form: UTF-8 without BOM, CR LF after every line, one empty line between sections.
    QByteArray SaveToBytes() const;
    void Clear();

    // Each read gives Default when the entry is missing or its value is unusable.
    QString ReadString(QStringView Section, QStringView Key, const QString& Default) const;
    qint32 ReadInteger(QStringView Section, QStringView Key, qint32 Default) const;
    bool ReadBool(QStringView Section, QStringView Key, bool Default) const;

    // The section names in file order, and the keys of the first section named Section in its order.
    QStringList Sections() const;
    QStringList Keys(QStringView Section) const;

    // An existing key is replaced in place, a new key goes to the end of its section, a new
    // section to the end of the document.
    void WriteString(QStringView Section, QStringView Key, const QString& Value);
    void WriteInteger(QStringView Section, QStringView Key, qint32 Value);
    void WriteBool(QStringView Section, QStringView Key, bool Value);

private:
    // Spans into the document's text: positions below FText.size() are in the loaded text, the
    // others in FExtra (joined continuation lines and written texts). A few machine words per line,
    // in deques that grow without copying, keep even a huge hand-edited file small in memory.
    struct TSpan
    {
        qsizetype Pos = 0;
        qsizetype Length = 0;
    };
    struct TEntry
    {
        TSpan Key;
        TSpan Value;
    };
    struct TSection
    {
        TSpan Name;
        // One past its last entry in FEntries; a section's entries follow the previous one's.
        size_t End = 0;
    };

    QStringView View(TSpan Span) const;
    TSpan Store(QStringView Text);
    void ParseLine(QStringView Line, qsizetype Pos);
    size_t Begin(size_t Section) const { return Section == 0 ? 0 : FSections[Section - 1].End; }
    size_t FindSection(QStringView Name) const;
    const TEntry* FindEntry(QStringView Section, QStringView Key) const;

    QString FText;
    QString FExtra;
    std::deque<TSection> FSections;
    std::deque<TEntry> FEntries;
};
