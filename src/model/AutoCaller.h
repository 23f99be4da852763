#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class GameModel;

// Calling at a set pace: once started, it asks for the next call every so many seconds, so that
// the host can walk the room. A call is never asked for while the last name is still being said
// or while "Call" rests; it waits for both. It stops by itself after the last call and whenever
// a new order starts (New Game, another set, a print run), and is never remembered.
class AutoCaller : public QObject
{
    Q_OBJECT
public:
    // The paces offered, in seconds.
    static constexpr int Paces[] = {10, 15, 20, 30, 60};
    // How often the countdown moves on, in milliseconds.
    static constexpr int TickMs = 250;

    // busy says whether the name of the last call is still being said.
    AutoCaller(const GameModel &game, std::function<bool()> busy, QObject *parent = nullptr);

    // Starts calling every so many seconds; the first call comes after a full interval.
    void start(int seconds);
    void stop();
    // Space: holds the countdown where it is, or lets it run on.
    void togglePause();

    bool isRunning() const { return m_seconds > 0; }
    bool isPaused() const { return m_paused; }
    // The pace in seconds; 0 when not running.
    int seconds() const { return m_seconds; }
    // Whole seconds until the next call is asked for, rounded up; 0 when it is due.
    int secondsLeft() const;

    // The countdown moves on by that many milliseconds; the timer does this every tick, and a
    // test can do it without waiting.
    void advance(int ms);

Q_SIGNALS:
    // Time for the next call: the host's "Call" is to be pressed.
    void callDue();
    // Started, stopped, paused, resumed, or the countdown moved on by a whole second.
    void changed();

private:
    void restartCountdown();

    const GameModel &m_game;
    std::function<bool()> m_busy;
    QTimer m_timer;
    int m_seconds = 0;
    int m_leftMs = 0;
    bool m_paused = false;
};
