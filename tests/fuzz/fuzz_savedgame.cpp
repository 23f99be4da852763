// The file that keeps the game in play: whatever it holds, it is either refused or read as a
// game that can be put back exactly (1 to 23 calls, an order that is a permutation, a shown cell
// among those called), which the writer's lines give back unchanged; such a game, put back on a
// set of the right fingerprint, fills exactly its called cells and leaves "Call" enabled.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/SetFingerprint.h"
#include "data/TileGrid.h"
#include "model/GameModel.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace {
// A set of plain tiles to put fuzzed games back on, written once.
const QString &fuzzSet(const FuzzScratch &scratch)
{
    static const QString name = [&scratch] {
        const GameSetFiles files(scratch.gameSets());
        QImage composite = TileGrid::blankComposite();
        QPainter painter(&composite);
        for (int i = 0; i < TileGrid::Count; ++i)
            painter.fillRect(QRect(TileGrid::origin(i), QSize(TileGrid::Side, TileGrid::Side)),
                             QColor::fromHsv(i * 15, 200, 200));
        painter.end();
        TileNames names;
        for (int i = 0; i < TileGrid::Count; ++i)
            names[i] = QStringLiteral("Tile %1").arg(i);
        files.writeComposite(QStringLiteral("Fuzz"), composite);
        files.writeNames(QStringLiteral("Fuzz"), names);
        return QStringLiteral("Fuzz");
    }();
    return name;
}
}

MARVELO_FUZZ_TARGET(savedgame)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const QString path = scratch.write(QStringLiteral("game.txt"), data, size);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const std::optional<SavedGame> parsed = SavedGame::parse(bytes);
    FUZZ_CHECK(SavedGame::read(path) == parsed);
    if (!parsed)
        return 0;
    const SavedGame &game = *parsed;
    FUZZ_CHECK(game.isValid());
    FUZZ_CHECK(bytes.size() <= SavedGame::MaxFileBytes);
    FUZZ_CHECK(game.calls >= 1 && game.calls <= 23);
    FUZZ_CHECK(game.shownCell >= -1 && game.shownCell < game.calls);
    FUZZ_CHECK(game.namedFrom >= 0 && game.namedFrom <= game.calls);
    CallOrder sorted = game.order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < TileGrid::Count; ++i)
        FUZZ_CHECK(sorted[i] == i);
    FUZZ_CHECK(GameSetFiles::isOpenableName(game.setName));
    FUZZ_CHECK(!game.setName.contains(QLatin1Char('/')));

    QByteArray written;
    for (const QString &line : game.lines())
        written += line.toUtf8() + '\n';
    FUZZ_CHECK(SavedGame::parse(written) == game);

    // The same game on a set whose files match it: every called cell, and nothing more, filled.
    const GameSetFiles files(scratch.gameSets());
    SavedGame onFuzzSet = game;
    onFuzzSet.setName = fuzzSet(scratch);
    onFuzzSet.fingerprint = SetFingerprint::of(files, onFuzzSet.setName);
    QRandomGenerator random(1);
    GameModel model(files, random);
    FUZZ_CHECK(model.restore(onFuzzSet));
    FUZZ_CHECK(model.playNumber() == game.calls - 1);
    FUZZ_CHECK(model.canCall());
    for (int k = 0; k < TileGrid::Count; ++k) {
        const GameModel::Cell &cell = model.cells()[k];
        FUZZ_CHECK((cell.tile >= 0) == (k < game.calls));
        FUZZ_CHECK(cell.picture.isNull() == (k >= game.calls));
        if (k < game.calls)
            FUZZ_CHECK(cell.name.isEmpty() == (k < game.namedFrom));
    }
    FUZZ_CHECK(model.shown().cell == game.shownCell);
    FUZZ_CHECK(model.shown().picture.isNull() == (game.shownCell < 0));
    FUZZ_CHECK(model.call() == game.order[game.calls]);
    return 0;
}
