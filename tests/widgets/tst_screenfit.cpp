// Windows of fixed layout on screens too small for them: the content scrolls within the screen's
// room, every control can be reached, and on a screen large enough the window is exactly as it
// was. Runs on two offscreen screens (two-screens.json): a full-HD desktop and a 1366 by 768
// laptop at 1.5 times.
#include "FixedWindow.h"
#include "TestMain.h"
#include "widgets/ScreenFit.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace {
QRect frameOf(const QWidget *window)
{
    return window->frameGeometry();
}

QWidget *central(QWidget *window)
{
    if (auto *main = qobject_cast<QMainWindow *>(window))
        return main->centralWidget();
    return window->layout()->itemAt(0)->widget();
}

void showOn(QWidget *window, QScreen *screen)
{
    window->move(screen->availableGeometry().topLeft() + QPoint(10, 10));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(window->screen(), screen);
}

// The control lies whole within what the window shows of its content.
bool inSight(QWidget *window, QWidget *control)
{
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const QWidget *view = ScreenFit::of(window)->scrolls() ? ScreenFit::of(window)->area()->viewport() : window;
    const QRect shown(view->mapTo(window, QPoint(0, 0)), view->size());
    return shown.contains(place);
}
}

class TestScreenFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visiblePart_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("visible");
        // Scroll bars 16 pixels wide.
        QTest::newRow("fits with room to spare") << QSize(800, 600) << QSize(1916, 1050) << QSize(800, 600);
        QTest::newRow("fits exactly") << QSize(800, 600) << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("too tall: a vertical bar beside the whole width")
            << QSize(800, 600) << QSize(907, 480) << QSize(816, 480);
        QTest::newRow("too tall, and the bar leaves the width short too")
            << QSize(800, 600) << QSize(810, 480) << QSize(810, 480);
        QTest::newRow("too wide: a horizontal bar below the whole height")
            << QSize(800, 300) << QSize(700, 900) << QSize(700, 316);
        QTest::newRow("too wide by one pixel") << QSize(800, 600) << QSize(799, 1000) << QSize(799, 616);
        QTest::newRow("too small both ways") << QSize(800, 600) << QSize(500, 400) << QSize(500, 400);
        QTest::newRow("a screen hardly there keeps both bars usable")
            << QSize(800, 600) << QSize(20, -30) << QSize(64, 64);
    }

    void visiblePart()
    {
        QFETCH(QSize, content);
        QFETCH(QSize, room);
        QFETCH(QSize, visible);
        QCOMPARE(ScreenFit::visiblePart(content, room, 16), visible);
    }

    void windowThatFitsIsLeftAsItIs_data()
    {
        QTest::addColumn<FixedWindow::Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window, 800 by 600") << FixedWindow::Kind::MainWindow << QSize(800, 600);
        QTest::newRow("window, 254 by 243") << FixedWindow::Kind::Window << QSize(254, 243);
        QTest::newRow("dialog, 300 by 120") << FixedWindow::Kind::Dialog << QSize(300, 120);
        QTest::newRow("small window on the laptop") << FixedWindow::Kind::Window << QSize(212, 102);
    }

    void windowThatFitsIsLeftAsItIs()
    {
        QFETCH(FixedWindow::Kind, kind);
        QFETCH(QSize, size);
        FixedWindow f(kind, size);
        const QSize before = f.window->size();
        showOn(f.window, screenNamed(size.width() < 300 ? QStringLiteral("laptop") : QStringLiteral("desktop")));
        QVERIFY(!ScreenFit::of(f.window)->scrolls());
        QCOMPARE(central(f.window), f.content);
        QCOMPARE(f.content->parentWidget(), f.window);
        QCOMPARE(f.content->size(), size);
        QCOMPARE(f.window->size(), before);
        QVERIFY(!f.window->findChild<QScrollArea *>());
    }

    // On the laptop a window of 800 by 600 and its menu bar is taller than the screen: the
    // window fits the screen, and scrolling brings every control into sight.
    void windowTooLargeForItsScreenScrolls_data()
    {
        QTest::addColumn<FixedWindow::Kind>("kind");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main window, 800 by 600") << FixedWindow::Kind::MainWindow << QSize(800, 600);
        QTest::newRow("window, 800 by 600") << FixedWindow::Kind::Window << QSize(800, 600);
        QTest::newRow("dialog, wider and taller than the screen") << FixedWindow::Kind::Dialog << QSize(1000, 700);
    }

    void windowTooLargeForItsScreenScrolls()
    {
        QFETCH(FixedWindow::Kind, kind);
        QFETCH(QSize, size);
        FixedWindow f(kind, size);
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        // Placed where its whole height would run far below the screen's bottom.
        f.window->move(laptop->geometry().topLeft() + QPoint(50, 200));
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));

        ScreenFit *fit = ScreenFit::of(f.window);
        QVERIFY(fit->scrolls());
        QVERIFY2(laptop->availableGeometry().contains(frameOf(f.window)),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                .arg(frameOf(f.window).x())
                                .arg(frameOf(f.window).y())
                                .arg(frameOf(f.window).width())
                                .arg(frameOf(f.window).height())));
        QCOMPARE(f.content->size(), size);
        QCOMPARE(f.window->minimumSize(), f.window->maximumSize());
        // The menu bar stays in sight above the scrolling content.
        QVERIFY(f.window->findChild<QMenuBar *>()->geometry().bottom() < fit->area()->geometry().top());
        QScrollArea *area = fit->area();
        QVERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(area->horizontalScrollBar()->isVisible(), size.width() > 900);

        QVERIFY(!inSight(f.window, f.lowerRight));
        for (QPushButton *control : {f.lowerRight, f.lowerLeft}) {
            area->ensureWidgetVisible(control, 0, 0);
            QVERIFY2(inSight(f.window, control),
                     qPrintable(QStringLiteral("%1 at %2,%3 in a view of %4x%5 scrolled to %6,%7")
                                    .arg(control->text())
                                    .arg(control->x())
                                    .arg(control->y())
                                    .arg(area->viewport()->width())
                                    .arg(area->viewport()->height())
                                    .arg(area->horizontalScrollBar()->value())
                                    .arg(area->verticalScrollBar()->value())));
        }
        // Moving the keyboard focus brings the control into sight as well.
        area->ensureWidgetVisible(f.field);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        f.lowerLeft->setFocus();
        f.field->setFocus();
        QTest::keyClick(f.field, Qt::Key_Tab);
        QVERIFY(f.lowerRight->hasFocus() || f.lowerLeft->hasFocus());
        QVERIFY(inSight(f.window, QApplication::focusWidget()));
    }

    // Carried to the laptop the window scrolls; back on the desktop it is whole again, pixel for
    // pixel as before, and the keyboard focus stays in its field throughout.
    void followsTheWindowFromScreenToScreen_data()
    {
        QTest::addColumn<FixedWindow::Kind>("kind");
        QTest::newRow("main window") << FixedWindow::Kind::MainWindow;
        QTest::newRow("window") << FixedWindow::Kind::Window;
    }

    void followsTheWindowFromScreenToScreen()
    {
        QFETCH(FixedWindow::Kind, kind);
        FixedWindow f(kind, QSize(800, 600));
        QScreen *desktop = screenNamed(QStringLiteral("desktop"));
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        showOn(f.window, desktop);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        f.field->setFocus();
        f.field->setText(QStringLiteral("Lion"));
        const QSize whole = f.window->size();
        const QImage before = f.window->grab().toImage();

        f.window->move(laptop->geometry().topLeft());
        QTRY_COMPARE(f.window->screen(), laptop);
        QVERIFY(ScreenFit::of(f.window)->scrolls());
        QVERIFY(f.window->frameGeometry().height() <= laptop->availableGeometry().height());
        QCOMPARE(f.window->focusWidget(), f.field);

        f.window->move(desktop->geometry().topLeft() + QPoint(10, 10));
        QTRY_COMPARE(f.window->screen(), desktop);
        QVERIFY(!ScreenFit::of(f.window)->scrolls());
        QCOMPARE(central(f.window), f.content);
        QCOMPARE(f.window->size(), whole);
        QCOMPARE(f.window->focusWidget(), f.field);
        QTRY_VERIFY(!f.window->findChild<QScrollArea *>());
        QCOMPARE(f.window->grab().toImage(), before);
    }

    // Fitted for the screen it is about to open on, a window has its size there before it shows.
    void fitsTheScreenItWillOpenOn()
    {
        FixedWindow f(FixedWindow::Kind::MainWindow, QSize(800, 600));
        const QSize whole = f.window->size();
        ScreenFit::of(f.window)->fitTo(screenNamed(QStringLiteral("laptop")));
        QVERIFY(ScreenFit::of(f.window)->scrolls());
        QVERIFY(f.window->height() < whole.height());
        ScreenFit::of(f.window)->fitTo(screenNamed(QStringLiteral("desktop")));
        QVERIFY(!ScreenFit::of(f.window)->scrolls());
        QCOMPARE(f.window->size(), whole);
    }
};

MARVELO_TEST_MAIN(TestScreenFit)

#include "tst_screenfit.moc"
