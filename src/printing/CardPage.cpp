/*
 * Draws one page in a fixed order: the arrangement is shuffled, the title is written, the frames
 * of every card are outlined, each card is filled row by row with another shuffle before every
 * card after the first, and the credit line comes last. Text size is state on the surface, so each
 * kind of text sets its size before it is drawn.
 */
#include "printing/CardPage.h"

#include "BuildInfo.h"
#include "printing/PageSurface.h"

namespace CardPage {

namespace {
// Frames are cellSize square on a pitch of cellSize + 2 across, so 2 points separate neighbouring
// columns.
void drawFrames(PageSurface &surface, const CardLayout &layout, int card)
{
    for (int row = 0; row < CardLayout::Rows; ++row) {
        for (int column = 0; column < CardLayout::Columns; ++column) {
            const QPoint frame = layout.framePosition(card, row, column);
            surface.drawRect(frame.x(), frame.y(), layout.cellSize, layout.cellSize);
        }
    }
}

// Row by row: the row's pictures (and "Free" in the middle), then the row's names, so that
// a name running onto a second line is drawn before the pictures of the next row.
void fillCard(PageSurface &surface, const CardLayout &layout, int card, const CardThumbnails &thumbnails,
              const CallOrder &order, const TileNames &names)
{
    for (int row = 0; row < CardLayout::Rows; ++row) {
        for (int column = 0; column < CardLayout::Columns; ++column) {
            // The centre, -1, gets "Free" and reads nothing from the arrangement.
            const int cell = CardLayout::cellNumber(row, column);
            if (cell < 0) {
                const QPoint free = layout.freePosition(card);
                surface.setTextSize(layout.freeSize);
                surface.drawText(QLatin1String(FreeText), free.x(), free.y(), layout.freeWrap);
                continue;
            }
            const QPoint at = layout.thumbnailPosition(card, row, column);
            surface.drawImage(thumbnails[order[cell]], at.x(), at.y());
        }
        // Only these two rows need the name size set again: row 0 follows the title's size and the
        // free row's "Free" has just changed it; every other row keeps the size set for the row
        // before.
        if (row == 0 || row == CardLayout::FreeRow)
            surface.setTextSize(layout.nameSize);
        for (int column = 0; column < CardLayout::Columns; ++column) {
            const int cell = CardLayout::cellNumber(row, column);
            if (cell < 0)
                continue;
            const QPoint at = layout.namePosition(card, row, column);
            surface.drawText(names[order[cell]], at.x(), at.y(), layout.nameWrap);
        }
    }
}
}

QString creditLine()
{
    // The maker's line, as the About box names the maker and the web site.
    return QStringLiteral("Picture bingo by ") + QString::fromUtf8(BuildInfo::Maker) + QStringLiteral(", ")
           + QString::fromUtf8(BuildInfo::WebSite);
}

void draw(PageSurface &surface, const CardLayout &layout, const CardThumbnails &thumbnails, CallOrder &order,
          const TileNames &names, const CardGeneration::Shuffle &nextCard)
{
    surface.setTextFont(QLatin1String(FontFamily));
    // The first card's shuffle comes before anything is drawn; later cards shuffle in the loop
    // below.
    nextCard(order);
    surface.setTextSize(layout.titleSize);
    surface.drawText(QLatin1String(Title), layout.titlePosition.x(), layout.titlePosition.y(), layout.titleWrap);
    for (int card = 0; card < layout.cardCount; ++card)
        drawFrames(surface, layout, card);
    for (int card = 0; card < layout.cardCount; ++card) {
        if (card > 0)
            nextCard(order);
        fillCard(surface, layout, card, thumbnails, order, names);
    }
    surface.setTextSize(layout.creditSize);
    surface.drawText(creditLine(), layout.creditPosition.x(), layout.creditPosition.y(), layout.creditWrap);
}

}
