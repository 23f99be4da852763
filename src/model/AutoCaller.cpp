#include "model/AutoCaller.h"

#include "data/TileGrid.h"
#include "model/GameModel.h"

#include <algorithm>
#include <utility>

AutoCaller::AutoCaller(const GameModel &game, std::function<bool()> busy, QObject *parent)
    : QObject(parent)
    , m_game(game)
    , m_busy(std::move(busy))
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { advance(TickMs); });
    // A call made by hand counts as well: the next one comes a full interval after it.
    connect(&game, &GameModel::called, this, [this](int cell) {
        if (!isRunning())
            return;
        if (cell >= TileGrid::Count - 1)
            stop();
        else
            restartCountdown();
    });
    // A new order is a new game, which the host starts calling.
    connect(&game, &GameModel::boardCleared, this, &AutoCaller::stop);
}

void AutoCaller::start(int seconds)
{
    if (seconds <= 0 || m_game.playNumber() >= TileGrid::Count - 1) {
        stop();
        return;
    }
    m_seconds = seconds;
    m_paused = false;
    restartCountdown();
    m_timer.start();
    Q_EMIT changed();
}

void AutoCaller::stop()
{
    if (!isRunning())
        return;
    m_seconds = 0;
    m_leftMs = 0;
    m_paused = false;
    m_timer.stop();
    Q_EMIT changed();
}

void AutoCaller::togglePause()
{
    if (!isRunning())
        return;
    m_paused = !m_paused;
    Q_EMIT changed();
}

int AutoCaller::secondsLeft() const
{
    return (m_leftMs + 999) / 1000;
}

void AutoCaller::advance(int ms)
{
    if (!isRunning() || m_paused)
        return;
    const int before = secondsLeft();
    m_leftMs = std::max(0, m_leftMs - ms);
    if (m_leftMs == 0 && m_game.canCall() && !m_busy()) {
        // The call restarts the countdown through the game's signal.
        Q_EMIT callDue();
        return;
    }
    if (secondsLeft() != before)
        Q_EMIT changed();
}

void AutoCaller::restartCountdown()
{
    m_leftMs = m_seconds * 1000;
    Q_EMIT changed();
}
