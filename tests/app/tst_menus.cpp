/*
 * Checks the menu bars the App builds from its fixed tables. It covers titles and entries in order
 * with their shortcuts, and the sound and print-batch marks read from the preferences and kept
 * single when an item is chosen. It also covers how CommandRouter sends each command to a handler
 * of the frontmost window or of the application. Most tests start an App on a fresh TestPlatform
 * and trigger items by name through menuBar1(), so they run the same actions a click would. Others
 * cover the windows that show MenuBar1 above their own content, the printer dialog's parent,
 * single-instance windows, and Edit items acting on the focused text widget.
 */
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "app/MenuBars.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "info/AboutBox.h"
#include "info/Help.h"
#include "info/InfoWindows.h"
#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"
#include "update/selfTest.h"
#include "update/updateWindow.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <memory>

class TestMenus : public QObject
{
    Q_OBJECT

private:
    // Shortcuts and Edit items need a window that is really active. The wait makes a window that
    // never activates fail here rather than in a later check.
    static void activate(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // "caption [shortcut]" for each entry of a menu, "-" for separators.
    static QStringList entries(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *action : menu->actions()) {
            QString entry = action->isSeparator() ? QStringLiteral("-") : action->text();
            // PortableText spells a shortcut the same way on every platform, so the expected
            // strings do not depend on the host.
            if (!action->shortcut().isEmpty())
                entry +=
                    QStringLiteral(" [") + action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char(']');
            out.append(entry);
        }
        return out;
    }

