#pragma once

#include <QObject>

#include <chrono>
#include <memory>

// A one-shot countdown for a time limit. Behind an interface so that a test moves time on by
// hand (tests/support/FakeTimers.h) instead of waiting for a limit of many seconds.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the countdown afresh: timeout() follows once, after the interval, unless the
    // countdown is started again or stopped first.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void timeout();
};

// Makes the countdowns; every one runs on the same clock.
class Timers
{
public:
    virtual ~Timers() = default;
    virtual std::unique_ptr<Timer> make() = 0;
};
