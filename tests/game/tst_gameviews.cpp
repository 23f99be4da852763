#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "widgets/Board.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
QColor centre(const QImage &shot, const QRect &rect)
{
    return shot.pixelColor(rect.center());
}
}

// Every view of the game follows the one model: after each event of a game the board's cells
// and labels, the large frame, "Last Called", "Game Set", "Call", the audience view and what was
// handed to speech all say what the model says.
class TestGameViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void everyViewShowsTheModel_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("called");
        QTest::addColumn<int>("shownCell");   // the cell whose tile is shown large; -1: none
        QTest::addColumn<int>("unnamed");     // the first called cells whose names were cleared
        QTest::addColumn<bool>("hint");       // "click on an image to review it"
        QTest::newRow("opened") << "" << 0 << -1 << 0 << false;
        QTest::newRow("a call") << "C" << 1 << 0 << 0 << true;
        QTest::newRow("three calls") << "CCC" << 3 << 2 << 0 << true;
        QTest::newRow("a review") << "CCCV" << 3 << 0 << 0 << true;
        QTest::newRow("a click on a blank cell") << "CCCB" << 3 << 2 << 0 << true;
        QTest::newRow("New Game") << "CCN" << 0 << -1 << 0 << false;
        QTest::newRow("New Game cancelled") << "CCn" << 2 << 1 << 0 << true;
        QTest::newRow("a set chosen") << "CCX" << 0 << -1 << 0 << false;
        QTest::newRow("calls on the chosen set") << "CCXCC" << 2 << 1 << 0 << true;
        QTest::newRow("the chooser opened") << "CCG" << 2 << -1 << 0 << true;
        QTest::newRow("a call after the chooser opened") << "CCGC" << 3 << 2 << 0 << true;
        QTest::newRow("a print run") << "CCP" << 0 << -1 << 0 << false;
        QTest::newRow("the set read again") << "CCE" << 2 << 1 << 2 << false;
        QTest::newRow("a call after the set was read again") << "CCEC" << 3 << 2 << 2 << true;
        QTest::newRow("a review after the set was read again") << "CCEV" << 2 << 0 << 2 << false;
        QTest::newRow("the whole game") << QStringLiteral("C").repeated(24) << 24 << 23 << 0 << true;
    }

    void everyViewShowsTheModel()
    {
        QFETCH(QString, script);
        QFETCH(int, called);
        QFETCH(int, shownCell);
        QFETCH(int, unnamed);
        QFETCH(bool, hint);
        GameWindowFixture f;
        TileNames shades;
        for (int i = 0; i < TileGrid::Count; ++i)
            shades[i] = QStringLiteral("Shade %1").arg(i);
        Fixtures::writeSet(f.files, QStringLiteral("Shades"), shades);
        Window1 &w = f.open();
        AudienceView view(f.game);
        view.resize(1280, 720);
        const AudienceView::Layout layout = AudienceView::layoutFor(view.size());
        const QColor background = centre(view.grab().toImage(), layout.picture);
        QStringList calledNames;
        connect(&f.game, &GameModel::called, this,
                [&calledNames](int, int, const QString &name) { calledNames.append(name); });

        f.play(script);
        const GameModel &game = f.game;
        const QImage shot = view.grab().toImage();

        // The model itself, against what the script did.
        QCOMPARE(game.playNumber(), called - 1);
        QCOMPARE(game.shown().cell, shownCell);

        // The board and the audience view's strip.
        for (int k = 0; k < TileGrid::Count; ++k) {
            const GameModel::Cell &cell = game.cells()[k];
            PictureCanvas *canvas = w.board().canvas(k);
            QCOMPARE(canvas->hasPicture(), k < called);
            QCOMPARE(w.board().label(k)->text(), cell.name);
            if (k < called) {
                QCOMPARE(cell.tile, game.order()[k]);
                QCOMPARE(cell.name.isEmpty(), k < unnamed);
                QVERIFY(Fixtures::near(canvas->picture().pixelColor(46, 46), Fixtures::tileColour(cell.tile)));
                QVERIFY(Fixtures::near(centre(shot, layout.strip[k]), Fixtures::tileColour(cell.tile)));
            } else {
                QCOMPARE(centre(shot, layout.strip[k]), background);
            }
        }

        // The large frame and "Last Called": a call or a review, or nothing.
        const GameModel::Shown &shown = game.shown();
        QCOMPARE(w.ThisPicture->picture(), shown.picture);
        QCOMPARE(w.PictureName->text(), shown.name);
        if (shownCell >= 0) {
            const int tile = game.order()[shownCell];
            QCOMPARE(shown.picture, game.tiles()[tile]);
            QCOMPARE(shown.name, game.names()[tile]);
        } else {
            QVERIFY(shown.name.isEmpty());
        }

        // The audience view shows only calls as calls: the last call large, whatever the large
        // frame shows, and a reviewed cell apart, as a check.
        if (called > 0) {
            const int tile = game.order()[called - 1];
            QCOMPARE(game.lastCall().cell, called - 1);
            QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(tile)));
        } else {
            QCOMPARE(centre(shot, layout.picture), background);
        }
        if (shown.review)
            QVERIFY(Fixtures::near(centre(shot, layout.check), Fixtures::tileColour(game.order()[shownCell])));
        else
            QCOMPARE(centre(shot, layout.check), background);

        // "Game Set", the remembered set, "Call" and the hint.
        QCOMPARE(w.ThisGameSet->text(), game.setName());
        QCOMPARE(f.prefs.CurrentGameSet, game.setName());
        QCOMPARE(w.NextCall->isEnabled(), game.canCall());
        QCOMPARE(w.Info->isVisibleTo(&w), hint);

        // Speech said exactly the names of the calls, as the model called them.
        QCOMPARE(f.platform.speech.spoken, calledNames);
        QCOMPARE(calledNames.size(), int(script.count(QLatin1Char('C'))));
    }
};

MARVELO_TEST_MAIN(TestGameViews)
#include "tst_gameviews.moc"
