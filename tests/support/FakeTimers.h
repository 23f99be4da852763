#pragma once

#include "platform/Timer.h"

#include <QList>

#include <algorithm>

// Countdowns on a clock that moves only when the test says so: advance() fires, in order of
// their moment, every countdown that falls due on the way.
class FakeTimers : public Timers
{
public:
    class FakeTimer : public Timer
    {
    public:
        explicit FakeTimer(FakeTimers &timers)
            : m_timers(timers)
        {
            m_timers.m_all.append(this);
        }
        ~FakeTimer() override { m_timers.m_all.removeOne(this); }

        void start(std::chrono::milliseconds interval) override
        {
            dueAt = m_timers.now + interval;
            running = true;
        }
        void stop() override { running = false; }
        void fire()
        {
            running = false;
            Q_EMIT timeout();
        }

        bool running = false;
        std::chrono::milliseconds dueAt{0};

    private:
        FakeTimers &m_timers;
    };

    std::chrono::milliseconds now{0};

    std::unique_ptr<Timer> make() override { return std::make_unique<FakeTimer>(*this); }

    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds until = now + by;
        for (;;) {
            FakeTimer *next = nullptr;
            for (FakeTimer *timer : std::as_const(m_all)) {
                if (timer->running && timer->dueAt <= until && (!next || timer->dueAt < next->dueAt))
                    next = timer;
            }
            if (!next)
                break;
            now = std::max(now, next->dueAt);
            next->fire();
        }
        now = until;
    }

    // The moments, in milliseconds, at which the countdowns running now fall due.
    QList<qint64> running() const
    {
        QList<qint64> due;
        for (const FakeTimer *timer : m_all) {
            if (timer->running)
                due.append(timer->dueAt.count());
        }
        std::sort(due.begin(), due.end());
        return due;
    }

private:
    QList<FakeTimer *> m_all;
};
