#include "model/GameKeeper.h"

#include "model/GameModel.h"

GameKeeper::GameKeeper(const GameModel &game, const QString &path, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_writer(path)
{
    connect(&game, &GameModel::changed, this, &GameKeeper::keep);
}

void GameKeeper::start()
{
    if (m_ended)
        return;
    m_started = true;
    keep();
}

void GameKeeper::end()
{
    m_ended = true;
    m_started = false;
    m_writer.remove();
    m_writer.finish();
}

void GameKeeper::keep()
{
    if (!m_started)
        return;
    const std::optional<SavedGame> now = snapshot(m_game);
    if (!now) {
        if (m_file != File::Absent)
            m_writer.remove();
        m_file = File::Absent;
        return;
    }
    // A rest that ends changes nothing that is kept.
    if (m_file == File::Kept && *now == m_kept)
        return;
    m_writer.save(now->lines());
    m_kept = *now;
    m_file = File::Kept;
}

std::optional<SavedGame> GameKeeper::snapshot(const GameModel &game)
{
    const int calls = game.playNumber() + 1;
    if (calls < 1 || calls >= TileGrid::Count || game.fingerprint().isEmpty())
        return std::nullopt;
    const CallOrder &order = game.order();
    const TilePictures &tiles = game.tiles();
    const TileNames &names = game.names();
    // A restore draws every cell from the set's tiles as read now. When the set was edited and
    // read again in the middle of the game, the cells called before still show the old pictures
    // (new tiles are new images), and that board could not be put back.
    for (int k = 0; k < calls; ++k) {
        const GameModel::Cell &cell = game.cells()[k];
        const int tile = order[k];
        const QString name = k < game.namedFrom() ? QString() : names[tile];
        if (cell.tile != tile || cell.picture.cacheKey() != tiles[tile].cacheKey() || cell.name != name)
            return std::nullopt;
    }
    const GameModel::Shown &shown = game.shown();
    if (shown.cell >= 0) {
        const int tile = order[shown.cell];
        if (shown.cell >= calls || shown.picture.cacheKey() != tiles[tile].cacheKey() || shown.name != names[tile])
            return std::nullopt;
    } else if (!shown.picture.isNull() || !shown.name.isEmpty()) {
        return std::nullopt;
    }

    SavedGame saved;
    saved.setName = game.setName();
    saved.fingerprint = game.fingerprint();
    saved.order = order;
    saved.calls = calls;
    saved.shownCell = shown.cell;
    saved.review = shown.review;
    saved.namedFrom = game.namedFrom();
    if (!saved.isValid())
        return std::nullopt;
    return saved;
}
