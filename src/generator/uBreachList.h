// SPDX-License-Identifier: GPL-3.0-or-later
// An offline copy of the list of breached passwords, as it is published: one "HASH:COUNT" line per
// password, the SHA-1 of its UTF-8 bytes in 40 upper-case hexadecimal digits and how often it was
// seen, ordered by hash, CR LF line ends. A look-up is a binary search over the file's bytes: a few
// small reads, whatever the file's size, and nothing of it kept in memory.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class TBreachList
{
public:
    // Opens the file; throws EVornakError when it cannot be read or holds no line at all.
    explicit TBreachList(const QString& FileName);

    // How often the password was seen in breaches; 0 when the list does not hold it. Each line a
    // look-up reads is checked: one that is not HASH:COUNT, or that stands out of the order of the
    // lines read before it, throws EVornakError naming the file and the line's number. A look-up
    // reads a few lines only, so a fault elsewhere in the file goes unseen.
    qint64 TimesSeen(const QString& Password);
    // The same for a SHA-1 written as 40 upper-case hexadecimal digits.
    qint64 TimesSeenHash(const QByteArray& Hash);

private:
    struct TLine
    {
        QByteArray Hash;
        qint64 Count = 0;
        // Where the next line starts.
        qint64 End = 0;
    };

    // The line that starts at Start; Chunk holds the file's bytes from Start on (at least one line).
    TLine ParseLine(const QByteArray& Chunk, qsizetype From, qint64 Start) const;
    // The first line that starts at Offset or after it (within a read), and where it starts.
    TLine LineFrom(qint64 Offset, qint64& Start);
    QByteArray Read(qint64 Offset, qint64 Size);
    [[noreturn]] void FailAt(qint64 Offset, bool Unordered) const;

    QString FFileName;
    QFile FFile;
    qint64 FSize = 0;
};
