#pragma once

#include "data/TileGrid.h"

#include <QString>

#include <array>

class BorderFrame;
class PictureCanvas;
class QLabel;
class QWidget;

// The board of 24 framed picture cells, 8 by 3, with a name label under each cell, that
// both the Game Window and the Game Maintenance window show.
struct Board
{
    std::array<BorderFrame *, TileGrid::Count> &frames;
    std::array<PictureCanvas *, TileGrid::Count> &canvases;
    std::array<QLabel *, TileGrid::Count> &labels;

    // Frames of 95 by 95 at 20 + 95 x column and 20, 131, 242 by row; labels 95 by 16 at the
    // tops given. Cell k's accessible name is the pattern with %1 replaced by k + 1.
    void build(QWidget *content, const std::array<int, 3> &labelTops, const QString &cellNamePattern);
};
