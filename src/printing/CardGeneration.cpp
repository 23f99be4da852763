/*
 * Makes the per-tile thumbnails for a print run, and the arrangement lists that the cards read
 * their tiles through.
 */
#include "printing/CardGeneration.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace CardGeneration {

// Ceiling division: the smallest whole ratio for which cellSize points hold at least
// TileGrid::Side pixels, and 1 for a cell size of zero or less.
int thumbnailPixelRatio(int cellSize)
{
    // Enough pixels per point that a tile is never scaled down below its own resolution.
    return cellSize > 0 ? std::max(1, (TileGrid::Side + cellSize - 1) / cellSize) : 1;
}

CardThumbnails makeThumbnails(const TilePictures &tiles, int cellSize)
{
    const int ratio = thumbnailPixelRatio(cellSize);
    // For a portrait cell of 112 points the thumbnail is 110 points, so 110 × ratio pixels on a
    // side.
    const int side = std::max(1, cellSize - 2) * ratio;
    CardThumbnails thumbnails;
    for (int i = 0; i < TileGrid::Count; ++i) {
        QImage thumbnail(side, side, QImage::Format_RGB32);
        thumbnail.fill(Qt::white);
        if (!tiles[i].isNull()) {
            QPainter painter(&thumbnail);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, 0, cellSize * ratio, cellSize * ratio), tiles[i],
                              QRectF(0, 0, TileGrid::Side, TileGrid::Side));
        }
        thumbnail.setDevicePixelRatio(ratio);
        thumbnails[i] = thumbnail;
    }
    return thumbnails;
}

void startArrangement(CallOrder &order)
{
    std::iota(order.begin(), order.end(), 0);
}

void nextCard(CallOrder &order)
{
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
}

}
