// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the "%s" placeholders of a (possibly translated) message in order, literally: a
// translation is outside input, so it must not be able to break formatting.
#pragma once

#include <QString>
#include <QStringList>

QString FormatMessage(const QString& Pattern, const QStringList& Arguments);
