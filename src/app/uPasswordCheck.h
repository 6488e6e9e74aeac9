// SPDX-License-Identifier: GPL-3.0-or-later
// --check: the strength of passwords a user already has, estimated by zxcvbn (the estimator
// KeePassXC uses), and whether each meets password rules. A password is never printed: a line
// names its number, the estimate and the verdict.
#pragma once

#include "generator/uPasswordRules.h"

#include <QString>
#include <cstdio>
#include <optional>

// The line printed for one password: "3: 41.2 bits, about 10^12 guesses (weak)", and with Rules
// "; complies" or "; fails: <property>".
QString CheckLine(qint64 LineNumber, const QString& Password, const std::optional<TPasswordRules>& Rules);

// Reads Input to its end, one password per line (LF or CR LF), and writes a CheckLine for each to
// Output. Returns false when Input cannot be read.
bool CheckPasswords(std::FILE* Input, std::FILE* Output, const std::optional<TPasswordRules>& Rules);
