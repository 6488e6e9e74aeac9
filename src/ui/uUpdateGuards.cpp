// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uUpdateGuards.h"

#include <QGuiApplication>
#include <QWidget>

TBusyCursor::TBusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

TUpdateBracket::TUpdateBracket(QWidget* Widget) : FWidget(Widget), FWasEnabled(Widget->updatesEnabled())
{
    FWidget->setUpdatesEnabled(false);
}

TUpdateBracket::~TUpdateBracket()
{
    // Nested brackets leave the redraw to the outermost one.
    FWidget->setUpdatesEnabled(FWasEnabled);
}
