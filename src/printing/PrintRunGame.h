#pragma once

#include "data/SetContents.h"

#include <QString>

// What a card print run needs of the game in play: the set it shows, a restart before the
// cards are made (the set read again, a new order on an empty board), the tiles and names of
// the set as read then, and a fresh call order once the cards are printed, so that the game
// never follows an order that a card was drawn from.
class PrintRunGame
{
public:
    virtual ~PrintRunGame() = default;
    virtual QString setInPlay() const = 0;
    virtual void restartGame() = 0;
    virtual const TilePictures &tiles() const = 0;
    virtual const TileNames &names() const = 0;
    virtual void newCallOrder() = 0;
};
