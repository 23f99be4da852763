#pragma once

#include "data/TileGrid.h"

#include <QImage>
#include <QString>

#include <array>

using TileNames = std::array<QString, TileGrid::Count>;
using TilePictures = std::array<QImage, TileGrid::Count>;
using CallOrder = std::array<int, TileGrid::Count>;

// What the two files of a set hold, once read.
struct GameSetContents
{
    QImage composite;     // as decoded, whatever its size
    TilePictures tiles;   // 200 by 200, 32 bits per pixel, cut from the composite
    TileNames names;
};

// The one set of tiles that the Game Window, the Game Maintenance window and card printing
// hand to one another, plus the maintenance window's scratch state. One object serves the
// whole program; each test makes its own.
class Module1
{
public:
    static const QString DefaultAdultText;
    static const QString DefaultChildText;

    TilePictures Matrix;       // 200 by 200 tile pictures of the set loaded last
    TileNames MatrixNames;     // their names; a tile is filled when its name is not empty
    QImage MP;                 // the 1600 by 600 composite read last or being edited
    CallOrder OrderArray{};    // call order of the game, borrowed by card printing
    QImage P1;                 // the image at hand in the Game Maintenance window, shown in its preview
    int ImageClicked = 0;      // the tile clicked last in the Game Maintenance window
    QString SelectedGameSet;   // the set chosen in the set manager for editing

    // The set just read becomes the set loaded last: MP, Matrix and MatrixNames.
    void takeSet(GameSetContents contents);
    void clearTiles();
    // Index of the first tile with an empty name, or -1 when every tile is named.
    int firstEmptyTile() const;
    bool anyTileFilled() const;
};
