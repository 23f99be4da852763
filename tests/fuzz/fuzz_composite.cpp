// A game set's composite picture: any bytes in "<set>.jpg" read into 24 blank-or-copied tiles of
// 200 by 200 beside the set's names, and a picture that decoded can be written back.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"

#include <QImageReader>

namespace {
// Tiles are copied pixel for pixel; where the composite ends the tile stays white.
bool tileMatches(const QImage &tile, const QImage &composite, int index)
{
    const QPoint origin = TileGrid::origin(index);
    for (const QPoint at : {QPoint(0, 0), QPoint(101, 57), QPoint(199, 199)}) {
        const QPoint source = origin + at;
        const QRgb expected = composite.rect().contains(source) ? composite.pixel(source) : qRgb(255, 255, 255);
        if (tile.pixel(at) != expected)
            return false;
    }
    return true;
}
}

MARVELO_FUZZ_TARGET(composite)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const GameSetFiles files(scratch.gameSets());
    const QString set = QStringLiteral("Fuzz");
    static const bool namesWritten = files.writeNames(set, GameSetFiles::splitNames(BuiltInNames::ChildNames));
    FUZZ_CHECK(namesWritten);
    scratch.write(QStringLiteral("Game Sets/Fuzz.jpg"), data, size);

    const GameSetContents state = files.read(set);
    FUZZ_CHECK(state.names == GameSetFiles::splitNames(BuiltInNames::ChildNames));
    const QImage composite = state.composite.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < TileGrid::Count; ++i) {
        const QImage &tile = state.tiles[i];
        FUZZ_CHECK(tile.size() == QSize(TileGrid::Side, TileGrid::Side));
        FUZZ_CHECK(tileMatches(tile, composite, i));
    }

    // The Game Maintenance window writes back the composite it read; keep that to composite
    // sizes so that one large picture does not slow every run down.
    if (!state.composite.isNull() && state.composite.width() <= TileGrid::CompositeWidth
        && state.composite.height() <= TileGrid::CompositeHeight) {
        FUZZ_CHECK(files.writeComposite(QStringLiteral("Copy"), state.composite));
        FUZZ_CHECK(QImageReader(files.picturePath(QStringLiteral("Copy"))).size() == state.composite.size());
    }
    return 0;
}
