// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uRightToLeft.h"

#include <QAbstractButton>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>

namespace {
// Draws a control's texts at the alignment the style has worked out, which is already mirrored,
// and optionally reads them left to right whatever the layout direction.
class TItemTextStyle : public QProxyStyle
{
public:
    explicit TItemTextStyle(bool LeftToRight) : FLeftToRight(LeftToRight) {}

    void drawItemText(QPainter* Painter, const QRect& Rect, int Flags, const QPalette& Palette, bool Enabled,
                      const QString& Text, QPalette::ColorRole TextRole) const override
    {
        const Qt::LayoutDirection Direction = Painter->layoutDirection();
        if (FLeftToRight)
            Painter->setLayoutDirection(Qt::LeftToRight);
        QProxyStyle::drawItemText(Painter, Rect, Flags | Qt::AlignAbsolute, Palette, Enabled, Text, TextRole);
        Painter->setLayoutDirection(Direction);
    }

private:
    bool FLeftToRight;
};

void UseItemTextStyle(QAbstractButton* Button, bool LeftToRight)
{
    // A widget does not own its style.
    auto* Style = new TItemTextStyle(LeftToRight);
    Style->setParent(Button);
    Button->setStyle(Style);
}
} // namespace

void KeepIconBesideText(QPushButton* Button)
{
    UseItemTextStyle(Button, false);
}

void ShowTextLeftToRight(QAbstractButton* Button)
{
    UseItemTextStyle(Button, true);
}

std::optional<Qt::LayoutDirection> WindowLayoutDirection(const QStringList& Arguments,
                                                         std::optional<Qt::LayoutDirection> Language)
{
    for (const QString& Argument : Arguments.mid(1))
        if (Argument == QLatin1String("-reverse") || Argument == QLatin1String("--reverse"))
            return Qt::RightToLeft;
    return Language;
}
