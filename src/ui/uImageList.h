// SPDX-License-Identifier: GPL-3.0-or-later
// A list of small pictures of one size, such as the flags of the Language menu (16 x 11).
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

class TImageList
{
public:
    TImageList(int Width, int Height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }

    // Adds the picture, fitted into Width x Height when it has another size (proportions kept,
    // centred on transparency, so no flag is distorted), and returns its index.
    int Add(const QImage& Picture);
    QImage Image(int Index) const { return FImages.value(Index); }
    // Needs the application object.
    QIcon Icon(int Index) const;
    void Clear() { FImages.clear(); }

private:
    int FWidth;
    int FHeight;
    QList<QImage> FImages;
};
