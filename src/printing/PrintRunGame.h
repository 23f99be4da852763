#pragma once

#include <QString>

// What a card print run needs of the game in play: the set it shows, a restart before the
// cards are made (the set read again, a new order on an empty board) and a fresh call order
// once the cards are printed, so the game never follows an order a card was drawn from.
class PrintRunGame
{
public:
    virtual ~PrintRunGame() = default;
    virtual QString setInPlay() const = 0;
    virtual void restartGame() = 0;
    virtual void newCallOrder() = 0;
};
