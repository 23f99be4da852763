/*
 * Reports one fixed moment as now, set by the test, so time-stamped output is repeatable.
 */
#pragma once

#include "platform/Clock.h"

class FakeClock : public Clock
{
public:
    QDateTime fixed{QDate(2026, 3, 14), QTime(9, 26, 53)};
    QDateTime now() const override { return fixed; }
};
