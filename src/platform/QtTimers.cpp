#include "platform/QtTimers.h"

#include <QTimer>

namespace {
class QtTimer : public Timer
{
public:
    QtTimer()
    {
        m_timer.setSingleShot(true);
        // A limit of seconds needs no better than Qt's coarse timers (5 % at most).
        m_timer.setTimerType(Qt::CoarseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(std::chrono::milliseconds interval) override { m_timer.start(interval); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};
}

std::unique_ptr<Timer> QtTimers::make()
{
    return std::make_unique<QtTimer>();
}
