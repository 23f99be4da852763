#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "game/AudienceView.h"
#include "game/GameDisplay.h"
#include "game/GameSet.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

namespace {
// Plays a script on the Game Window: C a call and its rest, V a review of cell 0, N "New Game"
// answered OK, X a set chosen in the chooser, P a print run's restart and fresh order, M the Game
// Maintenance window's close (the set read again), G "Get Game Set" opening the chooser.
void play(GameWindowFixture &f, const QString &script)
{
    Window1 &w = *f.window;
    for (const QChar event : script) {
        switch (event.toLatin1()) {
        case 'C':
            w.NextCall_Action();
            w.Timer1->stop();
            w.Timer1_Action();
            break;
        case 'V':
            w.Canvas1_MouseUp(0);
            break;
        case 'N':
            f.platform.messages.confirmAnswers = {true};
            w.NewGame_Action();
            break;
        case 'X': {
            w.GetGameSet_Action();
            GameSet *chooser = w.chooser();
            chooser->LB1->setCurrentItem(chooser->LB1->findItems(QStringLiteral("Colours"), Qt::MatchExactly).first());
            chooser->ChooseGameSet_Action();
            break;
        }
        case 'P':
            w.restartGame();
            w.ScramblePlayArray();
            break;
        case 'M':
            w.LoadNewGameSet();
            break;
        case 'G':
            w.GetGameSet_Action();
            break;
        default:
            QFAIL("unknown event in the script");
        }
    }
}

QColor centre(const QImage &shot, const QRect &rect)
{
    return shot.pixelColor(rect.center());
}
}

