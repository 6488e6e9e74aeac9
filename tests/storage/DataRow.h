// SPDX-License-Identifier: GPL-3.0-or-later
// One row of a Qt Test data table as a single call, which keeps long tables readable.
#pragma once

#include <QTest>

template <typename... T> void Row(const char* Name, T... Values)
{
    (QTest::newRow(Name) << ... << Values);
}
