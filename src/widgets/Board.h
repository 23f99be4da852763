#pragma once

#include "data/TileGrid.h"

#include <QWidget>

#include <array>

class BorderFrame;
class PictureCanvas;
class QLabel;

// The board of 24 framed picture cells, 8 by 3, with a name label under each cell, that both
// the Game Window and the Game Maintenance window show. It covers the top of its window's
// content, so its cells sit at the content's own coordinates: frames of 95 by 95 at
// 20 + 95 x column and 20, 131, 242 by row, labels of 95 by 16 at the tops given.
class Board : public QWidget
{
    Q_OBJECT
public:
    // Cell k's accessible name is the pattern with %1 replaced by k + 1.
    Board(QWidget *content, const std::array<int, 3> &labelTops, const QString &cellNamePattern);

    // The cell shows the 200 by 200 tile as a 93 by 93 thumbnail (drawn from the tile itself
    // where the screen has more pixels) with the name under it.
    void showCell(int cell, const QImage &tile, const QString &name);
    void setName(int cell, const QString &name);
    void clearCell(int cell);
    // Every cell blank, without picture or name.
    void clear();
    // The names under the cells emptied; their pictures stay.
    void clearNames();
    bool hasPicture(int cell) const;

    PictureCanvas *canvas(int cell) const { return m_canvases[cell]; }
    QLabel *label(int cell) const { return m_labels[cell]; }
    BorderFrame *frame(int cell) const { return m_frames[cell]; }
    const std::array<BorderFrame *, TileGrid::Count> &frames() const { return m_frames; }
    const std::array<QLabel *, TileGrid::Count> &labels() const { return m_labels; }

Q_SIGNALS:
    void cellPressed(int cell);
    void cellReleased(int cell);

private:
    std::array<BorderFrame *, TileGrid::Count> m_frames{};
    std::array<PictureCanvas *, TileGrid::Count> m_canvases{};
    std::array<QLabel *, TileGrid::Count> m_labels{};
};
