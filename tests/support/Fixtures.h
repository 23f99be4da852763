#pragma once

#include "data/SetContents.h"

#include <QColor>
#include <QImage>
#include <QString>

class GameSetFiles;

namespace Fixtures {
// A distinct, easily told apart colour for each tile.
QColor tileColour(int tile);
// A 1600 by 600 composite whose tile i is filled with tileColour(i).
QImage colourComposite();
// Names "Tile 0" to "Tile 23".
TileNames numberedNames();
// Writes a set of coloured tiles with the given names (numbered names when omitted).
void writeSet(const GameSetFiles &files, const QString &name, const TileNames &names = numberedNames());
// Whether the colour is close to the expected one, JPEG noise allowed.
bool near(QColor actual, QColor expected, int tolerance = 24);
// A small JPEG of the given size filled with one colour, written to the path.
void writeJpeg(const QString &path, QSize size, QColor colour);
// A progressive JPEG of the picture, followed by extra scans of its brightness's fine detail,
// each a dozen bytes that say "nothing here" for every block: cheap to store, but every one of
// them sends the decoder over the whole picture again. 200,000 of them take minutes to decode.
QByteArray withExtraScans(const QImage &picture, int extraScans);
}
