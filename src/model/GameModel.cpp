#include "model/GameModel.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/SetFingerprint.h"

GameModel::GameModel(const GameSetFiles &files, QRandomGenerator &random, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_random(random)
{
}

void GameModel::open(const QString &setName)
{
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
    const int cell = m_calling.playNumber();
    const QImage &picture = m_set.tiles[*tile];
    const QString &name = m_set.names[*tile];
    m_cells[cell] = {*tile, picture, name};
    m_shown = {cell, false, picture, name};
    m_lastCall = m_shown;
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

bool GameModel::restore(const SavedGame &saved)
{
    if (!saved.isValid() || !m_files.exists(saved.setName))
        return false;
    const QByteArray fingerprint = SetFingerprint::of(m_files, saved.setName);
    if (fingerprint != saved.fingerprint)
        return false;
    GameSetContents set = m_set;
    if (fingerprint != m_fingerprint) {
        set = m_files.read(saved.setName);
        set.composite = QImage();
        // Changed while it was read: these may not be the pictures the game was played with.
        if (SetFingerprint::of(m_files, saved.setName) != fingerprint)
            return false;
    }
    m_set = std::move(set);
    m_fingerprint = fingerprint;
    if (saved.setName != m_setName) {
        m_setName = saved.setName;
        Q_EMIT setChanged(m_setName);
    }
    m_calling.restore(saved.order, saved.calls - 1);
    m_cells.fill({});
    for (int k = 0; k < saved.calls; ++k) {
        const int tile = saved.order[k];
        m_cells[k] = {tile, m_set.tiles[tile], k < saved.namedFrom ? QString() : m_set.names[tile]};
    }
    m_namedFrom = saved.namedFrom;
    const int lastTile = saved.order[saved.calls - 1];
    m_lastCall = {saved.calls - 1, false, m_set.tiles[lastTile], m_set.names[lastTile]};
    m_shown = {};
    if (saved.shownCell >= 0) {
        const int tile = saved.order[saved.shownCell];
        m_shown = {saved.shownCell, saved.review, m_set.tiles[tile], m_set.names[tile]};
    }
    Q_EMIT restored();
    Q_EMIT callStateChanged(m_calling.canCall());
    Q_EMIT shownChanged();
    Q_EMIT changed();
    return true;
}

void GameModel::takeSetName(const QString &setName)
{
    QString name = setName;
    if (!m_files.exists(name)) {
        name = BuiltInNames::Adult;
        Q_EMIT missingSetReplaced(setName);
    }
    if (name == m_setName)
        return;
    m_setName = name;
    Q_EMIT setChanged(m_setName);
}

void GameModel::readSet()
{
    // Files that still hold what was read last give the same tiles: keeping those keeps the
    // called cells' pictures recognisably the set's own, for the game kept on disk.
    const QByteArray before = SetFingerprint::of(m_files, m_setName);
    if (!before.isEmpty() && before == m_fingerprint)
        return;
    m_set = m_files.read(m_setName);
    // The game plays tiles; the composite they were cut from is not kept.
    m_set.composite = QImage();
    // Files changed while they were read cannot be told apart from others later.
    m_fingerprint = SetFingerprint::of(m_files, m_setName) == before ? before : QByteArray();
}

void GameModel::scramble()
{
    m_calling.scramble(m_random);
    m_cells.fill({});
    m_namedFrom = 0;
    m_shown = {};
    m_lastCall = {};
    Q_EMIT boardCleared();
    Q_EMIT shownChanged();
}

void GameModel::clearNames()
{
    for (Cell &cell : m_cells)
        cell.name.clear();
    m_namedFrom = m_calling.playNumber() + 1;
    Q_EMIT namesCleared();
}

void GameModel::enableCall()
{
    m_calling.enableCall();
    Q_EMIT callStateChanged(true);
}
