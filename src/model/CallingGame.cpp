#include "model/CallingGame.h"

#include <algorithm>
#include <numeric>

void CallingGame::scramble(QRandomGenerator &random)
{
    std::iota(m_order.begin(), m_order.end(), 0);
    std::shuffle(m_order.begin(), m_order.end(), random);
    m_playNumber = -1;
}

void CallingGame::enableCall()
{
    // A new game starts at once, even during a rest; the rest's end then changes nothing.
    m_callEnabled = true;
    m_resting = false;
}

std::optional<int> CallingGame::call()
{
    // Clicks and Return reach only an enabled button, but nothing may run past the 24th tile.
    if (!m_callEnabled || m_playNumber >= TileGrid::Count - 1)
        return std::nullopt;
    m_callEnabled = false;
    m_resting = true;
    ++m_playNumber;
    return m_order[m_playNumber];
}

void CallingGame::restEnded()
{
    m_resting = false;
    if (m_playNumber < TileGrid::Count - 1)
        m_callEnabled = true;
}

std::optional<int> CallingGame::calledTile(int cell) const
{
    if (cell < 0 || cell > m_playNumber)
        return std::nullopt;
    return m_order[cell];
}

CallingGame::State CallingGame::state() const
{
    if (m_resting)
        return State::Resting;
    if (m_playNumber < 0)
        return State::Ready;
    return m_playNumber >= TileGrid::Count - 1 ? State::Over : State::Calling;
}
