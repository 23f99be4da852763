#pragma once

#include "data/SetContents.h"

#include <QImage>

#include <array>
#include <functional>

using CardThumbnails = std::array<QImage, TileGrid::Count>;

// The pictures and arrangements of playing cards. A card shows every tile once, in the
// order the arrangement list holds: cell k gets tile order[k].
namespace CardGeneration {
// Rearranges the list in place before each card; shuffles build on the previous card's order.
using Shuffle = std::function<void(CallOrder &)>;

// One thumbnail per tile, made once per print run and drawn on every page. Each is
// (cellSize - 2) points square and holds the tile scaled to cellSize points, so the tile's
// right and bottom edges fall off. Pixels are finer than points (the device pixel ratio
// says by how much) so the pictures print sharp without losing any of the tile's detail.
CardThumbnails makeThumbnails(const TilePictures &tiles, int cellSize);
// Pixels per point of the thumbnails for that cell size.
int thumbnailPixelRatio(int cellSize);

// The arrangement before the first card: tile i in cell i.
void startArrangement(CallOrder &order);
// A uniformly random rearrangement from the running random source.
void nextCard(CallOrder &order);
}
