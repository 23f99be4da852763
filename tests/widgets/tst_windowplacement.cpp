// Where the small windows open: over the window they were opened from, on its screen and within
// it, unless the user moved one of them earlier in the run. Runs on two offscreen screens
// (two-screens.json): a full-HD desktop and a 1366 by 768 laptop at 1.5 times.
#include "FixedWindow.h"
#include "TestMain.h"
#include "platform/DialogScreen.h"
#include "widgets/ScreenFit.h"
#include "widgets/SingleWindow.h"
#include "widgets/WindowPlacement.h"

namespace {
// A small window of which one exists at a time, deleting itself when closed.
class SmallWindow : public QWidget
{
public:
    explicit SmallWindow(MenuBar &bar, QSize size)
        : QWidget(nullptr, Qt::Window)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Game Sets"));
        auto *content = new QWidget(this);
        content->setFixedSize(size);
        bar.attachTo(this, content);
    }
};

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}

class TestWindowPlacement : public QObject
{
    Q_OBJECT

    CommandRouter m_router;
    MenuBar m_bar{{{QStringLiteral("FileMenu"), QStringLiteral("&File"), {}}}, m_router};

    // The owner, shown on the screen at that place.
    void showOwner(FixedWindow &owner, QScreen *screen, QPoint offset)
    {
        owner.window->move(screen->geometry().topLeft() + offset);
        owner.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.window));
        QTRY_COMPARE(owner.window->screen(), screen);
    }

    static void closeAndWait(QPointer<SmallWindow> window)
    {
        window->close();
        QTRY_VERIFY(window.isNull());
    }

