#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl+C) no longer end the process on
// the spot: the signal handler only writes a byte to a socket pair, which the event loop reads,
// and received() is emitted there, where the program can end the ordinary way. Later signals
// are caught the same way, so none of them can cut the ending short. One instance per process.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Catches the signals from now on, before any event loop exists; what arrives meanwhile is
    // kept and reported once a TerminationSignals object is made. Call first thing in main().
    static void catchEarly();

    explicit TerminationSignals(QObject *parent = nullptr);
    // Gives the three signals back their default action.
    ~TerminationSignals() override;

    // Whether the handlers are in place.
    bool isWatching() const { return m_notifier != nullptr; }

    // Whether one of the signals has arrived since catchEarly(), handled or not. Safe from any
    // thread at any time: work that keeps the event loop waiting asks it, and gives up.
    static bool anyCaught();

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
