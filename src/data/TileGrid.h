#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>

// Tiles are numbered 0 to 23 row by row over 8 columns and 3 rows; the same numbering serves
// the composite picture, both boards and the shared arrays.
namespace TileGrid {
inline constexpr int Count = 24;
inline constexpr int Columns = 8;
inline constexpr int Rows = 3;
inline constexpr int Side = 200;
inline constexpr int CompositeWidth = Columns * Side;
inline constexpr int CompositeHeight = Rows * Side;
inline constexpr int ThumbnailSide = 93;

inline constexpr int column(int tile)
{
    return tile % Columns;
}
inline constexpr int row(int tile)
{
    return tile / Columns;
}
// Top-left corner of the tile's square in the composite picture.
QPoint origin(int tile);

QImage blankTile();
QImage blankComposite();
// The picture smoothly scaled into a new picture of exactly that many pixels, white where the
// picture has none. Windows draw a 200 by 200 tile this way at the pixels the screen has for it.
QImage drawnAt(const QImage &picture, const QSize &pixels);
// The 200 by 200 tile drawn smoothly into a new 93 by 93 picture for a board cell.
QImage thumbnail(const QImage &tile);
}
