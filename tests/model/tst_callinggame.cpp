/*
 * Tests CallingGame, driving it with scripts of one-letter events through play() and then checking
 * its state, play number and whether "Call" is enabled. Every game is scrambled first, and
 * isPermutation checks that the order still holds each tile index exactly once. Other tests check
 * that calls reveal the order from its start, that calledTile answers only for positions already
 * called, and that scrambles give distinct orders.
 */
#include "TestMain.h"
#include "model/CallingGame.h"

#include <QRandomGenerator>

#include <QSet>

#include <algorithm>

// Lets CallingGame::State serve as a QTest data column.
Q_DECLARE_METATYPE(CallingGame::State)

namespace {
// Plays a script of events: C "Call" pressed, R the rest ends, S a new order alone (a print run),
// N "New Game" answered OK or a set chosen (a new order, and "Call" enabled).
void play(CallingGame &game, const QString &script)
{
    for (const QChar event : script) {
        switch (event.toLatin1()) {
        case 'C':
            game.call();
            break;
        case 'R':
            game.restEnded();
            break;
        case 'S':
            // A print run gets a new order without enabling "Call", while 'N' below also enables
            // it.
            game.scramble(*QRandomGenerator::global());
            break;
        case 'N':
            game.scramble(*QRandomGenerator::global());
            game.enableCall();
            break;
        default:
            QFAIL("unknown event in the script");
        }
    }
}

// Sorting a copy must give 0, 1, … Count - 1; for example, a duplicated 3 leaves some index
// missing, and the first index at which the sorted copy differs returns false.
bool isPermutation(const CallOrder &order)
{
    CallOrder sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < TileGrid::Count; ++i) {
        if (sorted[i] != i)
            return false;
    }
    return true;
}
}

class TestCallingGame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statesFollowTheCallsRestsAndNewGames_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<CallingGame::State>("state");
        QTest::addColumn<int>("playNumber");
        QTest::addColumn<bool>("canCall");
        using S = CallingGame::State;
        // Count calls, each followed by the end of its rest.
        const QString wholeGame = QStringLiteral("CR").repeated(TileGrid::Count);
        // With an empty script the fresh order is ready, no call has been made (play number -1),
        // and "Call" is enabled.
        QTest::newRow("a new order is ready") << QString() << S::Ready << -1 << true;
        QTest::newRow("a call rests") << "C" << S::Resting << 0 << false;
        QTest::newRow("a press during the rest does nothing") << "CC" << S::Resting << 0 << false;
        QTest::newRow("the rest ends") << "CR" << S::Calling << 0 << true;
        QTest::newRow("three calls") << "CRCRC" << S::Resting << 2 << false;
        // Play numbers count from 0, so the 24th call has play number 23.
        QTest::newRow("the 24th call ends the game") << wholeGame << S::Over << 23 << false;
        QTest::newRow("no call after the 24th") << wholeGame + "C" << S::Over << 23 << false;
        QTest::newRow("new game after the game is over") << wholeGame + "N" << S::Ready << -1 << true;
        QTest::newRow("new game during the rest is ready at once") << "CN" << S::Ready << -1 << true;
        QTest::newRow("the old rest ending changes nothing") << "CNR" << S::Ready << -1 << true;
        // Here the game is Ready, but "Call" stays off, because 'S' does not enable it.
        QTest::newRow("a print run after the game is over leaves Call off")
            << wholeGame + "S" << S::Ready << -1 << false;
        QTest::newRow("a print run during the rest: the rest's end brings Call back")
            << "CRCSR" << S::Ready << -1 << true;
        QTest::newRow("a print run mid-game leaves Call as it was") << "CRS" << S::Ready << -1 << true;
    }

    void statesFollowTheCallsRestsAndNewGames()
    {
        QFETCH(QString, script);
        QFETCH(CallingGame::State, state);
        QFETCH(int, playNumber);
        QFETCH(bool, canCall);
        CallingGame game;
        const CallOrder &order = game.order();
        game.scramble(*QRandomGenerator::global());
        play(game, script);
        QCOMPARE(game.state(), state);
        QCOMPARE(game.playNumber(), playNumber);
        QCOMPARE(game.canCall(), canCall);
        QVERIFY(isPermutation(order));
    }

    void callsRevealTheOrderAndOnlyCalledCellsCanBeReviewed()
    {
        CallingGame game;
        const CallOrder &order = game.order();
        // A fixed seed makes the order the same on every run.
        QRandomGenerator random(7);
        game.scramble(random);
        QSet<int> revealed;
        for (int k = 0; k < 3; ++k) {
            const std::optional<int> tile = game.call();
            QVERIFY(tile);
            // The k-th call gives order[k].
            QCOMPARE(*tile, order[k]);
            revealed.insert(*tile);
            game.restEnded();
        }
        QCOMPARE(revealed.size(), 3);
        // calledTile(k) gives order[k] only while k is below the number of calls; position 3 is
        // not yet called, and -1 and Count are out of range.
        QCOMPARE(game.calledTile(0), std::optional<int>(order[0]));
        QCOMPARE(game.calledTile(2), std::optional<int>(order[2]));
        QCOMPARE(game.calledTile(3), std::nullopt);
        QCOMPARE(game.calledTile(-1), std::nullopt);
        QCOMPARE(game.calledTile(TileGrid::Count), std::nullopt);
    }

    void everyOrderIsAFreshPermutation()
    {
        CallingGame game;
        const CallOrder &order = game.order();
        QSet<QList<int>> orders;
        // Each of the twenty scrambles must give a permutation and one not seen before.
        for (int run = 0; run < 20; ++run) {
            game.scramble(*QRandomGenerator::global());
            QVERIFY(isPermutation(order));
            orders.insert(QList<int>(order.begin(), order.end()));
        }
        // Twenty draws out of 24! orders: any repeat means the shuffle is not random.
        QCOMPARE(orders.size(), 20);
    }
};

MARVELO_TEST_MAIN(TestCallingGame)
#include "tst_callinggame.moc"
