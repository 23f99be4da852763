#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "game/AudienceView.h"
#include "model/AutoCaller.h"
#include "widgets/PictureCanvas.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

namespace {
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

        f.play(QStringLiteral("CCC"));
        QImage shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.game.order()[2])));
        for (int k = 0; k < 3; ++k)
            QVERIFY(Fixtures::near(centre(shot, layout.strip[k]), Fixtures::tileColour(f.game.order()[k])));
        QCOMPARE(centre(shot, layout.strip[3]), background);

        // A review is a check, not a call: the last call stays large, the reviewed cell goes apart.
        f.play(QStringLiteral("V"));
        shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.game.order()[2])));
        QVERIFY(Fixtures::near(centre(shot, layout.check), Fixtures::tileColour(f.game.order()[0])));
        QVERIFY(layout.check.width() < layout.picture.width());
        QVERIFY(!layout.check.intersects(layout.picture));

        // Opening the chooser leaves the room's view as it is.
        f.window->GetGameSet_Action();
        shot = view.grab().toImage();
        QVERIFY(Fixtures::near(centre(shot, layout.picture), Fixtures::tileColour(f.game.order()[2])));
        QCOMPARE(centre(shot, layout.check), centre(shot, layout.countdown));

        f.play(QStringLiteral("N"));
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
        // A check is smaller than a call and captioned on the screen.
        QCOMPARE(layout.check.width(), layout.check.height());
        QVERIFY(layout.check.width() < layout.picture.width());
        QVERIFY(screen.contains(layout.check));
        QVERIFY(screen.contains(layout.checkLabel));
        QVERIFY(layout.checkLabel.top() > layout.check.bottom());
        QVERIFY(screen.contains(layout.countdown));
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

    // On the host's own screen the view takes the keys a host calls with, as "Call" would be
    // pressed: only when "Call" can be pressed, the rest included. On a screen of its own, the
    // Game Window keeps them.
    void onTheHostsScreenTheViewCalls_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("hostScreen");
        for (const char *input : {"Return", "Enter", "Space", "Page Down", "Right", "click"}) {
            QTest::addRow("%s on the host's screen", input) << QString::fromLatin1(input) << true;
            QTest::addRow("%s on a screen of its own", input) << QString::fromLatin1(input) << false;
        }
    }

    void onTheHostsScreenTheViewCalls()
    {
        QFETCH(QString, input);
        QFETCH(bool, hostScreen);
        GameWindowFixture f;
        Window1 &w = f.open();
        w.show();
        w.toggleAudienceView();
        AudienceView *view = w.audienceView();
        QVERIFY(view);
        // The offscreen platform has one screen; which one the view is on is the view's say.
        view->showOn(w.screen(), hostScreen);
        const auto press = [&] {
            if (input == QLatin1String("click")) {
                QTest::mouseClick(view, Qt::LeftButton);
                return;
            }
            const QHash<QString, Qt::Key> keys{{"Return", Qt::Key_Return},
                                               {"Enter", Qt::Key_Enter},
                                               {"Space", Qt::Key_Space},
                                               {"Page Down", Qt::Key_PageDown},
                                               {"Right", Qt::Key_Right}};
            QTest::keyClick(view, keys.value(input));
        };
        press();
        QCOMPARE(w.PlayNumber(), hostScreen ? 0 : -1);
        press();   // during the rest
        QCOMPARE(w.PlayNumber(), hostScreen ? 0 : -1);
        w.Timer1->stop();
        w.Timer1_Action();
        press();
        QCOMPARE(w.PlayNumber(), hostScreen ? 1 : -1);
        QCOMPARE(f.platform.speech.spoken.size(), hostScreen ? 2 : 0);
    }

    // A right-click on "Call" or on the view offers the paces; while calls come by themselves
    // the view counts down to the next, and Space pauses in either window.
    void thePaceIsChosenWithARightClickAndShownInTheView()
    {
        GameWindowFixture f;
        Window1 &w = f.open();
        w.show();
        w.toggleAudienceView();
        AudienceView *view = w.audienceView();
        view->showOn(w.screen(), true);
        const AudienceView::Layout layout = AudienceView::layoutFor(view->size());
        const QImage before = view->grab().toImage().copy(layout.countdown);

        QSignalSpy asked(view, &AudienceView::menuRequested);
        QTest::mouseClick(view, Qt::RightButton);
        QCOMPARE(asked.count(), 1);
        QTRY_VERIFY(w.paceMenu()->isVisible());
        QStringList captions;
        for (const QAction *action : w.paceMenu()->actions()) {
            if (!action->isSeparator())
                captions << action->text();
        }
        QCOMPARE(captions,
                 (QStringList{"Call Every 10 Seconds", "Call Every 15 Seconds", "Call Every 20 Seconds",
                              "Call Every 30 Seconds", "Call Every 60 Seconds", "Stop Calling Automatically"}));
        w.paceMenu()->hide();
        w.paceMenu()->actions().at(0)->trigger();
        QVERIFY(w.autoCaller().isRunning());
        QCOMPARE(w.autoCaller().seconds(), 10);
        QVERIFY(view->grab().toImage().copy(layout.countdown) != before);

        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(w.autoCaller().isPaused());
        QCOMPARE(w.PlayNumber(), -1);
        QApplication::setActiveWindow(&w);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTest::keyClick(&w, Qt::Key_Space);
        QVERIFY(!w.autoCaller().isPaused());

        w.autoCaller().advance(10000);
        QCOMPARE(w.PlayNumber(), 0);
        QVERIFY(!w.NextCall->isEnabled());

        // The right-click on "Call" opens the same menu; its stop item ends the calling.
        Q_EMIT w.NextCall->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(w.paceMenu()->isVisible());
        QVERIFY(w.paceMenu()->actions().at(0)->isChecked());
        w.paceMenu()->hide();
        w.paceMenu()->actions().last()->trigger();
        QApplication::setActiveWindow(&w);
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QVERIFY(!w.autoCaller().isRunning());
        // Space is "Call"'s own key again.
        QTest::keyClick(&w, Qt::Key_Space);
        QVERIFY(!w.autoCaller().isRunning());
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
