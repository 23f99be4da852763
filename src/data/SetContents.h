#pragma once

#include "data/TileGrid.h"

#include <QImage>
#include <QString>

#include <array>

using TileNames = std::array<QString, TileGrid::Count>;
using TilePictures = std::array<QImage, TileGrid::Count>;
// Tile indices in the order they are called, or arranged on a card.
using CallOrder = std::array<int, TileGrid::Count>;

// What the two files of a set hold, once read.
struct GameSetContents
{
    QImage composite;     // as decoded, whatever its size
    TilePictures tiles;   // 200 by 200, 32 bits per pixel, cut from the composite
    TileNames names;
};
