/*
 * Checks the About box that InfoWindows creates and holds on test doubles: where its controls sit
 * and what they say, how the credits fit under a large desktop font, that its two buttons open
 * addresses through the platform's URL double without closing or moving the box, and that asking
 * for it twice reuses one box.
 */
#include "InfoFixture.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "info/AboutBox.h"
#include "info/InfoWindows.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QLabel>
#include <QPushButton>

class TestAboutBox : public QObject
{
    Q_OBJECT

private:
    using Setup = InfoFixture;

private Q_SLOTS:
    void controlsShowNameVersionAndCredits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Rectangles are in the coordinates of each control's parent, as QWidget::geometry gives
        // them.
        QTest::newRow("product") << "StaticText1" << QRect(20, 20, 224, 45) << "Marvelo";
        QTest::newRow("version caption") << "StaticText3" << QRect(72, 60, 56, 20) << "Version:";
        QTest::newRow("long version") << "StaticText4" << QRect(131, 60, 61, 20) << "1.1.0 Intel";
        QTest::newRow("credits") << "StaticText2" << QRect(80, 86, 104, 87)
                                 << "Developed by\nMarvelo Team\n\nSr. Beta Tester\nMarvelo Testers";
        QTest::newRow("email") << "PushButton1" << QRect(72, 180, 120, 21) << "Email Author";
        QTest::newRow("web site") << "PushButton2" << QRect(72, 217, 120, 21) << "Visit Web Site";
    }

    void controlsShowNameVersionAndCredits()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        Setup s;
        s.windows.showAbout();
        AboutBox &box = s.windows.aboutBox();
        QCOMPARE(box.windowTitle(), QStringLiteral("About..."));
        // The content holding the controls is 264 by 258.
        QCOMPARE(box.StaticText1->parentWidget()->size(), QSize(264, 258));
        // Equal minimum and maximum sizes make the box fixed in size.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // findChild matches objectName, so each control's object name must be the row's control
        // name.
        auto *widget = box.findChild<QWidget *>(control);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), text);
        // Neither button is default or auto-default, so Return in the box presses neither of them.
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    // A desktop font larger than the box was drawn for: the credits keep their place and are drawn
    // smaller, all five lines of them, with the whole text as the tooltip.
    void creditsFitTheirPlaceForALargeDesktopFont()
    {
        const QFont original = QApplication::font();
        QFont large = original;
        large.setPointSize(16);
        // The large font is set before Setup builds the box, so the box is built under it.
        QApplication::setFont(large);
        Setup s;
        QLabel *credits = s.windows.aboutBox().StaticText2;
        // grab() lays out and paints the label, which runs the fitting before the original font
        // comes back.
        credits->grab();
        // Restored before any check, so no failure leaves the large font to the tests that follow.
        QApplication::setFont(original);
        QCOMPARE(credits->geometry(), QRect(80, 86, 104, 87));
        QCOMPARE(credits->toolTip(), credits->text());
        QVERIFY(credits->text().startsWith(QStringLiteral("Developed by\n")));
    }

    void buttonsOpenTheAddressesAndTheBoxStays_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("Email Author") << "PushButton1" << QUrl(QStringLiteral("mailto:author@marvelo.example.org"));
        QTest::newRow("Visit Web Site") << "PushButton2" << QUrl(QStringLiteral("https://marvelo.example.org/"));
    }

    void buttonsOpenTheAddressesAndTheBoxStays()
    {
        QFETCH(QString, button);
        QFETCH(QUrl, address);
        Setup s;
        s.windows.showAbout();
        AboutBox &box = s.windows.aboutBox();
        const QPoint place = box.pos();
        // click() presses the button without any mouse or window activation.
        box.findChild<QPushButton *>(button)->click();
        // Exactly one address is opened, the one for this button.
        QCOMPARE(s.platform.urls.opened, QList<QUrl>{address});
        QVERIFY(box.isVisible());
        QCOMPARE(box.pos(), place);
        // InfoWindows still holds the very same box after the click.
        QCOMPARE(s.windows.existingAboutBox(), &box);
    }

    void aboutTwiceShowsOneBox()
    {
        Setup s;
        s.windows.showAbout();
        AboutBox *first = s.windows.existingAboutBox();
        s.windows.showAbout();
        QCOMPARE(s.windows.existingAboutBox(), first);
        int boxes = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            boxes += qobject_cast<AboutBox *>(w) ? 1 : 0;
        QCOMPARE(boxes, 1);
        first->close();
        // Runs deferred deletions so that a box deleted on close is really gone before InfoWindows
        // is asked about it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.windows.existingAboutBox());
    }
};

MARVELO_TEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
