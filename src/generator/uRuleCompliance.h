// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a password a user already has meets password rules, and which property it fails.
#pragma once

#include "base/uResourceStrings.h"
#include "generator/uPasswordRules.h"

#include <QString>

// Empty when Password meets every property of Rules; else what fails, such as "maxlength: 20"
// or "required: [#$%]", translated. Lengths count code points.
QString RuleViolation(const TPasswordRules& Rules, const QString& Password);
