// SPDX-License-Identifier: GPL-3.0-or-later
// The word list catalogue: the Words folder, the lists found in it, the way a chosen entry
// becomes a file path again, and the reading of a word list file.
#pragma once

#include <QString>
#include <QStringList>

// Empty stays empty; anything else gets a trailing path delimiter unless it has one.
void SetWordListFolder(const QString& Folder);
QString GetWordListFolder();

// The entries of the stored folder, sorted without regard to letter case.
void ListWordLists(QStringList& Items);
// Replaces Items with the entries of the *.wordlist files (mask case-insensitive) directly in
// Folder; a missing or empty Folder finds nothing.
void FindWordLists(const QString& Folder, QStringList& Items, bool Sort);

// The bare name for "<name>.wordlist" (ending compared exactly); any other file keeps its full path.
QString WordListNameFromFile(const QString& FileName);
// Stored folder + Name + ".wordlist".
QString WordListFileFromName(const QString& Name);
// A text with a backslash or slash is a path, used unchanged; anything else names a list.
QString ResolveWordListFile(const QString& Name);

// Replaces Words with the words of the file: header lines dropped, every line trimmed, blank
// lines dropped. Throws EVornakError (naming the file and the reason) when the file cannot be
// read; Words is then empty.
void LoadWordList(const QString& FileName, QStringList& Words);
// Drops the leading lines that begin with "###", up to the first line that does not.
void RemoveWordListHeader(QStringList& Words);
// Trims characters of code 32 and below from both ends of every line; drops lines left empty.
void TrimWordList(QStringList& Words);