private Q_SLOTS:
    void centredWithin_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("place");
        const QRect area(0, 0, 1920, 1080);
        QTest::newRow("centred on the owner")
            << QRect(100, 100, 804, 625) << QSize(258, 270) << area << QRect(373, 278, 258, 270);
        QTest::newRow("owner at the right edge: kept inside")
            << QRect(1800, 100, 804, 625) << QSize(258, 270) << area << QRect(1662, 278, 258, 270);
        QTest::newRow("owner partly above and left of the area")
            << QRect(-700, -600, 804, 625) << QSize(258, 270) << area << QRect(0, 0, 258, 270);
        QTest::newRow("owner below the bottom")
            << QRect(200, 1000, 804, 625) << QSize(258, 270) << area << QRect(473, 810, 258, 270);
        QTest::newRow("area of a second screen")
            << QRect(1500, 0, 500, 400) << QSize(258, 270) << QRect(1920, 0, 911, 512) << QRect(1920, 65, 258, 270);
        QTest::newRow("window larger than the area: its top left")
            << QRect(100, 100, 300, 300) << QSize(1000, 700) << QRect(1920, 0, 911, 512) << QRect(1920, 0, 1000, 700);
    }

    void centredWithin()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, place);
        QCOMPARE(::centredWithin(owner, frame, area), place);
    }

    // Opened from its owner, the window opens centred on it, on its screen and inside it.
    void opensOverItsOwner_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("ownerAt");
        QTest::addColumn<bool>("centred");
        QTest::newRow("owner in the middle of the desktop") << "desktop" << QPoint(500, 200) << true;
        QTest::newRow("owner at the desktop's bottom right") << "desktop" << QPoint(1500, 800) << false;
        QTest::newRow("owner on the laptop") << "laptop" << QPoint(40, 40) << false;
    }

    void opensOverItsOwner()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, ownerAt);
        QFETCH(bool, centred);
        FixedWindow owner(FixedWindow::Kind::MainWindow, QSize(800, 600), QStringLiteral("Game Window"));
        QScreen *onScreen = screenNamed(screen);
        showOwner(owner, onScreen, ownerAt);

        SingleWindow<SmallWindow> single([this] { return new SmallWindow(m_bar, QSize(254, 243)); });
        SmallWindow &window = single.showInFront(owner.window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), onScreen);
        const QRect frame = window.frameGeometry();
        QVERIFY2(onScreen->availableGeometry().contains(frame), qPrintable(describe(frame)));
        QVERIFY2(owner.window->frameGeometry().intersects(frame), qPrintable(describe(frame)));
        if (centred)
            QVERIFY2((frame.center() - owner.window->frameGeometry().center()).manhattanLength() <= 2,
                     qPrintable(describe(frame) + QStringLiteral(" over ") + describe(owner.window->frameGeometry())));
    }

    // Reopened after its close, the window follows its owner; once the user has moved it, it
    // opens where the user left it for the rest of the run.
    void opensWhereTheUserLeftIt()
    {
        FixedWindow owner(FixedWindow::Kind::MainWindow, QSize(800, 600), QStringLiteral("Game Window"));
        QScreen *desktop = screenNamed(QStringLiteral("desktop"));
        showOwner(owner, desktop, QPoint(100, 100));
        SingleWindow<SmallWindow> single([this] { return new SmallWindow(m_bar, QSize(254, 243)); });

        QPointer<SmallWindow> first = &single.showInFront(owner.window);
        QVERIFY(QTest::qWaitForWindowExposed(first));
        const QPoint offset = first->frameGeometry().center() - owner.window->frameGeometry().center();
        closeAndWait(first);

        owner.window->move(QPoint(900, 300));
        QPointer<SmallWindow> second = &single.showInFront(owner.window);
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QCOMPARE(second->frameGeometry().center() - owner.window->frameGeometry().center(), offset);
        // Showing it again while it is open leaves it where it is.
        const QPoint open = second->pos();
        owner.window->move(QPoint(200, 200));
        QCOMPARE(&single.showInFront(owner.window), second.data());
        QCOMPARE(second->pos(), open);

        second->move(QPoint(1500, 50));
        QTRY_COMPARE(second->pos(), QPoint(1500, 50));
        closeAndWait(second);
        QPointer<SmallWindow> third = &single.showInFront(owner.window);
        QVERIFY(QTest::qWaitForWindowExposed(third));
        QCOMPARE(third->pos(), QPoint(1500, 50));
        closeAndWait(third);
    }

    // From a menu the window opens over the window in front, whose menu was used.
    void withoutAnOwnerTheWindowInFrontIsTheOwner()
    {
        FixedWindow owner(FixedWindow::Kind::Window, QSize(350, 348), QStringLiteral("Help"));
        showOwner(owner, screenNamed(QStringLiteral("desktop")), QPoint(1200, 500));
        owner.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(owner.window));
        SingleWindow<SmallWindow> single([this] { return new SmallWindow(m_bar, QSize(264, 258)); });
        SmallWindow &window = single.showInFront();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY((window.frameGeometry().center() - owner.window->frameGeometry().center()).manhattanLength() <= 2);
    }

    // A window too large for its owner's screen is fitted to that screen before it is placed, so
    // it opens whole within the screen, scrolling.
    void aLargeWindowOpensFittedToItsOwnersScreen()
    {
        FixedWindow owner(FixedWindow::Kind::Window, QSize(254, 243), QStringLiteral("Self Test"));
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        showOwner(owner, laptop, QPoint(600, 250));
        FixedWindow large(FixedWindow::Kind::Dialog, QSize(800, 600), QStringLiteral("Update"));
        placeOver(*large.window, *owner.window);
        large.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(large.window));
        QCOMPARE(large.window->screen(), laptop);
        QVERIFY(ScreenFit::of(large.window)->scrolls());
        QVERIFY2(laptop->availableGeometry().contains(large.window->frameGeometry()),
                 qPrintable(describe(large.window->frameGeometry())));
    }

    // One of the toolkit's dialogs that grows while open (the printer dialog's "Options >>")
    // stays within its owner's screen: moved up as far as its new height needs.
    void aGrowingDialogStaysOnItsOwnersScreen()
    {
        FixedWindow owner(FixedWindow::Kind::Window, QSize(254, 243), QStringLiteral("Game Sets"));
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        showOwner(owner, laptop, QPoint(300, 200));
        QDialog dialog(owner.window);
        keepDialogOnScreen(dialog);
        dialog.resize(500, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.screen(), laptop);
        const QPoint opened = dialog.frameGeometry().topLeft();
        QVERIFY(laptop->availableGeometry().contains(dialog.frameGeometry()));

        dialog.resize(500, 400);
        QTRY_VERIFY2(laptop->availableGeometry().contains(dialog.frameGeometry()),
                     qPrintable(describe(dialog.frameGeometry())));
        QCOMPARE(dialog.frameGeometry().left(), opened.x());
        QCOMPARE(dialog.frameGeometry().bottom(), laptop->availableGeometry().bottom());
    }
};

MARVELO_TEST_MAIN(TestWindowPlacement)

#include "tst_windowplacement.moc"
