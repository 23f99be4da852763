#pragma once

#include "model/GameModel.h"
#include "printing/PrintRunGame.h"

// A card print run restarts the game in play and prints the set it has just read.
class PrintRunOnGame : public PrintRunGame
{
public:
    explicit PrintRunOnGame(GameModel &game)
        : m_game(game)
    {
    }
    QString setInPlay() const override { return m_game.setName(); }
    void restartGame() override { m_game.restartForPrintRun(); }
    const TilePictures &tiles() const override { return m_game.tiles(); }
    const TileNames &names() const override { return m_game.names(); }
    void newCallOrder() override { m_game.newCallOrder(); }

private:
    GameModel &m_game;
};
