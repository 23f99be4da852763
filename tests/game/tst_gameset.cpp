/*
 * Tests the Game Set chooser that the Game Window opens: which sets it lists and in what order,
 * its layout, that it opens with no row selected or drawn as selected, what opening and closing it
 * do to the game in play, that pressing "Get Game Set" again keeps the one chooser, and that
 * choosing a set starts a new game with it. Each test builds its own GameWindowFixture, drives the
 * window through its action methods and then checks the chooser, the model, the remembered
 * preferences and the fixture's record of shown messages. A closed chooser is seen as w.chooser()
 * turning null, which the tests wait for with QTRY_VERIFY.
 */
#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "game/GameSet.h"
#include "widgets/Board.h"
#include "widgets/DefaultButton.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

class TestGameSet : public QObject
{
    Q_OBJECT

private:
    // Collects the list's rows top to bottom, so one comparison checks both which names are listed
    // and their order.
    static QStringList rows(const GameSet &chooser)
    {
        QStringList names;
        for (int i = 0; i < chooser.LB1->count(); ++i)
            names.append(chooser.LB1->item(i)->text());
        return names;
    }

    // Runs Timer1's handler directly after stopping the timer, so the rest ends at once and the
    // stopped timer cannot run the handler again later.
    static void callAndRest(Window1 &w)
    {
        w.NextCall_Action();
        w.Timer1->stop();
        w.Timer1_Action();
    }

private Q_SLOTS:
    // "Almost" lacks one name and "Beach" loses its names file, so neither may be listed, and
    // neither may raise a message; "Zoo" is complete and must appear in name order.
    void listsOnlyCompleteSetsInNameOrder()
    {
        GameWindowFixture f;
        TileNames almost = Fixtures::numberedNames();
        // One blank name among the 24 is enough to make a set incomplete.
        almost[23].clear();
        Fixtures::writeSet(f.files, QStringLiteral("Almost"), almost);
        Fixtures::writeSet(f.files, QStringLiteral("Beach"));
        QFile::remove(f.files.namesPath(QStringLiteral("Beach")));
        Fixtures::writeSet(f.files, QStringLiteral("Zoo"));
        Window1 &w = f.open();
        w.GetGameSet_Action();
        GameSet *chooser = w.chooser();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Game Sets"));
        // The list's parent is 254 by 243, and the list and the button sit 20 pixels in from its
        // left edge.
        QCOMPARE(chooser->LB1->parentWidget()->size(), QSize(254, 243));
        QCOMPARE(chooser->LB1->geometry(), QRect(20, 20, 214, 162));
        QCOMPARE(chooser->ChooseGameSet->geometry(), QRect(20, 203, 100, 20));
        QVERIFY(!chooser->ChooseGameSet->isDefault());
        QCOMPARE(rows(*chooser), (QStringList{"Colours", "Default Adult", "Default Child", "Zoo"}));
        QVERIFY(chooser->LB1->selectedItems().isEmpty());
        QVERIFY(f.platform.messages.all().isEmpty());
    }

