/*
 * Drives the game window Window1 through a GameWindowFixture, which supplies the game model, the
 * preference values, the set files and a platform whose speech and message doubles record what the
 * window says and asks. Each test opens a fresh window with f.open(). It then calls the window's
 * action methods directly (NextCall_Action, Timer1_Action, NewGame_Action, LoadNewGameSet) or
 * sends keys and clicks, and checks the widgets, the draw order held in f.game and the recorded
 * speech. After every call a rest runs on the single-shot Timer1. The tests end that rest
 * themselves by stopping the timer and calling Timer1_Action, so no test waits out the two
 * seconds.
 */
#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/DefaultButton.h"
#include "widgets/PictureCanvas.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>

// Each private slot is one test; a slot ending in _data fills the rows that the slot of the same
// name without the suffix fetches.
class TestWindow1 : public QObject
{
    Q_OBJECT

private:
    // One call, then the two-second rest ends at once.
    static void callAndRest(Window1 &w)
    {
        // The check that the timer is running shows the call started its rest; QVERIFY here
        // returns from this helper only, so the calling test goes on after a failure in it.
        w.NextCall_Action();
        QVERIFY(w.Timer1->isActive());
        // Stopping the timer before calling its handler keeps the real timeout from firing a
        // second time later, while some other check spins the event loop.
        w.Timer1->stop();
        w.Timer1_Action();
    }

    // Copies the model's order into a QList so that orders can be compared with QCOMPARE and
    // collected in a QSet.
    static QList<int> callOrder(const GameModel &game) { return QList<int>(game.order().begin(), game.order().end()); }

    static void showActive(QWidget &w)
    {
        // Key clicks reach the focused widget of the active window, so the window must be shown
        // and activated before any QTest::keyClick; the wait fails the check if the window system
        // never activates it.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private Q_SLOTS:
    void layoutMatchesTheBoardTable_data()
    {
        // Each row names a control and its rectangle in central-widget coordinates; for example
        // ThisPicture at (21, 379), 200 wide, sits one pixel inside Rectangle2 at (20, 378), 202
        // wide, leaving a one-pixel border on every side.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Rectangle2") << "Rectangle2" << QRect(20, 378, 202, 202);
        QTest::newRow("ThisPicture") << "ThisPicture" << QRect(21, 379, 200, 200);
        QTest::newRow("Info") << "Info" << QRect(325, 358, 240, 20);
        QTest::newRow("NextCall") << "NextCall" << QRect(325, 420, 130, 20);
        QTest::newRow("StaticText1") << "StaticText1" << QRect(296, 454, 188, 28);
        QTest::newRow("PictureName") << "PictureName" << QRect(296, 484, 188, 28);
        QTest::newRow("StaticText2") << "StaticText2" << QRect(296, 522, 188, 28);
        QTest::newRow("ThisGameSet") << "ThisGameSet" << QRect(296, 551, 188, 28);
        QTest::newRow("GetGameSet") << "GetGameSet" << QRect(650, 420, 130, 20);
        QTest::newRow("NewGame") << "NewGame" << QRect(650, 484, 130, 20);
        QTest::newRow("Rectangle1(0)") << "Rectangle1(0)" << QRect(20, 20, 95, 95);
        QTest::newRow("Rectangle1(23)") << "Rectangle1(23)" << QRect(685, 242, 95, 95);
        QTest::newRow("Canvas1(9)") << "Canvas1(9)" << QRect(116, 132, 93, 93);
        QTest::newRow("ImageName(7)") << "ImageName(7)" << QRect(685, 114, 95, 16);
        QTest::newRow("ImageName(8)") << "ImageName(8)" << QRect(20, 226, 95, 16);
        QTest::newRow("ImageName(16)") << "ImageName(16)" << QRect(20, 339, 95, 16);
    }

    void layoutMatchesTheBoardTable()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        GameWindowFixture f;
        Window1 &w = f.open();
        const QHash<QString, QWidget *> controls{{"Rectangle2", w.Rectangle2},
                                                 {"ThisPicture", w.ThisPicture},
                                                 {"Info", w.Info},
                                                 {"NextCall", w.NextCall},
                                                 {"StaticText1", w.StaticText1},
                                                 {"PictureName", w.PictureName},
                                                 {"StaticText2", w.StaticText2},
                                                 {"ThisGameSet", w.ThisGameSet},
                                                 {"GetGameSet", w.GetGameSet},
                                                 {"NewGame", w.NewGame},
                                                 {"Rectangle1(0)", w.board().frame(0)},
                                                 {"Rectangle1(23)", w.board().frame(23)},
                                                 {"Canvas1(9)", w.board().canvas(9)},
                                                 {"ImageName(7)", w.board().label(7)},
                                                 {"ImageName(8)", w.board().label(8)},
                                                 {"ImageName(16)", w.board().label(16)}};
        // A row name missing from the hash gives a null pointer, which the next check catches
        // instead of letting mapTo crash.
        QWidget *widget = controls.value(control);
        QVERIFY(widget);
        // mapTo needs the central widget to be an ancestor; mapping the origin there lets a cell
        // nested inside board frames be compared with the table whatever its direct parent is.
        QVERIFY(w.centralWidget()->isAncestorOf(widget));
        QCOMPARE(QRect(widget->mapTo(w.centralWidget(), QPoint(0, 0)), widget->size()), geometry);
    }

