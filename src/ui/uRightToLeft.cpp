// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRightToLeft.h"

#include <QAbstractButton>
#include <QProxyStyle>
#include <QPushButton>

namespace {
class TAbsoluteTextStyle : public QProxyStyle
{
public:
    void drawItemText(QPainter* Painter, const QRect& Rect, int Flags, const QPalette& Palette, bool Enabled,
                      const QString& Text, QPalette::ColorRole TextRole) const override
    {
        QProxyStyle::drawItemText(Painter, Rect, Flags | Qt::AlignAbsolute, Palette, Enabled, Text, TextRole);
    }
};
} // namespace

void KeepIconBesideText(QPushButton* Button)
{
    auto* Style = new TAbsoluteTextStyle;
    Style->setParent(Button);
    Button->setStyle(Style);
}

void ShowTextLeftToRight(QAbstractButton* Button)
{
    // A left-to-right mark at each end makes every neutral character in between left-to-right.
    const QChar Mark(0x200E);
    Button->setText(Mark + Button->text() + Mark);
}
