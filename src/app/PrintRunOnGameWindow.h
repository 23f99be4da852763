#pragma once

#include "game/Window1.h"
#include "printing/PrintRunGame.h"

// A card print run works on the game the Game Window shows.
class PrintRunOnGameWindow : public PrintRunGame
{
public:
    explicit PrintRunOnGameWindow(Window1 &window)
        : m_window(window)
    {
    }
    QString setInPlay() const override { return m_window.setInPlay(); }
    void restartGame() override { m_window.restartGame(); }
    void newCallOrder() override { m_window.ScramblePlayArray(); }

private:
    Window1 &m_window;
};
