/*
 * Holds a copy of what the board and the large frame show; every setter replaces its part and
 * emits changed, so a listener redraws from the getters.
 */
#include "game/GameDisplay.h"

#include <algorithm>

GameDisplay::GameDisplay(QObject *parent)
    : QObject(parent)
{
}

int GameDisplay::calledCount() const
{
    // A cell counts as called by having a picture; after clearCells every picture is null, giving
    // 0.
    return int(std::count_if(m_cells.begin(), m_cells.end(), [](const Cell &cell) { return !cell.picture.isNull(); }));
}

void GameDisplay::showLarge(const QImage &picture, const QString &name)
{
    m_largePicture = picture;
    m_largeName = name;
    Q_EMIT changed();
}

void GameDisplay::clearLarge()
{
    m_largePicture = QImage();
    m_largeName.clear();
    Q_EMIT changed();
}

void GameDisplay::showCell(int cell, const QImage &picture, const QString &name)
{
    // An index outside 0..Count-1 is ignored, with no signal.
    if (cell < 0 || cell >= TileGrid::Count)
        return;
    // A call while the Game Maintenance window has emptied the tiles shows a blank tile, not nothing.
    m_cells[cell] = {picture.isNull() ? TileGrid::blankTile() : picture, name};
    Q_EMIT changed();
}

void GameDisplay::clearCells()
{
    m_cells.fill({});
    Q_EMIT changed();
}

void GameDisplay::clearNames()
{
    for (Cell &cell : m_cells)
        cell.name.clear();
    Q_EMIT changed();
}
