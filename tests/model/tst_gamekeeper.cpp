// The game in play kept in its file after every event, and put back from it in another run's
// model exactly as it stood: what is kept after each event of a game, and that a restore
// reproduces every cell, the large picture, the names and the order to come.
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "model/GameKeeper.h"
#include "model/GameModel.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>

namespace {
TileNames shadeNames()
{
    TileNames names;
    for (int i = 0; i < TileGrid::Count; ++i)
        names[i] = QStringLiteral("Shade %1").arg(i);
    return names;
}

// A data folder with three coloured sets, "Colours" and "Others" (names "Tile i") and "Shades"
// (names "Shade i"); a game on "Colours" whose every change is kept.
struct KeptGame
{
    KeptGame()
    {
        files.ensureFolder();
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        Fixtures::writeSet(files, QStringLiteral("Others"));
        Fixtures::writeSet(files, QStringLiteral("Shades"), shadeNames());
        game.open(QStringLiteral("Colours"));
        keeper.start();
    }

    // C a call and its rest, c a call whose rest still runs, V a click on cell 0, G the large frame
    // emptied (the chooser opened), N New Game, X "Shades" chosen, P a print run (restart, then a
    // fresh order), m the set read again unchanged (the Game Maintenance window closed), E its
    // names edited there and read again, e its names edited while the game goes on.
    void play(const QString &script)
    {
        for (const QChar event : script) {
            switch (event.toLatin1()) {
            case 'C':
                game.call();
                game.restEnded();
                break;
            case 'c':
                game.call();
                break;
            case 'V':
                game.review(0);
                break;
            case 'G':
                game.clearShown();
                break;
            case 'N':
                game.newGame();
                break;
            case 'X':
                game.playSet(QStringLiteral("Shades"));
                break;
            case 'P':
                game.restartForPrintRun();
                game.newCallOrder();
                break;
            case 'm':
                game.reloadSet();
                break;
            case 'E':
            case 'e': {
                TileNames edited = game.names();
                edited[game.order()[0]] = QStringLiteral("Edited");
                QVERIFY(files.writeNames(game.setName(), edited));
                if (event == QLatin1Char('E'))
                    game.reloadSet();
                break;
            }
            default:
                QFAIL("unknown event in the script");
            }
        }
    }

    std::optional<SavedGame> kept()
    {
        keeper.flush();
        return SavedGame::read(data.gameFile());
    }

    TestPlatform platform;
    DataFolder data{platform.folders.preferences};
    GameSetFiles files{data.gameSets()};
    QRandomGenerator random{7};
    GameModel game{files, random};
    GameKeeper keeper{game, data.gameFile()};
};

// The two games show exactly the same: cells, names, the large picture, "Call" and the order.
void compareGames(const GameModel &restored, const GameModel &original)
{
    QCOMPARE(restored.setName(), original.setName());
    QCOMPARE(restored.order(), original.order());
    QCOMPARE(restored.playNumber(), original.playNumber());
    QCOMPARE(restored.namedFrom(), original.namedFrom());
    QCOMPARE(restored.names(), original.names());
    for (int k = 0; k < TileGrid::Count; ++k) {
        const GameModel::Cell &cell = restored.cells()[k];
        const GameModel::Cell &expected = original.cells()[k];
        QCOMPARE(cell.tile, expected.tile);
        QCOMPARE(cell.name, expected.name);
        QCOMPARE(cell.picture, expected.picture);
    }
    QCOMPARE(restored.shown().cell, original.shown().cell);
    QCOMPARE(restored.shown().review, original.shown().review);
    QCOMPARE(restored.shown().name, original.shown().name);
    QCOMPARE(restored.shown().picture, original.shown().picture);
    // The audience view shows the last call large, whatever is reviewed since.
    QCOMPARE(restored.lastCall().cell, original.lastCall().cell);
    QCOMPARE(restored.lastCall().name, original.lastCall().name);
    QCOMPARE(restored.lastCall().picture, original.lastCall().picture);
}
}

class TestGameKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyEventKeepsWhatCanBePutBack_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("calls");   // 0: nothing kept, no file
        QTest::addColumn<int>("shownCell");
        QTest::addColumn<bool>("review");
        QTest::addColumn<int>("namedFrom");
        QTest::addColumn<QString>("set");
        const QString colours = QStringLiteral("Colours");
        QTest::newRow("opened: no call yet") << "" << 0 << -1 << false << 0 << colours;
        QTest::newRow("a call") << "C" << 1 << 0 << false << 0 << colours;
        QTest::newRow("a call during its rest") << "c" << 1 << 0 << false << 0 << colours;
        QTest::newRow("three calls") << "CCC" << 3 << 2 << false << 0 << colours;
        QTest::newRow("a review") << "CCCV" << 3 << 0 << true << 0 << colours;
        QTest::newRow("the large frame emptied") << "CCCG" << 3 << -1 << false << 0 << colours;
        QTest::newRow("New Game") << "CCCN" << 0 << -1 << false << 0 << colours;
        QTest::newRow("a call after New Game") << "CCCNC" << 1 << 0 << false << 0 << colours;
        QTest::newRow("another set chosen") << "CCX" << 0 << -1 << false << 0 << colours;
        QTest::newRow("calls on the chosen set") << "CCXCC" << 2 << 1 << false << 0 << QStringLiteral("Shades");
        QTest::newRow("a print run") << "CCP" << 0 << -1 << false << 0 << colours;
        QTest::newRow("the set read again unchanged") << "CCm" << 2 << 1 << false << 2 << colours;
        QTest::newRow("a call after the set was read again") << "CCmC" << 3 << 2 << false << 2 << colours;
        QTest::newRow("a review after the set was read again") << "CCmV" << 2 << 0 << true << 2 << colours;
        // The cells called before show the names and pictures of before the edit: no restore
        // could draw them again.
        QTest::newRow("the set edited and read again") << "CCE" << 0 << -1 << false << 0 << colours;
        QTest::newRow("a call after the set was edited") << "CCEC" << 0 << -1 << false << 0 << colours;
        QTest::newRow("New Game on the edited set") << "CCENC" << 1 << 0 << false << 0 << colours;
        QTest::newRow("23 calls") << QStringLiteral("C").repeated(23) << 23 << 22 << false << 0 << colours;
        QTest::newRow("24 calls: the game is over")
            << QStringLiteral("C").repeated(24) << 0 << -1 << false << 0 << colours;
    }

    void everyEventKeepsWhatCanBePutBack()
    {
        QFETCH(QString, script);
        QFETCH(int, calls);
        QFETCH(int, shownCell);
        QFETCH(bool, review);
        QFETCH(int, namedFrom);
        QFETCH(QString, set);
        KeptGame original;
        original.play(script);

        const std::optional<SavedGame> kept = original.kept();
        if (calls == 0) {
            QVERIFY(!QFile::exists(original.data.gameFile()));
            return;
        }
        QVERIFY(kept);
        QCOMPARE(kept->setName, set);
        QCOMPARE(kept->calls, calls);
        QCOMPARE(kept->order, original.game.order());
        QCOMPARE(kept->shownCell, shownCell);
        QCOMPARE(kept->review, review);
        QCOMPARE(kept->namedFrom, namedFrom);

        // The next launch: a game opened on another set, then the kept one put back.
        QRandomGenerator otherRandom(99);
        GameModel restored(original.files, otherRandom);
        restored.open(QStringLiteral("Others"));
        QSignalSpy calledSpy(&restored, &GameModel::called);
        QSignalSpy restoredSpy(&restored, &GameModel::restored);
        QSignalSpy setSpy(&restored, &GameModel::setChanged);
        QVERIFY(restored.restore(*kept));
        compareGames(restored, original.game);
        QCOMPARE(restoredSpy.size(), 1);
        QCOMPARE(calledSpy.size(), 0);
        QCOMPARE(setSpy.size(), 1);
        // "Call" can be pressed at once, as after a rest that ran out.
        QVERIFY(restored.canCall());
        QCOMPARE(restored.state(), CallingGame::State::Calling);

        // The game goes on in the same order.
        if (!original.game.canCall())
            original.game.restEnded();
        QCOMPARE(restored.call(), original.game.call());
        compareGames(restored, original.game);
    }

    // The set's files changed since the game read them: nothing is put back, nothing changes.
    void aChangedOrMissingSetIsNotPutBack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("names edited while the game went on") << "names";
        QTest::newRow("picture replaced") << "picture";
        QTest::newRow("names file deleted") << "deleted";
    }

    void aChangedOrMissingSetIsNotPutBack()
    {
        QFETCH(QString, change);
        KeptGame original;
        original.play(QStringLiteral("CCC"));
        const std::optional<SavedGame> kept = original.kept();
        QVERIFY(kept);
        const GameSetFiles &files = original.files;
        if (change == QLatin1String("names")) {
            original.play(QStringLiteral("e"));
        } else if (change == QLatin1String("picture")) {
            QVERIFY(files.writeComposite(QStringLiteral("Colours"), TileGrid::blankComposite()));
        } else {
            QVERIFY(QFile::remove(files.namesPath(QStringLiteral("Colours"))));
        }

        QRandomGenerator otherRandom(99);
        GameModel restored(files, otherRandom);
        restored.open(QStringLiteral("Others"));
        restored.call();
        const CallOrder order = restored.order();
        QSignalSpy changed(&restored, &GameModel::changed);
        QVERIFY(!restored.restore(*kept));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(restored.setName(), QStringLiteral("Others"));
        QCOMPARE(restored.order(), order);
        QCOMPARE(restored.playNumber(), 0);
    }

    void anInvalidGameIsNotPutBack()
    {
        KeptGame original;
        original.play(QStringLiteral("CC"));
        std::optional<SavedGame> kept = original.kept();
        QVERIFY(kept);
        kept->order[0] = kept->order[1];
        QVERIFY(!original.game.restore(*kept));
        QCOMPARE(original.game.playNumber(), 1);
    }

    // An orderly end: the file goes at once, and nothing done afterwards writes it again.
    void endRemovesTheGameForGood()
    {
        KeptGame original;
        original.play(QStringLiteral("CCC"));
        QVERIFY(original.kept());
        original.keeper.end();
        QVERIFY(!QFile::exists(original.data.gameFile()));
        original.play(QStringLiteral("CCm"));
        original.keeper.start();
        original.keeper.flush();
        QVERIFY(!QFile::exists(original.data.gameFile()));
    }

    // Before start() nothing is written: the file of the last run stays until the question at
    // start-up is answered. start() keeps the game as it then stands, and removes a file that
    // holds nothing to offer.
    void nothingIsWrittenBeforeStart()
    {
        TestPlatform platform;
        const DataFolder data(platform.folders.preferences);
        GameSetFiles files(data.gameSets());
        files.ensureFolder();
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        QFile left(data.gameFile());
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("left by the last run\n");
        left.close();

        QRandomGenerator random(3);
        GameModel game(files, random);
        GameKeeper keeper(game, data.gameFile());
        game.open(QStringLiteral("Colours"));
        game.call();
        keeper.flush();
        QVERIFY(QFile::exists(data.gameFile()));
        QVERIFY(!SavedGame::read(data.gameFile()));

        keeper.start();
        keeper.flush();
        QVERIFY(SavedGame::read(data.gameFile()));
        game.newGame();
        keeper.flush();
        QVERIFY(!QFile::exists(data.gameFile()));
    }
};

MARVELO_TEST_MAIN(TestGameKeeper)
#include "tst_gamekeeper.moc"
