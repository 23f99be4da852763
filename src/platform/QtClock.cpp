/*
 * Supplies the current local date and time from the system clock.
 */
#include "platform/QtClock.h"

QDateTime QtClock::now() const
{
    return QDateTime::currentDateTime();
}