class TestAudienceView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    // The view reads what the Game Window shows: after every event of a game the display holds
    // the large frame's picture and name and every cell's picture and label, as shown.
    void theDisplayFollowsEveryEventOfTheGame_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("called");
        QTest::addColumn<int>("largeCell");   // the cell whose tile the large frame shows; -1: none
        QTest::addColumn<int>("unnamed");     // the first called cells whose labels were cleared
        QTest::newRow("a call") << "C" << 1 << 0 << 0;
        QTest::newRow("three calls") << "CCC" << 3 << 2 << 0;
        QTest::newRow("a review") << "CCCV" << 3 << 0 << 0;
        QTest::newRow("New Game") << "CCN" << 0 << -1 << 0;
        QTest::newRow("a set chosen") << "CCX" << 0 << -1 << 0;
        QTest::newRow("the chooser opened") << "CCG" << 2 << -1 << 0;
        QTest::newRow("a print run") << "CCP" << 0 << -1 << 0;
        QTest::newRow("the Game Maintenance window closed") << "CCM" << 2 << 1 << 2;
        QTest::newRow("a call after the Game Maintenance window closed") << "CCMC" << 3 << 2 << 2;
    }

    void theDisplayFollowsEveryEventOfTheGame()
    {
        QFETCH(QString, script);
        QFETCH(int, called);
        QFETCH(int, largeCell);
        QFETCH(int, unnamed);
        GameWindowFixture f;
        Window1 &w = f.open();
        play(f, script);
        const GameDisplay &display = w.display();

        QCOMPARE(display.calledCount(), called);
        QCOMPARE(display.largePicture().isNull(), !w.ThisPicture->hasPicture());
        QCOMPARE(display.largeName(), w.PictureName->text());
        if (largeCell >= 0) {
            const int tile = f.shared.OrderArray[largeCell];
            QCOMPARE(display.largePicture(), f.shared.Matrix[tile]);
            QCOMPARE(display.largeName(), f.shared.MatrixNames[tile]);
        } else {
            QVERIFY(display.largePicture().isNull());
            QVERIFY(display.largeName().isEmpty());
        }
        for (int k = 0; k < TileGrid::Count; ++k) {
            QCOMPARE(display.cells()[k].picture.isNull(), !w.Canvas1[k]->hasPicture());
            QCOMPARE(display.cells()[k].name, w.ImageName[k]->text());
            if (k < called) {
                const int tile = f.shared.OrderArray[k];
                QVERIFY(Fixtures::near(display.cells()[k].picture.pixelColor(100, 100), Fixtures::tileColour(tile)));
                QCOMPARE(display.cells()[k].name.isEmpty(), k < unnamed);
            }
        }
        // The view adds nothing to the game: one call, one name spoken.
        QCOMPARE(f.platform.speech.spoken.size(), int(script.count(QLatin1Char('C'))));
    }

    // On the screen: the called tile large, the calls in a strip in calling order, and nothing
    // once a new game starts.
    void theViewDrawsTheCallsLargeAndInOrder()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        AudienceView view(w.display());
        view.resize(1280, 720);
        const AudienceView::Layout layout = AudienceView::layoutFor(view.size());
        const QColor background = centre(view.grab().toImage(), layout.picture);

        play(f, QStringLiteral("CCC"));
        QImage shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.shared.OrderArray[2])));
        for (int k = 0; k < 3; ++k)
            QVERIFY(Fixtures::near(centre(shot, layout.strip[k]), Fixtures::tileColour(f.shared.OrderArray[k])));
        QCOMPARE(centre(shot, layout.strip[3]), background);

        play(f, QStringLiteral("V"));
        shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.shared.OrderArray[0])));

        play(f, QStringLiteral("N"));
        shot = view.grab().toImage();
        QCOMPARE(centre(shot, layout.picture), background);
        QCOMPARE(centre(shot, layout.strip[0]), background);
    }

    void layoutKeepsEveryPartOnTheScreenAndApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("full HD") << QSize(1920, 1080);
        QTest::newRow("720p") << QSize(1280, 720);
        QTest::newRow("4:3 projector") << QSize(1024, 768);
        QTest::newRow("4K") << QSize(3840, 2160);
        QTest::newRow("portrait screen") << QSize(1080, 1920);
        QTest::newRow("small window") << QSize(640, 360);
    }

    void layoutKeepsEveryPartOnTheScreenAndApart()
    {
        QFETCH(QSize, size);
        const AudienceView::Layout layout = AudienceView::layoutFor(size);
        const QRect screen(QPoint(0, 0), size);
        QCOMPARE(layout.picture.width(), layout.picture.height());
        QVERIFY(screen.contains(layout.picture));
        QVERIFY(screen.contains(layout.name));
        QVERIFY(layout.name.top() > layout.picture.bottom());
        // The picture takes most of the height: it is what the room came to see.
        QVERIFY(layout.picture.height() >= std::min(size.width(), size.height()) / 2);
        for (int k = 0; k < TileGrid::Count; ++k) {
            QVERIFY(screen.contains(layout.strip[k]));
            QVERIFY(layout.strip[k].top() > layout.name.bottom());
            QCOMPARE(layout.strip[k].width(), layout.strip[k].height());
            if (k > 0)
                QVERIFY(layout.strip[k].left() > layout.strip[k - 1].right());
        }
    }

    // F11 and a double-click on the large picture open the view and close it again; Escape or F11
    // in the view closes it, and so does closing the Game Window.
    void f11AndADoubleClickOpenAndCloseTheView()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        QTest::keyClick(&w, Qt::Key_F11);
        QPointer<AudienceView> view = w.audienceView();
        QVERIFY(view);
        QVERIFY(view->isFullScreen());
        QCOMPARE(view->geometry(), w.screen()->geometry());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!w.audienceView());
        QTRY_VERIFY(!view);

        QTest::mouseDClick(w.ThisPicture, Qt::LeftButton);
        view = w.audienceView();
        QVERIFY(view);
        QTest::keyClick(view, Qt::Key_F11);
        QTRY_VERIFY(!view);

        w.toggleAudienceView();
        view = w.audienceView();
        QVERIFY(view);
        w.close();
        QTRY_VERIFY(!view);
        // The Game Window's own layout is as its table gives it.
        QCOMPARE(w.centralWidget()->size(), QSize(800, 600));
        QCOMPARE(w.ThisPicture->geometry(), QRect(21, 379, 200, 200));
    }
};

MARVELO_TEST_MAIN(TestAudienceView)
#include "tst_audienceview.moc"
