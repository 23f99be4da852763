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

QImage thumbnail(const QImage &tile)
{
    QImage small = blank(ThumbnailSide, ThumbnailSide);
    if (tile.isNull())
        return small;
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, ThumbnailSide, ThumbnailSide), tile, QRect(0, 0, Side, Side));
    return small;
}

}
