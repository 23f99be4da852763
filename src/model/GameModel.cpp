/*
 * Holds the set in play, the board's called cells and the large picture shown, and passes the
 * calling itself to CallingGame. Each public operation combines the same private steps in a fixed
 * order: name the set, read it, clear the names, then scramble, enabling "Call" in some cases.
 * Every operation ends by emitting changed, which GameKeeper listens to.
 */
#include "model/GameModel.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"

GameModel::GameModel(const GameSetFiles &files, QRandomGenerator &random, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_random(random)
{
}

void GameModel::open(const QString &setName)
{
    // The name is settled first so that readSet reads the set that will actually be played, which
    // may be the built-in replacement. Unlike playSet, this does not enable "Call".
    takeSetName(setName);
    readSet();
    clearNames();
    scramble();
    Q_EMIT changed();
}

void GameModel::playSet(const QString &setName)
{
    takeSetName(setName);
    readSet();
    clearNames();
    scramble();
    enableCall();
    Q_EMIT changed();
}

void GameModel::reloadSet()
{
    // The set in play may have been deleted since it was chosen; playing from missing files
    // would show blank tiles without names, so the built-in set takes its place as at opening.
    takeSetName(m_setName);
    readSet();
    // There is no scramble here, so the call order and the called cells stay as they were, still
    // holding the pictures read before.
    clearNames();
    Q_EMIT changed();
}

void GameModel::newGame()
{
    scramble();
    enableCall();
    clearNames();
    Q_EMIT changed();
}

void GameModel::newCallOrder()
{
    scramble();
    Q_EMIT changed();
}

void GameModel::restartForPrintRun()
{
    // The order is renewed but "Call" is not enabled, so a game that was over stays without a
    // usable "Call".
    takeSetName(m_setName);
    readSet();
    clearNames();
    scramble();
    Q_EMIT changed();
}

std::optional<int> GameModel::call()
{
    const std::optional<int> tile = m_calling.call();
    if (!tile)
        return std::nullopt;
    // CallingGame::call has already advanced playNumber, so this is the cell just filled; the
    // first call of an order gives cell 0.
    const int cell = m_calling.playNumber();
    const QImage &picture = m_set.tiles[*tile];
    const QString &name = m_set.names[*tile];
    m_cells[cell] = {*tile, picture, name};
    m_shown = {cell, false, picture, name};
    // The order of the signals matters: "Call" is disabled first, then called lets AutoCaller
    // restart its countdown or stop at the last cell.
    Q_EMIT callStateChanged(false);
    Q_EMIT called(cell, *tile, name);
    Q_EMIT shownChanged();
    Q_EMIT changed();
    return tile;
}

void GameModel::restEnded()
{
    m_calling.restEnded();
    Q_EMIT callStateChanged(m_calling.canCall());
    Q_EMIT changed();
}

void GameModel::review(int cell)
{
    // Only cells from 0 to playNumber can be reviewed; a blank cell is ignored.
    const std::optional<int> tile = m_calling.calledTile(cell);
    if (!tile)
        return;
    m_shown = {cell, true, m_set.tiles[*tile], m_set.names[*tile]};
    Q_EMIT reviewed(cell, *tile, m_shown.name);
    Q_EMIT shownChanged();
    Q_EMIT changed();
}

void GameModel::clearShown()
{
    m_shown = {};
    Q_EMIT shownChanged();
    Q_EMIT changed();
}

void GameModel::takeSetName(const QString &setName)
{
    QString name = setName;
    // A missing set is replaced by the built-in set, and the signal carries the name that was
    // asked for.
    if (!m_files.exists(name)) {
        name = BuiltInNames::Adult;
        Q_EMIT missingSetReplaced(setName);
    }
    // setChanged is emitted only when the name really changes, but the caller still reads the set
    // again.
    if (name == m_setName)
        return;
    m_setName = name;
    Q_EMIT setChanged(m_setName);
}

void GameModel::readSet()
{
    m_set = m_files.read(m_setName);
    // The game plays tiles; the composite they were cut from is not kept.
    m_set.composite = QImage();
}

void GameModel::scramble()
{
    m_calling.scramble(m_random);
    // A new order also empties every cell and the large picture; boardCleared stops AutoCaller.
    m_cells.fill({});
    m_shown = {};
    Q_EMIT boardCleared();
    Q_EMIT shownChanged();
}

void GameModel::clearNames()
{
    // Only the names are cleared; the cells keep their tiles and pictures.
    for (Cell &cell : m_cells)
        cell.name.clear();
    Q_EMIT namesCleared();
}

void GameModel::enableCall()
{
    m_calling.enableCall();
    Q_EMIT callStateChanged(true);
}
