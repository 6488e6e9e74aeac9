// SPDX-License-Identifier: GPL-3.0-or-later
// Tools that work on a list of lines (the password list: duplicates, case conversion) and
// ShellOpen, through which every document, web page and mail link of the program is opened.
#pragma once

#include "base/uResourceStrings.h"

#include <QString>
#include <QStringList>

extern TResourceString msg_shell_execute_error;

// True when no line occurs twice. Otherwise false, with Duplicate set to the last line (in list
// order) that has an equal line elsewhere; lines compare case-sensitively as whole texts. With
// IgnoreEmpty, empty lines neither count nor are reported.
bool FindDuplicateLine(const QStringList& Lines, bool IgnoreEmpty, QString& Duplicate);

// Convert every line in place, code point by code point with the simple Unicode case mapping
// (no language rules, so a line keeps its length: ß stays ß in upper case).
void UpperCaseLines(QStringList& Lines);
void LowerCaseLines(QStringList& Lines);
// One RandomBoolean per code point: true gives its upper case, false its lower case.
void RandomCaseLines(QStringList& Lines);

// The maker's website with Path ("/" for the home page).
QString WebsiteUrl(const QString& Path);

// Opens a file name, path or URL with its associated program; shows a warning naming Target
// and returns false when that fails. A bare file name is taken from the working directory.
bool ShellOpen(const QString& Target);

// The parts of a file dialog's filter, "Caption (mask)" then "mask", for every index present in
// both lists.
QStringList DialogFilterParts(const QStringList& Captions, const QStringList& Masks);
// That filter as one text, "Caption (mask)|mask|...".
QString MakeDialogFilter(const QStringList& Captions, const QStringList& Masks);
// The name filters of a QFileDialog for that filter: its "Caption (mask)" parts. Outside
// Windows "*.*" becomes "*", which matches also the names without a dot.
QStringList DialogNameFilters(const QStringList& Captions, const QStringList& Masks);
