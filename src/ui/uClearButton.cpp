// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uClearButton.h"

#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace {
// The room a shown side button takes from the text: QLineEdit places its side buttons of the small
// icon size with a quarter of that and 6 pixels around them.
int ClearButtonRoom(const QLineEdit* Edit)
{
    const int Icon = Edit->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, Edit);
    return Icon + Icon / 4 + 6;
}
} // namespace

void KeepRoomForClearButton(QLineEdit* Edit, int TextWidth)
{
    // The size hint holds room for 17 "x" and the frame and margins around them.
    const int Around = Edit->sizeHint().width() - 17 * Edit->fontMetrics().horizontalAdvance(u'x');
    // And a pixel for the cursor after the last character.
    const int Wanted = std::max(Edit->sizeHint().width(), TextWidth + Around + 1) + ClearButtonRoom(Edit);
    Edit->setMinimumWidth(std::max(Edit->minimumWidth(), Wanted));
    QSizePolicy Policy = Edit->sizePolicy();
    Policy.setHorizontalPolicy(QSizePolicy::Ignored);
    Edit->setSizePolicy(Policy);
}
