// SPDX-License-Identifier: GPL-3.0-or-later
// The word-case list control: its items carry their TPwdGenCase as item data, so the display
// order and the enumeration order need not agree.
#pragma once

#include "generator/uPasswordGenerator.h"

class QComboBox;

// Appends one item per word case, 0 to 4 in order, with its current display text.
void FillWordCaseItems(QComboBox* Items);
// The case carried by the item at Index; pgcNone when Index is outside the items (-1: no selection).
TPwdGenCase WordCaseAt(const QComboBox* Items, int Index);
// The index of the first item carrying Case, or -1.
int IndexOfWordCase(const QComboBox* Items, int Case);