    void opensAsTheWindowOfTheTable()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        QCOMPARE(w.windowTitle(), QStringLiteral("Game Window"));
        // Only the central widget is held to 800 by 600; the outer window can be larger.
        QCOMPARE(w.centralWidget()->size(), QSize(800, 600));
        QCOMPARE(w.geometry().topLeft(), QPoint(60, 50));
        // Info stays hidden until the first call shows it.
        QVERIFY(w.Info->isHidden());
        QCOMPARE(w.Info->text(), QStringLiteral("click on an image to review it"));
        QCOMPARE(w.Info->palette().color(QPalette::WindowText), QColor(0xff, 0, 0));
        QVERIFY(w.Info->font().bold());
        QCOMPARE(DefaultButton::current(&w), w.NextCall);
        QVERIFY(w.NextCall->isEnabled());
        QVERIFY(!w.PictureName->isEnabled() && w.PictureName->isReadOnly());
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Colours"));
        // -1 means no tile has been called yet; the first call makes it 0.
        QCOMPARE(w.PlayNumber(), -1);
        QCOMPARE(f.game.names(), Fixtures::numberedNames());
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.board().canvas(2)->accessibleName(), QStringLiteral("board cell 3"));
        QCOMPARE(w.PictureName->accessibleName(), QStringLiteral("Last Called"));
        // Nothing is spoken when the chosen set is found; compare the fallback test below.
        QVERIFY(f.platform.speech.spoken.isEmpty());
    }

    void missingSetFallsBackToDefaultAdultAloud_data()
    {
        // Two rows delete one of the Colours files; the other two name a set that has no files at
        // all, including " Colours", which is not matched to Colours despite the leading space.
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("missingFile");
        QTest::newRow("names file deleted") << "Colours"
                                            << "Colours.txt";
        QTest::newRow("picture deleted") << "Colours"
                                         << "Colours.jpg";
        QTest::newRow("no set named") << ""
                                      << "";
        QTest::newRow("leading space") << " Colours"
                                       << "";
    }

    void missingSetFallsBackToDefaultAdultAloud()
    {
        QFETCH(QString, setName);
        QFETCH(QString, missingFile);
        GameWindowFixture f;
        // An empty missingFile deletes nothing; remove() returning false would mean the fixture
        // never wrote that file.
        if (!missingFile.isEmpty())
            QVERIFY(QFile::remove(f.files.folder() + QLatin1Char('/') + missingFile));
        f.prefs.CurrentGameSet = setName;
        f.prefs.SoundIsOn = false;   // the message is spoken all the same
        Window1 &w = f.open();
        // The fallback writes the new set name back into the preferences, not only into the label.
        QCOMPARE(f.prefs.CurrentGameSet, QStringLiteral("Default Adult"));
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Adult"));
        QCOMPARE(f.platform.speech.spoken,
                 QStringList{"I did not find the necessary files.  The Default Adult Game Set will be used!"});
        // Index 23 holding "Running" shows the names came from the Default Adult set rather than
        // from the numbered names of Colours.
        QCOMPARE(f.game.names()[23], QStringLiteral("Running"));
    }

    void incompleteCurrentSetIsPlayedAsItIs()
    {
        GameWindowFixture f;
        // Only name 0 is set; the window keeps the partial set without falling back and without
        // speaking.
        TileNames names;
        names[0] = QStringLiteral("Only");
        f.files.writeNames(QStringLiteral("Colours"), names);
        Window1 &w = f.open();
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Colours"));
        QVERIFY(f.platform.speech.spoken.isEmpty());
        QCOMPARE(f.game.names()[0], QStringLiteral("Only"));
    }

    void aFullGameCallsEveryTileOnceInBoardOrder()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        // One rest of 2000 ms that does not repeat, so each call gives exactly one Timer1_Action.
        QCOMPARE(w.Timer1->interval(), 2000);
        QVERIFY(w.Timer1->isSingleShot());
        for (int k = 0; k < 24; ++k) {
            QVERIFY(w.NextCall->isEnabled());
            w.NextCall_Action();
            // NextCall is disabled for as long as the rest runs.
            QVERIFY(!w.NextCall->isEnabled());
            QVERIFY(w.Timer1->isActive());
            // PlayNumber counts calls from 0, so after the call at step k it equals k.
            QCOMPARE(w.PlayNumber(), k);
            QVERIFY(w.Info->isVisibleTo(&w));
            // order()[k] is the tile drawn for call k; the board fills cell k in call order,
            // whatever the tile's own index is.
            const int tile = f.game.order()[k];
            QCOMPARE(w.board().label(k)->text(), QStringLiteral("Tile %1").arg(tile));
            QCOMPARE(w.PictureName->text(), QStringLiteral("Tile %1").arg(tile));
            QCOMPARE(w.board().canvas(k)->picture().size(), QSize(93, 93));
            // The picture is scaled to the 93 by 93 cell, and (46, 46) is its centre pixel; near()
            // allows for the colour drift that scaling causes.
            QVERIFY(Fixtures::near(w.board().canvas(k)->picture().pixelColor(46, 46), Fixtures::tileColour(tile)));
            QCOMPARE(w.ThisPicture->picture(), f.game.tiles()[tile]);
            // Every cell after the current one is still blank, so cells fill strictly one per
            // call.
            for (int later = k + 1; later < 24; ++later)
                QVERIFY(!w.board().canvas(later)->hasPicture());
            w.Timer1->stop();
            w.Timer1_Action();
        }
        // After the 24th rest NextCall stays disabled: the game is over.
        QVERIFY(!w.NextCall->isEnabled());
        QStringList spoken;
        QSet<int> tiles;
        // Builds the expected speech, one tile name per call in call order; a set of 24 distinct
        // entries shows that no tile was drawn twice.
        for (int k = 0; k < 24; ++k) {
            tiles.insert(f.game.order()[k]);
            spoken.append(QStringLiteral("Tile %1").arg(f.game.order()[k]));
        }
        QCOMPARE(tiles.size(), 24);
        QCOMPARE(f.platform.speech.spoken, spoken);
        // Over: a stray call changes nothing.
        w.NextCall_Action();
        // PlayNumber stays at the last index, 23.
        QCOMPARE(w.PlayNumber(), 23);
    }

    void returnPressesCallOnlyWhenItIsEnabled()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        showActive(w);
        // Return presses NextCall because it is the default button.
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(w.PlayNumber(), 0);
        // NextCall is disabled during the rest, so Enter does nothing.
        QTest::keyClick(&w, Qt::Key_Enter);   // during the rest
        QCOMPARE(w.PlayNumber(), 0);
        w.Timer1->stop();
        w.Timer1_Action();
        // Enter sent to the ThisGameSet field still reaches the default button, making the second
        // call.
        QTest::keyClick(w.ThisGameSet, Qt::Key_Enter);
        QCOMPARE(w.PlayNumber(), 1);
        QTest::mouseClick(w.NextCall, Qt::LeftButton);   // disabled: nothing
        QCOMPARE(w.PlayNumber(), 1);
    }

    void soundOffCallsSilently_data()
    {
        QTest::addColumn<bool>("speaks");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void soundOffCallsSilently()
    {
        QFETCH(bool, speaks);
        GameWindowFixture f;
        f.prefs.SoundIsOn = speaks;
        Window1 &w = f.open();
        callAndRest(w);
        // The first call speaks one name with sound on and none with sound off.
        QCOMPARE(f.platform.speech.spoken.size(), speaks ? 1 : 0);
        // The setting is read at every call, as the Sound menu changes it.
        f.prefs.SoundIsOn = !speaks;
        callAndRest(w);
        // The total is 1 in both rows: on then off gives 1 + 0, off then on gives 0 + 1.
        QCOMPARE(f.platform.speech.spoken.size(), 1);
    }

    void clickingACalledCellReviewsIt()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        showActive(w);
        for (int i = 0; i < 3; ++i)
            callAndRest(w);
        const QStringList spokenBefore = f.platform.speech.spoken;
        // Reviewing cell 0 after three calls shows the first tile's picture and name but speaks
        // nothing.
        QTest::mouseClick(w.board().canvas(0), Qt::LeftButton);
        const int first = f.game.order()[0];
        QCOMPARE(w.ThisPicture->picture(), f.game.tiles()[first]);
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile %1").arg(first));
        QCOMPARE(f.platform.speech.spoken, spokenBefore);

        QTest::mouseClick(w.board().canvas(5), Qt::LeftButton);   // blank: nothing changes
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile %1").arg(first));

        // The review does not disturb play: the fourth call still goes to cell 3.
        callAndRest(w);
        QCOMPARE(w.PlayNumber(), 3);
        QVERIFY(w.board().canvas(3)->hasPicture());
    }

    void newGameCancelledChangesNothing()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        callAndRest(w);
        // This second call leaves the window in its rest when New Game is asked for.
        w.NextCall_Action();   // resting now
        const QList<int> order = callOrder(f.game);
        // The confirmation double answers from this list, so the user declines.
        f.platform.messages.confirmAnswers = {false};
        w.NewGame_Action();
        // The question names the current set.
        QCOMPARE(f.platform.messages.confirmations,
                 QStringList{"Do you really want to start a game with the Colours set?"});
        // Declining keeps everything: the same order, the same play number, the called cell and
        // names, and the rest still running.
        QCOMPARE(callOrder(f.game), order);
        QCOMPARE(w.PlayNumber(), 1);
        QVERIFY(w.board().canvas(1)->hasPicture());
        QVERIFY(!w.board().label(1)->text().isEmpty());
        QVERIFY(!w.PictureName->text().isEmpty());
        QVERIFY(w.Info->isVisibleTo(&w));
        QVERIFY(!w.NextCall->isEnabled());
    }

    void newGameAcceptedDuringTheRestStartsAtOnce()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        callAndRest(w);
        w.NextCall_Action();
        f.platform.messages.confirmAnswers = {true};
        w.NewGame_Action();
        // Accepting resets play to -1, enables NextCall and blanks the board, the labels and the
        // reviewed picture.
        QCOMPARE(w.PlayNumber(), -1);
        QVERIFY(w.NextCall->isEnabled());
        QVERIFY(w.Info->isHidden());
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(!w.ThisPicture->hasPicture());
        for (int k = 0; k < 24; ++k) {
            QVERIFY(!w.board().canvas(k)->hasPicture());
            QVERIFY(w.board().label(k)->text().isEmpty());
        }
        // Sorted, the new order must be exactly 0 to 23, a permutation of every tile.
        QList<int> sorted = callOrder(f.game);
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted,
                 QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
        // The pending rest ends harmlessly.
        w.Timer1_Action();
        // The late end of the old rest leaves NextCall enabled for the new game.
        QVERIFY(w.NextCall->isEnabled());
    }

    void newGameAfterTheLastCallEnablesCall()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        for (int k = 0; k < 24; ++k)
            callAndRest(w);
        // All 24 calls are done, so NextCall is disabled before New Game.
        QVERIFY(!w.NextCall->isEnabled());
        w.NewGame_Action();
        // A new game enables calling again and resets the play number.
        QVERIFY(w.NextCall->isEnabled());
        QCOMPARE(w.PlayNumber(), -1);
    }

    void consecutiveGamesDrawIndependentOrders()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        // Two equal orders by chance have a probability of 1 in 24!; ten in a row never happen.
        QSet<QList<int>> orders;
        for (int game = 0; game < 10; ++game) {
            // ScramblePlayArray draws a new order straight into f.game, without going through New
            // Game.
            w.ScramblePlayArray();
            orders.insert(callOrder(f.game));
        }
        // Ten distinct orders in the set means no draw repeated an earlier one.
        QCOMPARE(orders.size(), 10);
    }

    void reloadKeepsTheBoardButClearsTheNames()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        callAndRest(w);
        callAndRest(w);
        // The set was edited meanwhile, as in the Game Maintenance window.
        TileNames renamed;
        // TileGrid::Count names, each new one differing from the numbered names that were loaded.
        for (int i = 0; i < TileGrid::Count; ++i)
            renamed[i] = QStringLiteral("New %1").arg(i);
        QVERIFY(f.files.writeNames(QStringLiteral("Colours"), renamed));
        // The reload keeps the pictures already called but clears their labels and hides Info.
        w.LoadNewGameSet();
        QVERIFY(w.board().canvas(1)->hasPicture());
        QVERIFY(w.board().label(0)->text().isEmpty());
        QVERIFY(w.Info->isHidden());
        QCOMPARE(f.game.names(), renamed);
        // Play goes on without resetting: the third call lands in cell 2 and shows the renamed
        // name of its tile.
        callAndRest(w);
        QCOMPARE(w.board().label(2)->text(), QStringLiteral("New %1").arg(f.game.order()[2]));
        QCOMPARE(w.PlayNumber(), 2);
    }

    void reloadOfADeletedSetFallsBackToDefaultAdult()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        // Removes the set's files after the window has opened with them.
        QVERIFY(f.files.remove(QStringLiteral("Colours")));
        w.LoadNewGameSet();
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Adult"));
        QCOMPARE(f.prefs.CurrentGameSet, QStringLiteral("Default Adult"));
        // "Baseball" is name 0 of the Default Adult set, showing the reload fell back as it does
        // at startup, with the one spoken message.
        QCOMPARE(f.game.names()[0], QStringLiteral("Baseball"));
        QCOMPARE(f.platform.speech.spoken.size(), 1);
    }

    void movingTheWindowRecordsItsPosition()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Moves the window while keeping its size.
        w.setGeometry(QRect(QPoint(140, 90), w.size()));
        // QTRY_COMPARE spins the event loop until the move has been handled and recorded, up to
        // its default timeout.
        QTRY_COMPARE(f.prefs.Window1Left, 140);
        QCOMPARE(f.prefs.Window1Top, 90);
    }
};

MARVELO_TEST_MAIN(TestWindow1)
#include "tst_window1.moc"