    // QMainWindow::menuBar() creates an empty bar when a window has none, so a missing bar shows
    // up as wrong titles rather than a null pointer.
    static QMenuBar *barOf(QMainWindow &window) { return window.menuBar(); }

private Q_SLOTS:
    // Titles and entries are matched by position, so the expected lists follow the table's order.
    // The title "Help " keeps the trailing space the table gives it.
    void gameWindowShowsMenuBar1InOrder()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        const QList<QAction *> titles = barOf(app.window1())->actions();
        QStringList captions;
        for (const QAction *title : titles)
            captions.append(title->text());
        QCOMPARE(captions, (QStringList{"&File", "&Edit", "Print Batch Size", "Maintain Game Sets", "Sound",
                                        "Check for Update", "Help "}));
        const QList<QStringList> expected{
            {"Print Card Batch (Portrait)", "Print Card Batch (Landscape)", "Print Help... [Ctrl+P]", "-",
             "&Quit [Ctrl+Q]"},
            {"&Undo [Ctrl+Z]", "-", "Cu&t [Ctrl+X]", "&Copy [Ctrl+C]", "&Paste [Ctrl+V]", "&Delete", "-",
             "Select &All [Ctrl+A]"},
            {"1 Sheet", "5 Sheets", "10 Sheets", "20 Sheets", "50 Sheets", "100 Sheets"},
            {"Open Game Maintenance Window"},
            {"Sound On", "Sound Off"},
            {"Check Now"},
            {"Show", "About..."},
        };
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(entries(titles[i]->menu()), expected[i]);
        // The menu roles let a platform move Quit and About into its own application menu; the
        // items can still be found by name.
        QCOMPARE(app.menuBar1().item(QStringLiteral("FileQuit"))->menuRole(), QAction::QuitRole);
        QCOMPARE(app.menuBar1().item(QStringLiteral("HelpAbout"))->menuRole(), QAction::AboutRole);
        // Separators carry names too, so item() finds them like any other entry.
        QCOMPARE(app.menuBar1().item(QStringLiteral("UntitledMenu0"))->isSeparator(), true);
    }

    // A MenuBar can be built with a plain CommandRouter and no App; attachTo gives the window the
    // bar, placed above the content widget.
    void menuBar2HasFileAndEditOnly()
    {
        CommandRouter router;
        MenuBar bar(MenuBars::menuBar2(), router);
        QMainWindow window;
        bar.attachTo(&window, new QWidget);
        const QList<QAction *> titles = window.menuBar()->actions();
        QCOMPARE(titles.size(), 2);
        // The second bar's File menu has no separator between its two entries, unlike the File
        // menu of MenuBar1.
        QCOMPARE(entries(titles[0]->menu()), (QStringList{"Print Help [Ctrl+P]", "&Quit [Ctrl+Q]"}));
        QVERIFY(bar.item(QStringLiteral("EditSeparator1"))->isSeparator());
        QVERIFY(bar.item(QStringLiteral("EditSeparator2"))->isSeparator());
        // item() returns null for a name the table lacks, so this shows that the card-printing
        // command is absent from MenuBar2.
        QVERIFY(!bar.item(QStringLiteral("FilePrintCardBatchPortrait")));
    }

    // Both menu bars are fixed tables; an item no handler answers would do nothing when chosen.
    void everyCommandOfBothBarsReachesAHandler()
    {
        TestPlatform platform;
        App app(platform.services());
        const auto check = [&app](const QList<MenuSpec> &bar, const QStringList &windowHandled) {
            for (const MenuSpec &menu : bar) {
                for (const MenuItemSpec &item : menu.items) {
                    // Separators and Edit items are left out of the check. Every other item must
                    // have an application handler or be a name some window answers itself.
                    if (item.kind == MenuItemSpec::Kind::Separator || item.kind == MenuItemSpec::Kind::Edit)
                        continue;
                    QVERIFY2(app.router().hasApplicationHandler(item.name) || windowHandled.contains(item.name),
                             qPrintable(item.name));
                }
            }
        };
        check(MenuBars::menuBar1(), {});
        // "Print Help" is the Help window's own command.
        check(MenuBars::menuBar2(), {QStringLiteral("FilePrintHelp")});
        // FilePrintHelp also has an application handler, so the command still does something when
        // no Help window is in front.
        QVERIFY(app.router().hasApplicationHandler(QStringLiteral("FilePrintHelp")));
    }

    // Batch sizes map to items by position: 1, 5, 10, 20, 50 and 100 mark PrintBatchSizeSheet,
    // PrintBatchSizeSheets and UntitledItem1 to UntitledItem4. A size that is not offered, such as
    // 7 or 0, marks the last item.
    void gameWindowOpeningMarksSoundAndBatchSize_data()
    {
        QTest::addColumn<QByteArray>("soundLine");
        QTest::addColumn<int>("batch");
        QTest::addColumn<QString>("soundItem");
        QTest::addColumn<QString>("batchItem");
        QTest::newRow("on, 1") << QByteArray("#SoundIsOn True\n") << 1 << "SoundSoundOn"
                               << "PrintBatchSizeSheet";
        QTest::newRow("lower-case true, 5") << QByteArray("#SoundIsOn true\n") << 5 << "SoundSoundOn"
                                            << "PrintBatchSizeSheets";
        QTest::newRow("off, 10") << QByteArray("#SoundIsOn False\n") << 10 << "SoundSoundOff"
                                 << "UntitledItem1";
        // With no #SoundIsOn line at all, sound starts off; the row above shows that a lower-case
        // "true" still reads as on.
        QTest::newRow("no sound key means off, 20") << QByteArray() << 20 << "SoundSoundOff"
                                                    << "UntitledItem2";
        QTest::newRow("50") << QByteArray("#SoundIsOn True\n") << 50 << "SoundSoundOn"
                            << "UntitledItem3";
        QTest::newRow("100") << QByteArray("#SoundIsOn True\n") << 100 << "SoundSoundOn"
                             << "UntitledItem4";
        QTest::newRow("7 is not offered") << QByteArray("#SoundIsOn True\n") << 7 << "SoundSoundOn"
                                          << "UntitledItem4";
        QTest::newRow("0 is not offered") << QByteArray("#SoundIsOn True\n") << 0 << "SoundSoundOn"
                                          << "UntitledItem4";
    }

    void gameWindowOpeningMarksSoundAndBatchSize()
    {
        QFETCH(QByteArray, soundLine);
        QFETCH(int, batch);
        QFETCH(QString, soundItem);
        QFETCH(QString, batchItem);
        TestPlatform platform;
        // A fresh TestPlatform's data folder may not exist yet, and QFile does not create folders.
        QDir().mkpath(platform.dataFolder());
        QFile file(platform.preferencesFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The preferences are written before the App starts. The sound line sits between the set
        // and the batch size, and is left out entirely when empty.
        file.write("#Window1Position 50,50\n#CurrentGameSet Default Adult\n" + soundLine + "#PrintBatchSize "
                   + QByteArray::number(batch) + '\n');
        file.close();
        App app(platform.services());
        app.start();
        const QStringList items{"SoundSoundOn",  "SoundSoundOff", "PrintBatchSizeSheet", "PrintBatchSizeSheets",
                                "UntitledItem1", "UntitledItem2", "UntitledItem3",       "UntitledItem4"};
        // Exactly one sound item and one batch item are marked; each of the other six is unmarked.
        for (const QString &item : items)
            QCOMPARE(app.menuBar1().isChecked(item), item == soundItem || item == batchItem);
        // The preference keeps the value it read even when no item matches it: 7 stays 7 while
        // UntitledItem4 is marked.
        QCOMPARE(app.prefs().PrintBatchSize, batch);
    }

    // The repeated choices show that choosing the already marked item keeps it marked rather than
    // toggling it off.
    void soundItemsKeepOneMark_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("sound");
        QTest::newRow("off") << QStringList{"SoundSoundOff"} << false;
        QTest::newRow("on twice") << QStringList{"SoundSoundOn", "SoundSoundOn"} << true;
        QTest::newRow("off twice") << QStringList{"SoundSoundOff", "SoundSoundOff"} << false;
        QTest::newRow("off then on") << QStringList{"SoundSoundOff", "SoundSoundOn"} << true;
    }

    void soundItemsKeepOneMark()
    {
        QFETCH(QStringList, chosen);
        QFETCH(bool, sound);
        TestPlatform platform;
        App app(platform.services());
        app.start();
        for (const QString &item : chosen)
            app.menuBar1().item(item)->trigger();
        QCOMPARE(app.prefs().SoundIsOn, sound);
        QCOMPARE(app.menuBar1().isChecked(QStringLiteral("SoundSoundOn")), sound);
        QCOMPARE(app.menuBar1().isChecked(QStringLiteral("SoundSoundOff")), !sound);
    }

    void batchSizeItemsKeepOneMark()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        const QStringList items{"PrintBatchSizeSheet", "PrintBatchSizeSheets", "UntitledItem1",
                                "UntitledItem2",       "UntitledItem3",        "UntitledItem4"};
        const QList<int> sizes{1, 5, 10, 20, 50, 100};
        // PrintBatchSizeSheets is chosen twice in a row to show that a second choice keeps its
        // mark. After each choice the preference takes the size at the same position in sizes:
        // UntitledItem2, for example, gives 20.
        for (const QString &chosen : {QStringLiteral("UntitledItem2"), QStringLiteral("PrintBatchSizeSheets"),
                                      QStringLiteral("PrintBatchSizeSheets"), QStringLiteral("UntitledItem4")}) {
            app.menuBar1().item(chosen)->trigger();
            QCOMPARE(app.prefs().PrintBatchSize, sizes[items.indexOf(chosen)]);
            for (const QString &item : items)
                QCOMPARE(app.menuBar1().isChecked(item), item == chosen);
        }
    }

    void cardPrintingCommandsPrintTheBatchSize_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << "FilePrintCardBatchPortrait" << int(QPageLayout::Portrait);
        QTest::newRow("landscape") << "FilePrintCardBatchLandscape" << int(QPageLayout::Landscape);
    }

    void cardPrintingCommandsPrintTheBatchSize()
    {
        QFETCH(QString, item);
        QFETCH(int, orientation);
        TestPlatform platform;
        App app(platform.services());
        app.start();
        // PrintBatchSizeSheets is the 5-sheet item, so the PDF must hold five pages.
        app.menuBar1().item(QStringLiteral("PrintBatchSizeSheets"))->trigger();
        app.menuBar1().item(item)->trigger();
        // shown counts how often the dialog opens, so a command that opened two dialogs would fail
        // here.
        QCOMPARE(platform.printerDialog.shown, 1);
        QCOMPARE(int(platform.printerDialog.orientationShown), orientation);
        QFile pdf(platform.printerDialog.pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Counts page objects in the PDF; the newline after "Page" keeps the /Type /Pages node out
        // of the count.
        QCOMPARE(pdf.readAll().count("/Type /Page\n"), 5);
    }

    void printerDialogsOpenOverTheWindowInFront_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("front");
        // Every print command is paired with each front window, giving twelve rows in all.
        for (const char *item : {"FilePrintCardBatchPortrait", "FilePrintCardBatchLandscape", "FilePrintHelp"}) {
            for (const char *front : {"Game Window", "About box", "Game Maintenance", "none"})
                QTest::newRow(QByteArray(QByteArray(item) + " from " + front).constData())
                    << QString::fromLatin1(item) << QString::fromLatin1(front);
        }
    }

    void printerDialogsOpenOverTheWindowInFront()
    {
        QFETCH(QString, item);
        QFETCH(QString, front);
        TestPlatform platform;
        // Each dialog is cancelled, so nothing is printed and only the parent it was given is
        // checked.
        platform.printerDialog.accept = false;
        App app(platform.services());
        app.start();
        QWidget *window = &app.window1();
        if (front == QLatin1String("About box")) {
            app.HelpAbout();
            window = app.infoWindows().existingAboutBox();
        } else if (front == QLatin1String("Game Maintenance")) {
            app.MaintainGameSetsOpenGameSetsWindow();
            window = app.maintenanceWindows()->existingGameSets();
        }
        // With no window of the program active, the dialog belongs to the Game Window.
        QWidget *active = front == QLatin1String("none") ? nullptr : window;
        // The router asks this provider which window is in front. The lambda captures active by
        // value, so the answer stays fixed for the rest of the function.
        app.router().setFrontmostWindowProvider([active] { return active; });
        app.menuBar1().item(item)->trigger();
        QCOMPARE(platform.printerDialog.shown, 1);
        // For "none", window stays the Game Window, which is the expected parent when no window is
        // in front.
        QCOMPARE(platform.printerDialog.parentShown, window);
    }

    void helpAndAboutAreSingleWindowsAndPrintHelpClosesHelp()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        // Dispatching HelpShow or HelpAbout a second time returns the window already open instead
        // of making another.
        app.router().dispatch(QStringLiteral("HelpShow"));
        Help *help = app.infoWindows().existingHelp();
        QVERIFY(help && help->isVisible());
        app.router().dispatch(QStringLiteral("HelpShow"));
        QCOMPARE(app.infoWindows().existingHelp(), help);
        app.router().dispatch(QStringLiteral("HelpAbout"));
        AboutBox *about = app.infoWindows().existingAboutBox();
        QVERIFY(about && about->isVisible());
        app.router().dispatch(QStringLiteral("HelpAbout"));
        QCOMPARE(app.infoWindows().existingAboutBox(), about);

        // From the Game Window's menu: printed, and the Help window closed afterwards.
        app.router().setFrontmostWindowProvider([&app] { return &app.window1(); });
        app.menuBar1().item(QStringLiteral("FilePrintHelp"))->trigger();
        QCOMPARE(platform.printerDialog.shown, 1);
        QVERIFY(QFile(platform.printerDialog.pdfPath).size() > 0);
        // The Help window is polled for, since it may go away only after trigger() has returned.
        QTRY_VERIFY(!app.infoWindows().existingHelp());
    }

    void checkNowShowsOneSelfTestWindow()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        // A second Check Now reuses the open Self Test window rather than making a second one.
        app.menuBar1().item(QStringLiteral("CheckforUpdateCheckNow"))->trigger();
        selfTest *window = app.existingSelfTest();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Self Test"));
        app.menuBar1().item(QStringLiteral("CheckforUpdateCheckNow"))->trigger();
        QCOMPARE(app.existingSelfTest(), window);
    }

    void maintenanceWindowCoversTheGameWindowAndHandsTheSetBack()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        Window1 &game = app.window1();
        // The Game Window is moved off its default position first, so the geometry check cannot
        // pass by both windows sharing a default.
        game.setGeometry(QRect(QPoint(120, 80), game.size()));
        const TileNames inPlay = app.game().names();
        app.menuBar1().item(QStringLiteral("MaintainGameSetsOpenGameSetsWindow"))->trigger();
        GameSets *maintenance = app.maintenanceWindows()->existingGameSets();
        QVERIFY(maintenance && maintenance->isVisible());
        QCOMPARE(maintenance->geometry(), game.geometry());
        // The window edits a set of its own; the game keeps its set.
        QVERIFY(maintenance->editedSet().names[0].isEmpty());
        QCOMPARE(app.game().names(), inPlay);

        // After the maintenance window is moved, opening it again puts it back on the Game
        // Window's position.
        maintenance->move(300, 300);
        app.menuBar1().item(QStringLiteral("MaintainGameSetsOpenGameSetsWindow"))->trigger();
        QCOMPARE(app.maintenanceWindows()->existingGameSets(), maintenance);
        QCOMPARE(maintenance->geometry().topLeft(), game.geometry().topLeft());

        // Closing the maintenance window leaves the game's names as they were before it opened.
        maintenance->close();
        QCOMPARE(app.game().names(), inPlay);
    }

    void frontmostWindowsOwnHandlerWins()
    {
        CommandRouter router;
        QStringList ran;
        // Dispatch prefers the handler the frontmost window registered. Another window in front,
        // or none, falls back to the application handler, so the four dispatches log help, app,
        // app, app.
        router.setApplicationHandler(QStringLiteral("FilePrintHelp"), [&ran] { ran.append(QStringLiteral("app")); });
        auto *help = new QWidget;
        QWidget other;
        router.setWindowHandler(help, QStringLiteral("FilePrintHelp"), [&ran] { ran.append(QStringLiteral("help")); });
        QWidget *front = help;
        router.setFrontmostWindowProvider([&front] { return front; });

        QVERIFY(router.dispatch(QStringLiteral("FilePrintHelp")));
        front = &other;
        QVERIFY(router.dispatch(QStringLiteral("FilePrintHelp")));
        front = nullptr;
        QVERIFY(router.dispatch(QStringLiteral("FilePrintHelp")));
        front = help;
        delete help;   // its handler goes with it
        front = nullptr;
        QVERIFY(router.dispatch(QStringLiteral("FilePrintHelp")));
        // A name no handler answers is reported by dispatch returning false.
        QVERIFY(!router.dispatch(QStringLiteral("NoSuchItem")));
        QCOMPARE(ran, (QStringList{"help", "app", "app", "app"}));
    }

    // The About box, the Self Test and Update windows and both set dialogs name no bar of their
    // own: each shows the one MenuBar1 above its content, and its commands work from there.
    void windowsWithoutABarOfTheirOwnShowMenuBar1_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("content");
        QTest::newRow("About box") << "AboutBox" << QSize(264, 258);
        QTest::newRow("Self Test") << "selfTest" << QSize(212, 102);
        QTest::newRow("chooser") << "GameSet" << QSize(254, 243);
        QTest::newRow("set manager") << "GameSet1" << QSize(254, 243);
        QTest::newRow("Update") << "updateWindow" << QSize(300, 120);
    }

    void windowsWithoutABarOfTheirOwnShowMenuBar1()
    {
        QFETCH(QString, window);
        QFETCH(QSize, content);
        TestPlatform platform;
        App app(platform.services());
        app.start();
        QWidget *shown = nullptr;
        // owned keeps the update window alive until the function ends; each of the other windows
        // is found through the App.
        std::unique_ptr<QWidget> owned;
        if (window == QLatin1String("AboutBox")) {
            app.menuBar1().item(QStringLiteral("HelpAbout"))->trigger();
            shown = app.infoWindows().existingAboutBox();
        } else if (window == QLatin1String("selfTest")) {
            app.menuBar1().item(QStringLiteral("CheckforUpdateCheckNow"))->trigger();
            shown = app.existingSelfTest();
        } else if (window == QLatin1String("GameSet")) {
            app.window1().GetGameSet_Action();
            shown = app.window1().chooser();
        } else if (window == QLatin1String("GameSet1")) {
            app.menuBar1().item(QStringLiteral("MaintainGameSetsOpenGameSetsWindow"))->trigger();
            app.maintenanceWindows()->existingGameSets()->GetGameSet_Action();
            shown = app.maintenanceWindows()->existingGameSet1();
        } else {
            // Made as the Self Test button makes it, without showing it: shown, it would ask the network.
            owned = std::make_unique<updateWindow>(platform.services(), app.menuBar1(), QUrl());
            shown = owned.get();
        }
        QVERIFY(shown);
        // The objectName is the window's table name, so this confirms each row reached the window
        // it meant to.
        QCOMPARE(shown->objectName(), window);

        // A single QMenuBar child means the window shows MenuBar1 and has no second bar of its
        // own.
        const QList<QMenuBar *> bars = shown->findChildren<QMenuBar *>();
        QCOMPARE(bars.size(), 1);
        QMenuBar *bar = bars.constFirst();
        const QList<QAction *> titles = bar->actions();
        const QList<QAction *> gameTitles = barOf(app.window1())->actions();
        QCOMPARE(titles.size(), gameTitles.size());
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(titles[i]->text(), gameTitles[i]->text());
            // The very same items: a mark set through any window is the mark all of them show.
            QCOMPARE(titles[i]->menu()->actions(), gameTitles[i]->menu()->actions());
        }

        // The content area below the bar keeps the size and the control positions of its table.
        QWidget *area = nullptr;
        // The content area is recognised by its table size among the direct children other than
        // the bar.
        for (QWidget *child : shown->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != bar && child->size() == content)
                area = child;
        }
        QVERIFY(area);
        QVERIFY(area->geometry().top() >= bar->geometry().bottom());
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(shown->minimumSize(), shown->maximumSize());

        if (window == QLatin1String("updateWindow")) {
            // Modal: its bar is shown, but cannot be used while it waits.
            QVERIFY(!bar->isEnabled());
            return;
        }
        // Chosen through this window's own bar, "Sound Off" reaches the application.
        QVERIFY(bar->isEnabled());
        activate(shown);
        QAction *soundOff = app.menuBar1().item(QStringLiteral("SoundSoundOff"));
        // titles[4] is the Sound menu, the fifth title in the order checked in
        // gameWindowShowsMenuBar1InOrder.
        QMenu *soundMenu = titles[4]->menu();
        // Opening the menu through this bar and clicking the item's own rectangle uses real mouse
        // input rather than trigger(), so the window's own bar is what gets exercised.
        bar->setActiveAction(titles[4]);
        QTRY_VERIFY(soundMenu->isVisible());
        QTest::mouseClick(soundMenu, Qt::LeftButton, {}, soundMenu->actionGeometry(soundOff).center());
        // Polled, since the preference changes only once the click's events have been processed.
        QTRY_COMPARE(app.prefs().SoundIsOn, false);
        QVERIFY(soundOff->isChecked());
        QVERIFY(!app.menuBar1().isChecked(QStringLiteral("SoundSoundOn")));
    }

    void shortcutsReachTheApplicationFromWindowsWithoutABar()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        int printed = 0;
        // Replacing the application handler counts the Ctrl+P dispatches instead of printing.
        app.router().setApplicationHandler(QStringLiteral("FilePrintHelp"), [&printed] { ++printed; });
        activate(&app.window1());
        QTest::keyClick(&app.window1(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printed, 1);
        app.window1().GetGameSet_Action();
        QWidget *chooser = app.window1().chooser();
        activate(chooser);
        // The chooser shows MenuBar1, so its shortcut reaches the same application handler as in
        // the Game Window.
        QTest::keyClick(chooser, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printed, 2);
    }

    void quitShortcutEndsTheProgram()
    {
        TestPlatform platform;
        App app(platform.services());
        bool quit = false;
        connect(&app, &App::quitRequested, this, [&quit] { quit = true; });
        app.start();
        activate(&app.window1());
        QTest::keyClick(&app.window1(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(quit);
        // The preferences file exists after Quit, so the shortcut ends the program the orderly
        // way.
        QVERIFY(QFile::exists(platform.preferencesFile()));
    }

    void editItemsActOnTheFocusedTextField()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        QWidget window;
        auto *content = new QWidget;
        content->setFixedSize(200, 100);
        // MenuBar1 is attached to a plain window to show that Edit items act on whichever text
        // widget has focus, whatever window it is in.
        app.menuBar1().attachTo(&window, content);
        auto *field = new QLineEdit(QStringLiteral("Lion"), content);
        activate(&window);
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        app.menuBar1().item(QStringLiteral("EditSelectAll"))->trigger();
        QCOMPARE(field->selectedText(), QStringLiteral("Lion"));
        app.menuBar1().item(QStringLiteral("EditCut"))->trigger();
        QCOMPARE(field->text(), QString());
        // Cut left "Lion" on the clipboard, so two pastes give "LionLion", and Undo takes back
        // only the last paste.
        app.menuBar1().item(QStringLiteral("EditPaste"))->trigger();
        app.menuBar1().item(QStringLiteral("EditPaste"))->trigger();
        QCOMPARE(field->text(), QStringLiteral("LionLion"));
        app.menuBar1().item(QStringLiteral("EditUndo"))->trigger();
        QCOMPARE(field->text(), QStringLiteral("Lion"));
    }

    void readOnlyTextCanBeCopiedButNotChanged()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        QWidget window;
        auto *text = new QTextEdit(&window);
        text->setPlainText(QStringLiteral("Help text"));
        QTextCursor cursor(text->document());
        cursor.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);   // formatting the program applies is undoable too
        text->setReadOnly(true);
        activate(&window);
        text->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), text);
        // The clipboard is filled first so that a working Paste would visibly change the text.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        for (const char *item : {"EditSelectAll", "EditCut", "EditPaste", "EditClear", "EditUndo"})
            app.menuBar1().item(QLatin1String(item))->trigger();
        QCOMPARE(text->toPlainText(), QStringLiteral("Help text"));
        QTextCursor probe(text->document());
        // charFormat at position 1 reads the format of the first character, which shows whether
        // Undo took the bold away.
        probe.setPosition(1);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        app.menuBar1().item(QStringLiteral("EditCopy"))->trigger();
        // After Select All, Copy puts the whole text on the clipboard, replacing "pasted".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Help text"));
    }
};

MARVELO_TEST_MAIN(TestMenus)
#include "tst_menus.moc"
