/*
 * Lays out the tile grid as a child of the content widget. Each cell is a BorderFrame holding a
 * PictureCanvas, with a label under it, and the canvas's mouse signals are passed on as
 * cellPressed and cellReleased with the cell index. The other methods set or clear a cell's
 * picture and label. None of them checks the index, so callers must pass 0 to TileGrid::Count - 1.
 */
#include "widgets/Board.h"

#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>

Board::Board(QWidget *content, const std::array<int, 3> &labelTops, const QString &cellNamePattern)
    : QWidget(content)
{
    setObjectName(QStringLiteral("Board"));
    // Down to the labels of the last row, and no further: the controls below stay the content's.
    setGeometry(0, 0, content->width(), labelTops[TileGrid::Rows - 1] + 16);
    const QFont plain = content->font();
    for (int i = 0; i < TileGrid::Count; ++i) {
        // Cells are 95 pixels square, and rows 111 apart leave room for the label under each one;
        // a cell in column 2, row 1 starts at left 210, top 131.
        const int left = 20 + 95 * TileGrid::column(i);
        const int top = 20 + 111 * TileGrid::row(i);
        m_frames[i] = new BorderFrame(this);
        m_frames[i]->setGeometry(left, top, 95, 95);
        m_canvases[i] = new PictureCanvas(this);
        // The canvas sits one pixel inside its frame on every side.
        m_canvases[i]->setGeometry(left + 1, top + 1, 93, 93);
        m_frames[i]->holdCanvas(m_canvases[i]);
        m_canvases[i]->setAccessibleName(cellNamePattern.arg(i + 1));
        m_labels[i] = Controls::label(this, QString(), QRect(left, labelTops[TileGrid::row(i)], 95, 16), plain,
                                      Qt::AlignLeft | Qt::AlignVCenter);
        m_labels[i]->setAccessibleDescription(QStringLiteral("name under ") + cellNamePattern.arg(i + 1));
        // The index is captured by value, so each connection reports its own cell.
        connect(m_canvases[i], &PictureCanvas::mouseDown, this, [this, i] { Q_EMIT cellPressed(i); });
        connect(m_canvases[i], &PictureCanvas::mouseUp, this, [this, i] { Q_EMIT cellReleased(i); });
    }
}

void Board::showCell(int cell, const QImage &tile, const QString &name)
{
    // The canvas gets a thumbnail to draw along with the full tile.
    m_canvases[cell]->setPicture(TileGrid::thumbnail(tile), tile);
    m_labels[cell]->setText(name);
}

void Board::setName(int cell, const QString &name)
{
    m_labels[cell]->setText(name);
}

void Board::clearCell(int cell)
{
    m_canvases[cell]->removePicture();
    m_labels[cell]->setText(QString());
}

void Board::clear()
{
    for (int i = 0; i < TileGrid::Count; ++i)
        clearCell(i);
}

void Board::clearNames()
{
    // Only the names are cleared; pictures stay.
    for (QLabel *label : m_labels)
        label->setText(QString());
}

bool Board::hasPicture(int cell) const
{
    return m_canvases[cell]->hasPicture();
}
