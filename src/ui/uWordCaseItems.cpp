// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uWordCaseItems.h"

#include <QComboBox>

// Each item carries its case as data, which the functions below read, so item positions do not
// matter. Items are appended: a second call would duplicate them.
void FillWordCaseItems(QComboBox* Items)
{
    for (int Case = pgcNone; Case <= pgcRandom; ++Case)
        Items->addItem(WordCaseName(Case), Case);
}

TPwdGenCase WordCaseAt(const QComboBox* Items, int Index)
{
    // A combo box without a selection has index -1, which gives pgcNone.
    if (Index < 0 || Index >= Items->count())
        return pgcNone;
    return TPwdGenCase(Items->itemData(Index).toInt());
}

int IndexOfWordCase(const QComboBox* Items, int Case)
{
    for (int Index = 0; Index < Items->count(); ++Index) {
        // An item without a value carries no case, not pgcNone.
        bool IsCase = false;
        if (Items->itemData(Index).toInt(&IsCase) == Case && IsCase)
            return Index;
    }
    return -1;
}