    // No row is selected at opening, and none may look selected either: a host who sees a
    // highlighted row presses "Choose Set" and is told to select one.
    void opensWithNoRowCurrentEvenWithTheFocus()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.show();
        w.GetGameSet_Action();
        GameSet *chooser = w.chooser();
        QApplication::setActiveWindow(chooser);
        QVERIFY(QTest::qWaitForWindowActive(chooser));
        chooser->LB1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(chooser->LB1->hasFocus());
        // Row -1 means no current item, which a focused list could otherwise draw with a
        // highlight.
        QCOMPARE(chooser->LB1->currentRow(), -1);
        QVERIFY(chooser->LB1->selectedItems().isEmpty());
        const QImage shown = chooser->LB1->viewport()->grab().toImage();
        const QRect firstRow = chooser->LB1->visualItemRect(chooser->LB1->item(0));
        const QColor base = chooser->LB1->palette().color(QPalette::Base);
        // Samples the first row 4 pixels in from its right end at mid-height: the plain Base
        // colour there means neither a selection nor a focus highlight is drawn.
        QCOMPARE(shown.pixelColor(firstRow.right() - 4, firstRow.center().y()), base);
    }

    void openingClearsOnlyTheLastCall()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        callAndRest(w);
        // The order is copied now so it can be compared after the chooser has closed.
        const QList<int> order(f.game.order().begin(), f.game.order().end());
        const TileNames names = f.game.names();
        w.GetGameSet_Action();
        // Opening blanks the large frame and "Last Called", while the called cell keeps its
        // picture and name on the board.
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(!w.ThisPicture->hasPicture());
        QVERIFY(w.board().canvas(0)->hasPicture());
        QVERIFY(!w.board().label(0)->text().isEmpty());
        // Closing with the close box: the same game goes on.
        w.chooser()->close();
        QTRY_VERIFY(!w.chooser());
        QCOMPARE(QList<int>(f.game.order().begin(), f.game.order().end()), order);
        QCOMPARE(f.game.names(), names);
        callAndRest(w);
        // The game went on unchanged, so the next call is play number 1, the second call.
        QCOMPARE(w.PlayNumber(), 1);
    }

    void pressingGetGameSetAgainKeepsTheOneChooserAndItsList()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.GetGameSet_Action();
        GameSet *first = w.chooser();
        // This set is written after the chooser was filled; the second press must neither make a
        // new chooser nor read the list again.
        Fixtures::writeSet(f.files, QStringLiteral("Added Later"));
        w.GetGameSet_Action();
        QCOMPARE(w.chooser(), first);
        QVERIFY(!rows(*first).contains(QStringLiteral("Added Later")));
    }

    void choosingWithoutASelectionAsksForOne()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.GetGameSet_Action();
        w.chooser()->ChooseGameSet_Action();
        // Pressing "Choose Set" with nothing selected only shows the message: the chooser stays
        // open and "Colours" stays in play.
        QCOMPARE(f.platform.messages.shown, QStringList{"First, select a Game Set!"});
        QVERIFY(w.chooser());
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Colours"));
    }

    void choosingASetStartsANewGameWithIt_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Choose Set") << false;
        QTest::newRow("double click") << true;
    }

    void choosingASetStartsANewGameWithIt()
    {
        QFETCH(bool, byDoubleClick);
        GameWindowFixture f;
        Window1 &w = f.open();
        // All 24 calls disable "Call", so the new game must be seen to enable it again.
        for (int k = 0; k < 24; ++k)
            callAndRest(w);
        QVERIFY(!w.NextCall->isEnabled());
        w.GetGameSet_Action();
        GameSet *chooser = w.chooser();
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        const QList<QListWidgetItem *> child =
            chooser->LB1->findItems(QStringLiteral("Default Child"), Qt::MatchExactly);
        QCOMPARE(child.size(), 1);
        const QPoint centre = chooser->LB1->visualItemRect(child.constFirst()).center();
        if (byDoubleClick) {
            // A real double click begins with a single click, so the row is pressed once before
            // the double click arrives.
            QTest::mouseClick(chooser->LB1->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(chooser->LB1->viewport(), Qt::LeftButton, {}, centre);
        } else {
            chooser->LB1->setCurrentItem(child.constFirst());
            QTest::mouseClick(chooser->ChooseGameSet, Qt::LeftButton);
        }
        QTRY_VERIFY(!w.chooser());
        QCOMPARE(f.prefs.CurrentGameSet, QStringLiteral("Default Child"));
        QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Child"));
        QCOMPARE(f.game.names()[0], QStringLiteral("Duck"));
        // -1 means no call has been made in the new game.
        QCOMPARE(w.PlayNumber(), -1);
        QVERIFY(w.NextCall->isEnabled());
        QCOMPARE(DefaultButton::current(&w), w.NextCall);
        for (int k = 0; k < 24; ++k) {
            QVERIFY(!w.board().canvas(k)->hasPicture());
            QVERIFY(w.board().label(k)->text().isEmpty());
        }
        QVERIFY(w.Info->isHidden());
        QVERIFY(f.platform.messages.all().isEmpty());
    }
};

MARVELO_TEST_MAIN(TestGameSet)
#include "tst_gameset.moc"
