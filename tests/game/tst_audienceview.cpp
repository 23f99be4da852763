#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "game/AudienceView.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {
// Plays a script on the Game Window: C a call and its rest, V a review of cell 0, N "New Game"
// answered OK.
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

    // On the screen: the called tile large, the calls in a strip in calling order, and nothing
    // once a new game starts.
    void theViewDrawsTheCallsLargeAndInOrder()
    {
        GameWindowFixture f;
        f.open();
        AudienceView view(f.game);
        view.resize(1280, 720);
        const AudienceView::Layout layout = AudienceView::layoutFor(view.size());
        const QColor background = centre(view.grab().toImage(), layout.picture);

        play(f, QStringLiteral("CCC"));
        QImage shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.game.order()[2])));
        for (int k = 0; k < 3; ++k)
            QVERIFY(Fixtures::near(centre(shot, layout.strip[k]), Fixtures::tileColour(f.game.order()[k])));
        QCOMPARE(centre(shot, layout.strip[3]), background);

        play(f, QStringLiteral("V"));
        shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.game.order()[0])));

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
