#pragma once

#include "platform/Timer.h"

// Countdowns on Qt's timers, which run on the monotonic clock: a change of the system time
// neither ends a limit early nor stretches it.
class QtTimers : public Timers
{
public:
    std::unique_ptr<Timer> make() override;
};
