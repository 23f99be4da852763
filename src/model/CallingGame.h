#pragma once

#include "data/SetContents.h"

#include <QRandomGenerator>

#include <optional>

// The calling of one game, without a window: the call order, the cell filled last and whether
// "Call" can be pressed. The Game Window shows what this decides.
//
//   Ready    nothing called yet in this order        "Call" enabled
//   Resting  a call was just made, the rest runs     "Call" disabled
//   Calling  some tiles called, the rest is over     "Call" enabled
//   Over     the 24th tile called, the rest is over  "Call" disabled
//
// A new order alone does not enable "Call" (a print run after the game is over leaves it
// disabled); New Game and a chosen set enable it as well.
class CallingGame
{
public:
    enum class State {
        Ready,
        Resting,
        Calling,
        Over
    };

    // A new uniformly random order and an empty board; whether "Call" is enabled stays as it is.
    void scramble(QRandomGenerator &random);
    // "Call" can be pressed again (New Game, a chosen set).
    void enableCall();

    // The next call: the tile it reveals, whose picture goes into cell playNumber(). Nothing
    // when "Call" cannot be pressed now.
    std::optional<int> call();
    // The rest after a call is over: "Call" comes back unless the 24th tile was called.
    void restEnded();

    // The tile shown in a board cell, for a review; nothing for a blank cell.
    std::optional<int> calledTile(int cell) const;

    bool canCall() const { return m_callEnabled; }
    // The cell filled by the last call, -1 before the first call of an order.
    int playNumber() const { return m_playNumber; }
    State state() const;
    const CallOrder &order() const { return m_order; }

private:
    CallOrder m_order{};
    int m_playNumber = -1;
    bool m_callEnabled = true;
    bool m_resting = false;
};
