// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uImageList.h"

#include <QPainter>
#include <QPixmap>

// Keeps pictures in one pixel format and one size, fitting each as it is added, and makes icons
// from them by index.
TImageList::TImageList(int Width, int Height) : FWidth(Width), FHeight(Height) {}

int TImageList::Add(const QImage& Picture)
{
    QImage Fitted = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (Picture.size() != QSize(FWidth, FHeight)) {
        // A 32 x 32 picture for a 16 x 11 list becomes 11 x 11 and is drawn at x = 2, y = 0.
        const QImage Scaled = Fitted.scaled(FWidth, FHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Fitted = QImage(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, which would show in the margins.
        Fitted.fill(Qt::transparent);
        QPainter Painter(&Fitted);
        Painter.drawImage((FWidth - Scaled.width()) / 2, (FHeight - Scaled.height()) / 2, Scaled);
    }
    FImages.append(Fitted);
    return int(FImages.size()) - 1;
}

QIcon TImageList::Icon(int Index) const
{
    if (Index < 0 || Index >= FImages.size())
        return QIcon();
    return QIcon(QPixmap::fromImage(FImages[Index]));
}
