// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows makes of the name of a file to be written, said in the program's words before the
// file system says it in its own: an alternate data stream ("list.txt:secret") and a device path
// ("\\.\C:\list.txt") are refused; the long-path form "\\?\C:\..." and "\\?\UNC\server\share\..."
// is taken as the path it spells (Qt puts the prefix back itself, so the file system's own limit
// holds); trailing dots and spaces of a name are dropped, as Windows drops them. Elsewhere every
// name stays as it is.
#pragma once

#include <QString>

struct TWindowsPath
{
    // The name to write.
    QString Path;
    // Why nothing may be written there (names no path; the caller does); empty when it may.
    QString Refusal;
    // Whether trailing dots or spaces were dropped, so that Path differs from the name given.
    bool Trimmed = false;
};

TWindowsPath WindowsPathForWriting(const QString& FileName);

// The line that says where a list whose name lost its trailing dots or spaces went.
QString TrimmedPathNote(const QString& Path);
