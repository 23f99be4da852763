/*
 * Keeps the check in an atomic pointer that any thread may set or read; with none installed,
 * requested() is false.
 */
#include "data/Interruption.h"

#include <atomic>

namespace Interruption {

namespace {
std::atomic<bool (*)()> installed{nullptr};
}

void setCheck(bool (*check)())
{
    installed.store(check);
}

bool requested()
{
    bool (*check)() = installed.load();
    return check && check();
}

}
