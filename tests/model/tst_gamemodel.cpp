/*
 * Tests drive a GameModel over a temporary data folder that holds the built-in sets plus two
 * written sets, and check its state and signals after scripted events. ModelFixture builds the
 * folder, the set files, a seeded random source and the model, and play turns each letter of a
 * script into one model call. The table-driven test checks the set name, play number, call
 * permission, names, every cell and the large frame. The other tests check the signals, when the
 * set's files are read, what replaces a missing set, and that orders depend only on the seed.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/GameSetFiles.h"
#include "model/GameModel.h"

#include <QRandomGenerator>
#include <QSignalSpy>

namespace {
// A data folder with the built-in sets and two coloured sets: "Colours" (names "Tile i") and
// "Shades" (names "Shade i").
struct ModelFixture
{
    ModelFixture()
    {
        files.ensureFolder();
        BuiltInSets(platform.folders.resources).install(files);
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        // "Colours" gets the fixture's default names, which the tests compare with
        // Fixtures::numberedNames() and which the called signal reports as "Tile <n>"; only
        // "Shades" gets the names built below.
        Fixtures::writeSet(files, QStringLiteral("Shades"), shadeNames());
    }

    // One name per grid cell, so cell 3 is named "Shade 3". It is static so that tests can build
    // the expected list without a fixture.
    static TileNames shadeNames()
    {
        TileNames names;
        for (int i = 0; i < TileGrid::Count; ++i)
            names[i] = QStringLiteral("Shade %1").arg(i);
        return names;
    }

    // C a call, R the rest ends, V a review of cell 0, B a review of blank cell 20, N New Game,
    // O a new order alone, P a print run's restart, M the set read again, X "Shades" chosen,
    // G the large frame emptied (the chooser opened).
    void play(const QString &script)
    {
        // Letters run strictly in order. An unknown letter makes QFAIL return from play at once,
        // so the rest of that script is never played.
        for (const QChar event : script) {
            switch (event.toLatin1()) {
            case 'C':
                game.call();
                break;
            case 'R':
                game.restEnded();
                break;
            case 'V':
                game.review(0);
                break;
            case 'B':
                game.review(20);
                break;
            case 'N':
                game.newGame();
                break;
            case 'O':
                game.newCallOrder();
                break;
            case 'P':
                game.restartForPrintRun();
                break;
            case 'M':
                game.reloadSet();
                break;
            case 'X':
                game.playSet(QStringLiteral("Shades"));
                break;
            case 'G':
                game.clearShown();
                break;
            default:
                QFAIL("unknown event in the script");
            }
        }
    }

    // Members are built in declaration order, and that order matters: files needs platform's
    // folder, and game needs both files and random.
    TestPlatform platform;
    GameSetFiles files{platform.gameSetsFolder()};
    // A fixed seed makes every fixture deal the same orders, which
    // ordersComeFromTheRandomSourceHandedIn relies on.
    QRandomGenerator random{42};
    GameModel game{files, random};
};
}

class TestGameModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the expected end state. For "three calls", CRCRCR fills cells 0 to 2, so
    // playNumber is 2 and the large frame shows cell 2; the last R ends the rest, so canCall is
    // true. A lone C leaves the rest running, so canCall is false.
    void everyEventLeavesTheGameAsItShould_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("called");      // cells 0 .. called-1 hold the calls
        QTest::addColumn<int>("unnamed");     // the first called cells whose names were cleared
        QTest::addColumn<int>("shownCell");   // -1: nothing large
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("canCall");
        QTest::newRow("opened") << ""
                                << "Colours" << 0 << 0 << -1 << false << true;
        QTest::newRow("a call rests") << "C"
                                      << "Colours" << 1 << 0 << 0 << false << false;
        QTest::newRow("a call during the rest does nothing") << "CC"
                                                             << "Colours" << 1 << 0 << 0 << false << false;
        QTest::newRow("three calls") << "CRCRCR"
                                     << "Colours" << 3 << 0 << 2 << false << true;
        QTest::newRow("a review") << "CRCRV"
                                  << "Colours" << 2 << 0 << 0 << true << true;
        QTest::newRow("a review of a blank cell") << "CRCRB"
                                                  << "Colours" << 2 << 0 << 1 << false << true;
        QTest::newRow("a call after a review") << "CRVCR"
                                               << "Colours" << 2 << 0 << 1 << false << true;
        // The two adjacent literals join into the script "CRCN".
        QTest::newRow("New Game during the rest") << "CRC"
                                                     "N"
                                                  << "Colours" << 0 << 0 << -1 << false << true;
        QTest::newRow("the large frame emptied") << "CRCRG"
                                                 << "Colours" << 2 << 0 << -1 << false << true;
        QTest::newRow("a print run's restart") << "CRCRPO"
                                               << "Colours" << 0 << 0 << -1 << false << true;
        // After the 24 calls of a whole game, P and O empty the board, but calling stays off.
        QTest::newRow("a print run after the game is over")
            << QStringLiteral("CR").repeated(24) + QStringLiteral("PO") << "Colours" << 0 << 0 << -1 << false << false;
        // Reading the set again clears the names of the two cells already called, while the large
        // frame keeps showing cell 1.
        QTest::newRow("the set read again") << "CRCRM"
                                            << "Colours" << 2 << 2 << 1 << false << true;
        QTest::newRow("a call after the set was read again") << "CRCRMCR"
                                                             << "Colours" << 3 << 2 << 2 << false << true;
        QTest::newRow("another set chosen") << "CRCX"
                                            << "Shades" << 0 << 0 << -1 << false << true;
        QTest::newRow("the whole game") << QStringLiteral("CR").repeated(24) << "Colours" << 24 << 0 << 23 << false
                                        << false;
    }

    // Every row opens "Colours" first, so a row only ends on "Shades" through an X event.
    void everyEventLeavesTheGameAsItShould()
    {
        QFETCH(QString, script);
        QFETCH(QString, set);
        QFETCH(int, called);
        QFETCH(int, unnamed);
        QFETCH(int, shownCell);
        QFETCH(bool, review);
        QFETCH(bool, canCall);
        ModelFixture f;
        f.game.open(QStringLiteral("Colours"));
        f.play(script);

        QCOMPARE(f.game.setName(), set);
        // playNumber counts from zero, so it is -1 before the first call.
        QCOMPARE(f.game.playNumber(), called - 1);
        QCOMPARE(f.game.canCall(), canCall);
        QCOMPARE(f.game.names(),
                 set == QLatin1String("Shades") ? ModelFixture::shadeNames() : Fixtures::numberedNames());
        for (int k = 0; k < TileGrid::Count; ++k) {
            const GameModel::Cell &cell = f.game.cells()[k];
            // Cells past the calls must be fully empty: tile -1, a null picture and no name.
            if (k >= called) {
                QCOMPARE(cell.tile, -1);
                QVERIFY(cell.picture.isNull() && cell.name.isEmpty());
                continue;
            }
            QCOMPARE(cell.tile, f.game.order()[k]);
            // The pixel at (100, 100) is compared with the tile's colour, to check that the
            // picture came from that tile's file and not just from some file.
            QVERIFY(Fixtures::near(cell.picture.pixelColor(100, 100), Fixtures::tileColour(cell.tile)));
            QCOMPARE(cell.name, k < unnamed ? QString() : f.game.names()[cell.tile]);
        }
        const GameModel::Shown &shown = f.game.shown();
        QCOMPARE(shown.cell, shownCell);
        QCOMPARE(shown.review, review);
        // The frame shows the full name of order[shownCell] even when that cell's own name was
        // cleared, as in "the set read again".
        if (shownCell < 0) {
            QVERIFY(shown.picture.isNull() && shown.name.isEmpty());
        } else {
            const int tile = f.game.order()[shownCell];
            QCOMPARE(shown.picture, f.game.tiles()[tile]);
            QCOMPARE(shown.name, f.game.names()[tile]);
        }
    }

    // The views and speech learn everything from these signals, so each says exactly what changed.
    void signalsSayWhatChanged()
    {
        // The spies are attached before open, so the signals that open itself emits are counted
        // too.
        ModelFixture f;
        QSignalSpy set(&f.game, &GameModel::setChanged);
        QSignalSpy called(&f.game, &GameModel::called);
        QSignalSpy reviewed(&f.game, &GameModel::reviewed);
        QSignalSpy cleared(&f.game, &GameModel::boardCleared);
        QSignalSpy names(&f.game, &GameModel::namesCleared);
        QSignalSpy callState(&f.game, &GameModel::callStateChanged);
        QSignalSpy changed(&f.game, &GameModel::changed);

        f.game.open(QStringLiteral("Colours"));
        QCOMPARE(set.count(), 1);
        // takeFirst removes open's entry, which is why set.count() is 0 after New Game further
        // down.
        QCOMPARE(set.takeFirst().at(0).toString(), QStringLiteral("Colours"));
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(changed.count(), 1);

        // C, R, C gives two called signals, each carrying the cell, the tile and its name, and
        // three callStateChanged signals, one for each event.
        f.play(QStringLiteral("CRC"));
        QCOMPARE(called.count(), 2);
        for (int k = 0; k < 2; ++k) {
            const QList<QVariant> call = called.at(k);
            const int tile = f.game.order()[k];
            QCOMPARE(call.at(0).toInt(), k);
            QCOMPARE(call.at(1).toInt(), tile);
            QCOMPARE(call.at(2).toString(), QStringLiteral("Tile %1").arg(tile));
        }
        QCOMPARE(callState.count(), 3);   // rests: off, on, off
        QCOMPARE(callState.last().at(0).toBool(), false);

        f.play(QStringLiteral("V"));
        QCOMPARE(reviewed.count(), 1);
        QCOMPARE(reviewed.first().at(0).toInt(), 0);
        QCOMPARE(called.count(), 2);   // a review is no call: speech hears nothing

        f.play(QStringLiteral("B"));   // a blank cell: nothing at all
        QCOMPARE(reviewed.count(), 1);

        // The earlier changed signals are dropped here so that the check below counts New Game's
        // alone.
        changed.clear();
        f.play(QStringLiteral("N"));
        // cleared and names are never emptied, so these counts are totals since open.
        QCOMPARE(cleared.count(), 2);
        QCOMPARE(names.count(), 2);
        QCOMPARE(callState.last().at(0).toBool(), true);
        QCOMPARE(changed.count(), 1);
        // New Game keeps the set, so it must not emit setChanged; only X does.
        QCOMPARE(set.count(), 0);

        f.play(QStringLiteral("X"));
        QCOMPARE(set.count(), 1);
        QCOMPARE(set.first().at(0).toString(), QStringLiteral("Shades"));
    }

    // The game reads its set's files only when an event says so: what another window writes
    // meanwhile reaches the game at the next reading, and never the other way round.
    void theSetIsReadOnlyWhenTheGameSaysSo_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<bool>("reads");
        QTest::newRow("calls and reviews") << "CRCRV" << false;
        QTest::newRow("New Game") << "N" << false;
        QTest::newRow("a new order") << "O" << false;
        QTest::newRow("the set read again") << "M" << true;
        QTest::newRow("a print run's restart") << "P" << true;
    }

    // Colours is rewritten with the shade names after opening. The model should see them only
    // after events that read the set again, M and P; the other events keep the numbered names.
    void theSetIsReadOnlyWhenTheGameSaysSo()
    {
        QFETCH(QString, reading);
        QFETCH(bool, reads);
        ModelFixture f;
        f.game.open(QStringLiteral("Colours"));
        QVERIFY(f.files.writeNames(QStringLiteral("Colours"), ModelFixture::shadeNames()));
        f.play(reading);
        QCOMPARE(f.game.names(), reads ? ModelFixture::shadeNames() : Fixtures::numberedNames());
    }

    void aSetWithoutItsFilesIsReplacedByDefaultAdult_data()
    {
        QTest::addColumn<bool>("atOpening");
        QTest::newRow("at opening") << true;
        QTest::newRow("read again after its deletion") << false;
    }

    // In both cases missingSetReplaced fires once, carrying the missing name, and the game moves
    // to the built-in Adult set with its split names.
    void aSetWithoutItsFilesIsReplacedByDefaultAdult()
    {
        QFETCH(bool, atOpening);
        ModelFixture f;
        QSignalSpy replaced(&f.game, &GameModel::missingSetReplaced);
        if (atOpening) {
            QVERIFY(f.files.remove(QStringLiteral("Colours")));
            f.game.open(QStringLiteral("Colours"));
        } else {
            f.game.open(QStringLiteral("Colours"));
            f.play(QStringLiteral("CR"));
            QVERIFY(f.files.remove(QStringLiteral("Colours")));
            // Reading the set again after its files were removed swaps the set but does not
            // restart the game.
            f.game.reloadSet();
            // The game goes on: the called cell keeps its picture.
            QCOMPARE(f.game.playNumber(), 0);
            QVERIFY(!f.game.cells()[0].picture.isNull());
        }
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(replaced.first().at(0).toString(), QStringLiteral("Colours"));
        QCOMPARE(f.game.setName(), BuiltInNames::Adult);
        QCOMPARE(f.game.names(), GameSetFiles::splitNames(BuiltInNames::AdultNames));
    }

    // Orders come from the random source handed in: the same seed gives the same games.
    void ordersComeFromTheRandomSourceHandedIn()
    {
        // Two models share the files but each gets its own generator, both seeded 42.
        ModelFixture f;
        QRandomGenerator again(42);
        GameModel second(f.files, again);
        f.game.open(QStringLiteral("Colours"));
        second.open(QStringLiteral("Colours"));
        QCOMPARE(f.game.order(), second.order());
        f.game.newGame();
        // Only the first model has drawn a second order, so the two now differ.
        QVERIFY(f.game.order() != second.order());
        second.newGame();
        // The second model's newGame draws the same values, so the orders match again.
        QCOMPARE(f.game.order(), second.order());
        // Once sorted, the order must be exactly 0 to Count-1: each tile appears once and none is
        // missing.
        CallOrder sorted = f.game.order();
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < TileGrid::Count; ++i)
            QCOMPARE(sorted[i], i);
    }
};

MARVELO_TEST_MAIN(TestGameModel)
#include "tst_gamemodel.moc"
