#pragma once

#include <QPoint>

// The fixed geometry of a card page, in points from the top-left corner of the printable
// area. Portrait sheets carry one card, landscape sheets two side by side; everything else
// follows from the cell size and the few positions below.
struct CardLayout
{
    enum class Orientation {
        Portrait,
        Landscape
    };

    static constexpr int Rows = 5;
    static constexpr int Columns = 5;
    static constexpr int FreeRow = 2;
    static constexpr int FreeColumn = 2;

    Orientation orientation = Orientation::Portrait;
    int cardCount = 1;
    int cellSize = 112;          // side of a cell frame
    int cardLefts[2] = {5, 0};   // left edge of each card's first column
    int cardTop = 60;            // top edge of the first row
    QPoint titlePosition;
    int titleSize = 40;
    int titleWrap = 300;
    int nameSize = 12;
    int nameWrap = 100;
    int freeSize = 30;
    int freeWrap = 100;
    QPoint freeOffset;   // of "Free" from the centre frame's corner
    QPoint creditPosition;
    int creditSize = 10;
    int creditWrap = 300;

    static CardLayout portrait();
    static CardLayout landscape();
    static CardLayout forOrientation(Orientation orientation);

    int thumbnailSize() const { return cellSize - 2; }
    int columnPitch() const { return cellSize + 2; }
    int rowPitch() const { return cellSize + 18; }

    // Top-left corner of the frame in that row and column of the card.
    QPoint framePosition(int card, int row, int column) const;
    // The thumbnail fills the inside of its frame.
    QPoint thumbnailPosition(int card, int row, int column) const;
    // Left end of the first baseline of the name under the cell, five units above the next row.
    QPoint namePosition(int card, int row, int column) const;
    QPoint freePosition(int card) const;

    // The 24 picture cells are numbered in reading order around the free centre: -1 for the
    // centre itself.
    static int cellNumber(int row, int column);
};
