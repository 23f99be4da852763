#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// Lock-free, so that the handler may set it and any thread read it.
std::atomic<bool> caught{false};
static_assert(std::atomic<bool>::is_always_lock_free);
#ifdef Q_OS_UNIX
constexpr int Watched[] = {SIGTERM, SIGHUP, SIGINT};
// Written by the handler, read by the event loop.
int pair[2] = {-1, -1};

extern "C" void onSignal(int signalNumber)
{
    // Only async-signal-safe calls here: one non-blocking write, errno kept for the code we interrupted.
    const int saved = errno;
    caught.store(true, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pair[0], &byte, 1);
    errno = saved;
}
#endif
}

void TerminationSignals::catchEarly()
{
#ifdef Q_OS_UNIX
    if (pair[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls (a save in progress) carry on instead of failing.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : Watched)
        ::sigaction(signalNumber, &action, nullptr);
#endif
}

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    catchEarly();
    if (pair[1] == -1)
        return;
    m_notifier = new QSocketNotifier(pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    // Signals that came before the event loop could listen.
    QMetaObject::invokeMethod(this, &TerminationSignals::readSignals, Qt::QueuedConnection);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (const int signalNumber : Watched)
        ::signal(signalNumber, SIG_DFL);
    ::close(pair[0]);
    ::close(pair[1]);
    pair[0] = pair[1] = -1;
#endif
}

bool TerminationSignals::anyCaught()
{
    return caught.load(std::memory_order_relaxed);
}

void TerminationSignals::readSignals()
{
#ifdef Q_OS_UNIX
    unsigned char bytes[64];
    for (;;) {
        const ssize_t count = ::read(pair[1], bytes, sizeof bytes);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i)
            Q_EMIT received(bytes[i]);
    }
#endif
}
