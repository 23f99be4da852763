#pragma once

#include "printing/CardGeneration.h"
#include "printing/CardLayout.h"

#include <QString>

class PageSurface;

// One printed page of playing cards: the title, one or two cards and the credit line.
namespace CardPage {
inline constexpr const char *FontFamily = "Helvetica";
inline constexpr const char *Title = "Marvelo";
inline constexpr const char *FreeText = "Free";

// The line at the foot of every page naming the program and its web site.
QString creditLine();

// Draws one page; each card is preceded by one call of nextCard on the arrangement, which
// the card then reads. Page breaks are the caller's.
void draw(PageSurface &surface, const CardLayout &layout, const CardThumbnails &thumbnails, CallOrder &order,
          const TileNames &names, const CardGeneration::Shuffle &nextCard = CardGeneration::nextCard);
}
