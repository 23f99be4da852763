/*
 * Fills in the two fixed page geometries and derives every frame, picture, name and "Free"
 * position from a card's left edge, the card top and the cell pitches.
 */
#include "printing/CardLayout.h"

CardLayout CardLayout::portrait()
{
    CardLayout layout;
    layout.orientation = Orientation::Portrait;
    layout.cardCount = 1;
    layout.cellSize = 112;
    layout.cardLefts[0] = 5;
    layout.cardTop = 60;
    layout.titlePosition = {176, 30};
    layout.nameSize = 12;
    layout.freeSize = 30;
    layout.freeOffset = {24, 66};
    layout.creditPosition = {6, 724};
    return layout;
}

CardLayout CardLayout::landscape()
{
    CardLayout layout;
    layout.orientation = Orientation::Landscape;
    layout.cardCount = 2;
    layout.cellSize = 67;
    layout.cardLefts[0] = 20;
    layout.cardLefts[1] = 390;
    layout.cardTop = 86;
    layout.titlePosition = {267, 50};
    layout.nameSize = 10;
    layout.freeSize = 20;
    layout.freeOffset = {14, 40};
    layout.creditPosition = {20, 530};
    return layout;
}

CardLayout CardLayout::forOrientation(Orientation orientation)
{
    return orientation == Orientation::Landscape ? landscape() : portrait();
}

QPoint CardLayout::framePosition(int card, int row, int column) const
{
    // Portrait, card 0, row 1, column 2: x = 5 + 2 × 114 = 233, y = 60 + 1 × 130 = 190.
    return {cardLefts[card] + column * columnPitch(), cardTop + row * rowPitch()};
}

QPoint CardLayout::thumbnailPosition(int card, int row, int column) const
{
    // One unit in, past the one-point outline that drawRect puts on the frame's outer ring.
    return framePosition(card, row, column) + QPoint(1, 1);
}

QPoint CardLayout::namePosition(int card, int row, int column) const
{
    return framePosition(card, row, column) + QPoint(1, cellSize + 13);
}

QPoint CardLayout::freePosition(int card) const
{
    return framePosition(card, FreeRow, FreeColumn) + freeOffset;
}

int CardLayout::cellNumber(int row, int column)
{
    // Row 2, column 3 reads as 13, after the centre at 12, so it becomes cell 12; row 4, column 4
    // becomes 23, the last of the 24.
    const int reading = Columns * row + column;
    const int centre = Columns * FreeRow + FreeColumn;
    if (reading == centre)
        return -1;
    return reading < centre ? reading : reading - 1;
}
