#include "data/TileGrid.h"

#include <QPainter>

namespace TileGrid {

QPoint origin(int tile)
{
    return {Side * column(tile), Side * row(tile)};
}

namespace {
QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
}

QImage blankTile()
{
    return blank(Side, Side);
}

QImage blankComposite()
{
    return blank(CompositeWidth, CompositeHeight);
}

QImage drawnAt(const QImage &picture, const QSize &pixels)
{
    QImage drawn = blank(pixels.width(), pixels.height());
    if (picture.isNull() || pixels.isEmpty())
        return drawn;
    // Smooth scaling averages the source pixels when it shrinks and blends neighbours when it
    // grows, so a picture is neither jagged nor blocky at any size.
    const QImage scaled = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), scaled);
    return drawn;
}

QImage thumbnail(const QImage &tile)
{
    return drawnAt(tile, QSize(ThumbnailSide, ThumbnailSide));
}

}
