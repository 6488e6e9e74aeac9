// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers shared by the file readers and the folder rules: trimming of blanks and
// control characters, and path delimiters ("\" and "/" both count; appending uses the platform's).
#pragma once

#include <QString>

// Text without its leading and trailing characters of code 32 and below (space and controls).
QString TrimBlanks(const QString& Text);

bool IsPathDelimiter(QChar C);
bool EndsWithPathDelimiter(const QString& Path);
// Path followed by the platform's separator, unless it already ends in a delimiter.
QString IncludeTrailingPathDelimiter(const QString& Path);
