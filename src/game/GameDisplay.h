#pragma once

#include "data/TileGrid.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>

// What the Game Window shows of the game: the picture and name in its large frame and the
// called cells of its board, each with the 200-pixel tile it shows and the name under it. The
// Game Window keeps it as it changes its own controls, so a second view of the game (the
// audience view) shows exactly what the board shows, at whatever size it likes.
class GameDisplay : public QObject
{
    Q_OBJECT
public:
    struct Cell
    {
        QImage picture;   // the tile the cell shows; null for a blank cell
        QString name;     // the name under the cell; empty once the labels are cleared
    };

    explicit GameDisplay(QObject *parent = nullptr);

    const QImage &largePicture() const { return m_largePicture; }
    const QString &largeName() const { return m_largeName; }
    const std::array<Cell, TileGrid::Count> &cells() const { return m_cells; }
    // How many cells show a picture; they are the first ones, in calling order.
    int calledCount() const;

    // A call or a review: the large frame shows this tile and name.
    void showLarge(const QImage &picture, const QString &name);
    void clearLarge();
    void showCell(int cell, const QImage &picture, const QString &name);
    // Every cell blank, without picture or name.
    void clearCells();
    // The names under the cells cleared; their pictures stay.
    void clearNames();

Q_SIGNALS:
    void changed();

private:
    QImage m_largePicture;
    QString m_largeName;
    std::array<Cell, TileGrid::Count> m_cells;
};
