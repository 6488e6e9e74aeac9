// SPDX-License-Identifier: GPL-3.0-or-later
// --check: the strength of passwords a user already has, estimated by zxcvbn (as keepassxc-cli
// estimate does; the bands are our own), whether each meets password rules, and whether an offline
// breach list holds it. A password is never printed: a line names its number, the estimate and the
// verdicts.
#pragma once

#include "generator/uBreachList.h"
#include "generator/uPasswordRules.h"

#include <QString>
#include <cstdio>
#include <optional>

// The line printed for one password: "3: 41.2 bits, about 10^12 guesses (weak)", with Rules
// "; complies" or "; fails: <property>", with Breaches "; in the breach list (count: 52579)" or
// "; not in the breach list".
QString CheckLine(qint64 LineNumber, const QString& Password, const std::optional<TPasswordRules>& Rules,
                  TBreachList* Breaches = nullptr);

// Reads Input to its end, one password per line (LF or CR LF), and writes a CheckLine for each to
// Output. Returns false when Input cannot be read.
bool CheckPasswords(std::FILE* Input, std::FILE* Output, const std::optional<TPasswordRules>& Rules,
                    TBreachList* Breaches = nullptr);
