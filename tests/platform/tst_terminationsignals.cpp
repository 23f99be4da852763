// The signals that end a session reach the event loop instead of ending the process at once.
#include "TestMain.h"
#include "platform/TerminationSignals.h"

#include <QSignalSpy>

#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachSignalArrivesThroughTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM, a logout") << int(SIGTERM);
        QTest::newRow("SIGHUP, a closed terminal") << int(SIGHUP);
        QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
    }

    void eachSignalArrivesThroughTheEventLoop()
    {
        QFETCH(int, signalNumber);
        TerminationSignals watch;
        QVERIFY(watch.isWatching());
        QSignalSpy received(&watch, &TerminationSignals::received);
        QCOMPARE(::raise(signalNumber), 0);
        // Nothing happens inside the handler itself; the loop delivers it.
        QCOMPARE(received.size(), 0);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.constFirst().constFirst().toInt(), signalNumber);
    }

    // A logout during start-up, before the event loop runs, is not lost.
    void aSignalBeforeTheEventLoopIsKept()
    {
        TerminationSignals::catchEarly();
        QCOMPARE(::raise(SIGTERM), 0);
        TerminationSignals watch;
        QSignalSpy received(&watch, &TerminationSignals::received);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.constFirst().constFirst().toInt(), int(SIGTERM));
    }

    // Signals that keep coming while the program ends are caught too: none of them kills it.
    void aBurstOfSignalsIsCaughtWhole()
    {
        TerminationSignals watch;
        QSignalSpy received(&watch, &TerminationSignals::received);
        for (int i = 0; i < 200; ++i)
            ::raise(i % 2 ? SIGTERM : SIGHUP);
        QTRY_COMPARE(received.size(), 200);
    }
};

MARVELO_TEST_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
