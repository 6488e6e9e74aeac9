// SPDX-License-Identifier: GPL-3.0-or-later
// Where Settings.ini lives: the storage folder, chosen by an optional Storage.ini template beside
// the executable, and the program folder. The storage part of uConfig, split out by topic.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Resolves the storage folder from the file StorageFileName in the data folder; returns whether
// that file exists. Run once, before anything reads StorageFolder.
bool InitializeStorage(const QString& StorageFileName, const QString& VendorName, const QString& ApplicationName);
// Ends in a path delimiter once InitializeStorage has run; empty before.
QString StorageFolder();
// The folder of the running executable, ending in a path delimiter.
QString ProgramFolder();
// Where Words, Languages, History.txt and Storage.ini are, ending in a path delimiter: the program
// folder when it holds a Words folder (the build tree, a portable copy), else the installed
// <prefix>/share/vornak beside <prefix>/bin when that exists, else the program folder.
QString DataFolder();
// StorageFolder + "Settings.ini", computed on the first call and kept for the run.
QString SettingsFileName();

// The value of one "#NAME#" token (matched with case), or empty for an unknown token. Besides the
// folder and name tokens of the storage template, "#XDGCONFIG#" is XdgConfigFolder.
QString ExpandStorageToken(const QString& Token, const QString& VendorName, const QString& ApplicationName);
// Replaces the known tokens of Template in one pass. After each token the next search starts at
// the previous search start plus the length of the inserted value (or of the kept token).
QString ExpandStorageTokens(const QString& Template, const QString& VendorName, const QString& ApplicationName);
// Replaces "%NAME%" by the value of the environment variable; unset or empty ones stay as written.
QString ExpandEnvironmentVariables(const QString& Template);
// Finds the first Delimiter at or after Start and the next one after it; Position and Length
// (both delimiters included) describe the token. Positions count UTF-8 bytes from 0, the units
// in which the token rules above count too.
bool FindDelimitedToken(QByteArrayView Text, QByteArrayView Delimiter, qsizetype Start, qsizetype& Position,
                        qsizetype& Length);
// Base and every non-empty part, each followed by a path delimiter.
QString AppendPathParts(const QString& Base, const QStringList& Parts);

// A shell folder by its CSIDL number (46 shared documents, 5 the user's documents, 40 the
// user's profile), or empty when the platform has none.
QString GetSpecialFolder(int CSIDL);
// The special folders with a delimiter appended, or empty.
QString PublicDocumentsFolder();
QString UserDocumentsFolder();
QString UserProfileFolder();
// The user's configuration folder by the XDG rule, ending in a delimiter: $XDG_CONFIG_HOME when it
// is an absolute path (a relative or empty one is ignored), else ".config" in the profile folder;
// empty without a profile folder.
QString XdgConfigFolder();
