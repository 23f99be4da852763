#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "data/GameSetFiles.h"
#include "model/AutoCaller.h"
#include "model/GameModel.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace {
// A game on the coloured set with calling at a set pace. Every due call is made at once, as the
// Game Window's "Call" does, and each call's rest ends when the test says.
struct PaceFixture
{
    PaceFixture()
    {
        files.ensureFolder();
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        game.open(QStringLiteral("Colours"));
        QObject::connect(&pace, &AutoCaller::callDue, &game, [this] { game.call(); });
    }

    // Time passes in ticks; rests end after two seconds, as "Call"'s timer ends them.
    void pass(int ms)
    {
        for (int t = 0; t < ms; t += AutoCaller::TickMs) {
            const int before = game.playNumber();
            pace.advance(AutoCaller::TickMs);
            if (game.playNumber() != before)
                restLeft = 2000;
            if (restLeft > 0) {
                restLeft -= AutoCaller::TickMs;
                if (restLeft <= 0)
                    game.restEnded();
            }
        }
    }

    TestPlatform platform;
    GameSetFiles files{platform.gameSetsFolder()};
    QRandomGenerator random{7};
    GameModel game{files, random};
    bool speaking = false;
    AutoCaller pace{game, [this] { return speaking; }};
    int restLeft = 0;
};
}

class TestAutoCaller : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsComeAtThePaceChosen_data()
    {
        QTest::addColumn<int>("seconds");
        for (const int seconds : AutoCaller::Paces)
            QTest::addRow("%d s", seconds) << seconds;
    }

    void callsComeAtThePaceChosen()
    {
        QFETCH(int, seconds);
        PaceFixture f;
        f.pace.start(seconds);
        QCOMPARE(f.pace.secondsLeft(), seconds);
        f.pass(seconds * 1000 - AutoCaller::TickMs);
        QCOMPARE(f.game.playNumber(), -1);
        f.pass(AutoCaller::TickMs);
        QCOMPARE(f.game.playNumber(), 0);
        QCOMPARE(f.pace.secondsLeft(), seconds);
        f.pass(seconds * 1000);
        QCOMPARE(f.game.playNumber(), 1);
    }

    // Never before the name of the last call has been said, and never during "Call"'s rest.
    void aCallWaitsForTheNameAndTheRest()
    {
        PaceFixture f;
        f.pace.start(10);
        f.pass(10000);
        QCOMPARE(f.game.playNumber(), 0);
        f.speaking = true;
        f.pass(15000);
        QCOMPARE(f.game.playNumber(), 0);
        QCOMPARE(f.pace.secondsLeft(), 0);
        f.speaking = false;
        f.pass(AutoCaller::TickMs);
        QCOMPARE(f.game.playNumber(), 1);

        // A rest that has not ended (a host's call just before): the call waits for it.
        f.game.call();
        QCOMPARE(f.game.playNumber(), 1);   // "Call" still rests from the paced call
        f.restLeft = 0;
        f.pass(10000);
        QCOMPARE(f.game.playNumber(), 1);
        f.game.restEnded();
        f.pass(AutoCaller::TickMs);
        QCOMPARE(f.game.playNumber(), 2);
    }

    void pausedTheCountdownHolds()
    {
        PaceFixture f;
        f.pace.start(15);
        f.pass(5000);
        f.pace.togglePause();
        QVERIFY(f.pace.isPaused());
        f.pass(60000);
        QCOMPARE(f.game.playNumber(), -1);
        QCOMPARE(f.pace.secondsLeft(), 10);
        f.pace.togglePause();
        f.pass(10000);
        QCOMPARE(f.game.playNumber(), 0);
    }

    // A call by hand restarts the countdown: the next one comes a full interval later.
    void aCallByHandRestartsTheCountdown()
    {
        PaceFixture f;
        f.pace.start(20);
        f.pass(15000);
        f.game.call();
        f.restLeft = 2000;
        QCOMPARE(f.pace.secondsLeft(), 20);
        f.pass(19750);
        QCOMPARE(f.game.playNumber(), 0);
        f.pass(250);
        QCOMPARE(f.game.playNumber(), 1);
    }

    void itStopsByItself_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("New Game") << "new game";
        QTest::newRow("another set") << "set";
        QTest::newRow("a print run") << "print";
        QTest::newRow("the 24th call") << "end";
    }

    void itStopsByItself()
    {
        QFETCH(QString, event);
        PaceFixture f;
        f.pace.start(10);
        QSignalSpy changed(&f.pace, &AutoCaller::changed);
        if (event == QLatin1String("new game"))
            f.game.newGame();
        else if (event == QLatin1String("set"))
            f.game.playSet(QStringLiteral("Colours"));
        else if (event == QLatin1String("print"))
            f.game.restartForPrintRun();
        else
            f.pass(24 * 10000);
        QVERIFY(!f.pace.isRunning());
        QVERIFY(!changed.isEmpty());
        const int calls = f.game.playNumber();
        f.pass(60000);
        QCOMPARE(f.game.playNumber(), calls);
        if (event == QLatin1String("end"))
            QCOMPARE(calls, 23);
    }

    void startingAtTheEndOfAGameDoesNothing()
    {
        PaceFixture f;
        for (int i = 0; i < TileGrid::Count; ++i) {
            f.game.call();
            f.game.restEnded();
        }
        f.pace.start(10);
        QVERIFY(!f.pace.isRunning());
    }
};

MARVELO_TEST_MAIN(TestAutoCaller)
#include "tst_autocaller.moc"
