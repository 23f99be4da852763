// Every window of the program with a dialog open over it (a message box, the printer dialog, the
// file dialog), closed or deleted while the dialog is open, the way a screen-reader or
// voice-control user, a window manager or a logout can close it: a closed window stays until its
// dialog has closed and closes right after, a deleted one takes its dialog along, and nothing is
// freed twice. These run the real dialogs.
#include "../update/TestHttpServer.h"
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"

#include "app/App.h"
#include "data/GameSetFiles.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "info/AboutBox.h"
#include "info/Help.h"
#include "info/InfoWindows.h"
#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/TitleRules.h"
#include "platform/FileType.h"
#include "platform/ModalDialog.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterDialog.h"
#include "update/selfTest.h"
#include "update/updateWindow.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <functional>
#include <memory>

namespace {
// What was seen while the box was open, after the owner had been asked to close.
struct WhileOpen
{
    bool boxSeen = false;
    bool ownerStayed = false;
    QString boxText;
};

// Waits for a message box to come up, closes its owner with the given action, notes whether
// the owner is still there, and then presses the box's button with the given text.
void closeOwnerWhileBoxIsOpen(QWidget *owner, const std::function<void()> &closeOwner, const QString &answer,
                              WhileOpen &seen)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [=, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        seen.boxSeen = true;
        seen.boxText = box->text();
        QPointer<QWidget> watched = owner;
        closeOwner();
        // Let whatever the close set going run, inside the box's own loop.
        QTest::qWait(50);
        seen.ownerStayed = watched && watched->isVisible();
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == answer) {
                button->click();
                return;
            }
        }
        QFAIL("no such button");
    });
    poll->start();
}

// A button pressed through the accessibility interface, as assistive technology presses it.
void pressAccessibly(QAbstractButton *button)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

QByteArray record(const QByteArray &version)
{
    return "<CurrentVersion>" + version + "</CurrentVersion><Free>Yes</Free>";
}

enum class Window {
    Game,
    Chooser,
    Audience,
    Maintenance,
    SetManager,
    Help,
    About,
    SelfTest,
    Update,
};

enum class Dialog {
    Message,
    Confirmation,
    Question,
    Printer,
    File,
};

enum class Going {
    Closed,         // its close box, Quit, a logout, a button pressed through the accessibility interface
    DeletedLater,   // as a window that deletes itself on closing is deleted
    Deleted,        // deleted outright, under the dialog's feet
};

// Runs the action once a modal dialog that the predicate accepts is open; checks every 10 ms.
void whenModal(const std::function<bool(QWidget *)> &accepts, const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(10, qApp, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && accepts(modal))
            action(modal);
        else
            whenModal(accepts, action);
    });
}

bool updateWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](QWidget *window) { return qobject_cast<updateWindow *>(window) && window->isVisible(); });
}

bool isDialog(Dialog dialog, QWidget *modal)
{
    switch (dialog) {
    case Dialog::Message:
    case Dialog::Confirmation:
    case Dialog::Question:
        return qobject_cast<QMessageBox *>(modal);
    case Dialog::Printer:
        return qobject_cast<QPrintDialog *>(modal);
    case Dialog::File:
        break;
    }
    return qobject_cast<QFileDialog *>(modal);
}
}

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Going)

class TestDialogOwners : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestPlatform> m_platform;
    QtMessages m_messages;
    QtPrinterDialog m_printerDialog;
    QtFileDialog m_fileDialog;
    std::unique_ptr<Services> m_services;

    // The window, opened as the user opens it; the Update window waits for a server that never answers.
    static QWidget *open(Window window, App &app, TestHttpServer &server)
    {
        Window1 &game = app.window1();
        switch (window) {
        case Window::Game:
            return &game;
        case Window::Chooser:
            game.GetGameSet_Action();
            return game.chooser();
        case Window::Audience:
            game.toggleAudienceView();
            return game.audienceView();
        case Window::Maintenance:
            app.MaintainGameSetsOpenGameSetsWindow();
            return &app.maintenanceWindows()->gameSets();
        case Window::SetManager:
            app.MaintainGameSetsOpenGameSetsWindow();
            app.maintenanceWindows()->gameSets().GetGameSet_Action();
            return app.maintenanceWindows()->existingGameSet1();
        case Window::Help:
            app.HelpShow();
            return app.infoWindows().existingHelp();
        case Window::About:
            app.HelpAbout();
            return app.infoWindows().existingAboutBox();
        case Window::SelfTest:
            app.CheckforUpdateCheckNow();
            return app.existingSelfTest();
        case Window::Update:
            break;
        }
        server.mode = TestHttpServer::Mode::Hold;
        auto *update = new updateWindow(app.services(), app.menuBar1(), server.url());
        update->show();
        return update;
    }

    // Opens the dialog over the window through the real platform services; true when the
    // dialog was answered as accepted.
    bool runDialog(Dialog dialog, QWidget *window)
    {
        switch (dialog) {
        case Dialog::Message:
            m_messages.showMessage(window, QStringLiteral("The cards could not be printed."));
            return false;
        case Dialog::Confirmation:
            return m_messages.confirm(window, QStringLiteral("Do you really want to start a new game?"));
        case Dialog::Question:
            return m_messages.ask(window,
                                  Question{QStringLiteral("New version available!"), QStringLiteral("Version 9"),
                                           QString(), QStringLiteral("Go to Website")})
                   != QuestionAnswer::Cancel;
        case Dialog::Printer: {
            QPrinter printer;
            return m_printerDialog.exec(printer, window);
        }
        case Dialog::File:
            break;
        }
        return !m_fileDialog.openFile(window, FileTypes1).isEmpty();
    }

private Q_SLOTS:
    void init()
    {
        m_platform = std::make_unique<TestPlatform>();
        TestPlatform &p = *m_platform;
        m_services = std::make_unique<Services>(Services{p.folders, m_messages, m_fileDialog, m_printerDialog, p.speech,
                                                         p.urls, p.clock, p.http, p.microphone, p.voicePlayer});
    }

    void cleanup()
    {
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_services.reset();
        m_platform.reset();
    }

    // "New Game" asks first; the Game Window is closed (its close box, Quit, a logout) meanwhile.
    void gameWindow()
    {
        App app(*m_services);
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        Window1 &w = app.window1();
        WhileOpen seen;
        bool preferencesWrittenWhileOpen = true;
        closeOwnerWhileBoxIsOpen(
            &w,
            [&] {
                w.close();
                preferencesWrittenWhileOpen = QFileInfo::exists(m_platform->preferencesFile());
            },
            QStringLiteral("Cancel"), seen);
        w.NewGame_Action();

        QVERIFY(seen.boxSeen);
        QVERIFY(seen.ownerStayed);
        QVERIFY(!preferencesWrittenWhileOpen);
        QTRY_VERIFY(!w.isVisible());
        QTRY_COMPARE(quit.size(), 1);
        QVERIFY(QFileInfo::exists(m_platform->preferencesFile()));
    }

    // A logout or a signal while the Game Window asks: nobody may be there to answer, so the
    // box is answered with Cancel and the program ends the normal way.
    void endingWhileTheGameWindowAsks()
    {
        App app(*m_services);
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        Window1 &w = app.window1();
        const QList<int> order(app.game().order().begin(), app.game().order().end());
        bool boxSeen = false;
        auto *poll = new QTimer(this);
        poll->setInterval(10);
        connect(poll, &QTimer::timeout, this, [&] {
            if (!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                return;
            poll->stop();
            boxSeen = true;
            app.endProgram();
        });
        poll->start();
        w.NewGame_Action();

        QVERIFY(boxSeen);
        QTRY_COMPARE(quit.size(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(QFileInfo::exists(m_platform->preferencesFile()));
        // Cancel: no new game was started.
        QCOMPARE(QList<int>(app.game().order().begin(), app.game().order().end()), order);
        delete poll;
    }

    // "First, select a Game Set!" in the Game Window's chooser, closed with its close box meanwhile.
    void chooser()
    {
        App app(*m_services);
        app.start();
        Window1 &w = app.window1();
        w.GetGameSet_Action();
        QPointer<GameSet> chooser = w.chooser();
        QVERIFY(chooser);
        WhileOpen seen;
        closeOwnerWhileBoxIsOpen(
            chooser, [&] { chooser->close(); }, QStringLiteral("OK"), seen);
        chooser->ChooseGameSet_Action();

        QVERIFY(seen.boxSeen);
        QCOMPARE(seen.boxText, QStringLiteral("First, select a Game Set!"));
        QVERIFY(seen.ownerStayed);
        QTRY_VERIFY(chooser.isNull());
        QVERIFY(!w.chooser());
    }

    // The set manager asks before deleting a set and is closed meanwhile: the answer still counts.
    void setManager()
    {
        Fixtures::writeSet(GameSetFiles(m_platform->gameSetsFolder()), QStringLiteral("Zoo"));
        App app(*m_services);
        app.start();
        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &maintenance = app.maintenanceWindows()->gameSets();
        maintenance.GetGameSet_Action();
        QPointer<GameSet1> manager = app.maintenanceWindows()->existingGameSet1();
        QVERIFY(manager);
        manager->LB1->setCurrentRow(0);
        QCOMPARE(manager->LB1->currentItem()->text(), QStringLiteral("Zoo"));
        WhileOpen seen;
        closeOwnerWhileBoxIsOpen(
            manager, [&] { manager->close(); }, QStringLiteral("OK"), seen);
        manager->DeleteGameSet_Action();

        QVERIFY(seen.boxSeen);
        QCOMPARE(seen.boxText, QStringLiteral("Do you really want to delete the Zoo Game Set?"));
        QVERIFY(seen.ownerStayed);
        QVERIFY(!GameSetFiles(m_platform->gameSetsFolder()).exists(QStringLiteral("Zoo")));
        QTRY_VERIFY(manager.isNull());
    }

    // The naming message of "New Game Set", and the Game Maintenance window closed meanwhile: it
    // closes after the box and gives the Game Window its set back.
    void gameMaintenance()
    {
        App app(*m_services);
        app.start();
        const TileNames inPlay = app.game().names();
        app.MaintainGameSetsOpenGameSetsWindow();
        QPointer<GameSets> maintenance = &app.maintenanceWindows()->gameSets();
        WhileOpen seen;
        closeOwnerWhileBoxIsOpen(
            maintenance, [&] { maintenance->close(); }, QStringLiteral("OK"), seen);
        maintenance->NewSet_Action();

        QVERIFY(seen.boxSeen);
        QVERIFY(seen.boxText.startsWith(QStringLiteral("You currently have 2 Game Sets.")));
        QVERIFY(seen.ownerStayed);
        QTRY_VERIFY(maintenance.isNull());
        QCOMPARE(app.game().names(), inPlay);
    }

    // A message over the Self Test window (one shown for the window in front, as card printing
    // does), and the window closed meanwhile.
    void selfTestWindow()
    {
        CommandRouter router;
        MenuBar menuBar({}, router);
        QPointer<selfTest> window = new selfTest(*m_services, menuBar, QUrl(QStringLiteral("http://127.0.0.1:9")));
        window->show();
        WhileOpen seen;
        closeOwnerWhileBoxIsOpen(
            window, [&] { window->close(); }, QStringLiteral("OK"), seen);
        m_messages.showMessage(window, QStringLiteral("The cards could not be printed."));

        QVERIFY(seen.boxSeen);
        QVERIFY(seen.ownerStayed);
        QTRY_VERIFY(window.isNull());
    }

    // The naming message of "New Game Set" lists every stored title. With hundreds of them the
    // text scrolls inside a box that fits the screen, its OK button in view; the text is the same.
    void newGameSetMessageFitsTheScreen_data()
    {
        QTest::addColumn<int>("userSets");
        QTest::newRow("a few sets") << 3;
        QTest::newRow("400 sets") << 400;
        QTest::newRow("3000 sets") << 3000;
    }

    void newGameSetMessageFitsTheScreen()
    {
        QFETCH(int, userSets);
        QVERIFY(QDir().mkpath(m_platform->gameSetsFolder()));
        for (int i = 0; i < userSets; ++i) {
            QFile file(m_platform->gameSetsFolder()
                       + QStringLiteral("/Holiday set %1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        App app(*m_services);
        app.start();
        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &maintenance = app.maintenanceWindows()->gameSets();
        const QStringList titles = GameSetFiles(m_platform->gameSetsFolder()).list(GameSetFiles::Listing::All);
        QCOMPARE(titles.size(), userSets + 2);

        QRect box;
        QRect okButton;
        bool okVisible = false;
        QStringList texts;
        const QRect screen = maintenance.screen()->availableGeometry();
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            box = modal->frameGeometry();
            for (QLabel *label : modal->findChildren<QLabel *>())
                texts.append(label->text());
            for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
                if (button->text().remove(QLatin1Char('&')) != QLatin1String("OK"))
                    continue;
                okVisible = button->isVisible() && !button->visibleRegion().isEmpty();
                okButton = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                button->click();
            }
        });
        maintenance.NewSet_Action();

        QVERIFY(texts.contains(TitleRules::namingMessage(titles)));
        QVERIFY(okVisible);
        QVERIFY2(box.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(box.height()).arg(screen.height())));
        QVERIFY(box.contains(okButton));
        QVERIFY(screen.contains(okButton));
    }

    // The Update window's "Cancel" pressed through the accessibility interface while one of its
    // boxes is open: the window used to be deleted under the box ("double free or corruption").
    void updateWindowCancelledUnderItsBox_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");   // how the box begins
        QTest::newRow("version is current") << record("1.1.0") << 200 << "OK" << updateWindow::CurrentMessage;
        QTest::newRow("new version, Go to Website")
            << record("2.0") << 200 << "Go to Website" << QStringLiteral("Version 2.0 is now available.");
        QTest::newRow("new version, OK") << record("2.0") << 200 << "OK" << QStringLiteral("Version 2.0 is now");
        QTest::newRow("communication error")
            << QByteArray() << 404 << "OK" << QStringLiteral("There was a communication error");
    }

    void updateWindowCancelledUnderItsBox()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        TestHttpServer server;
        server.body = body;
        server.status = status;
        CommandRouter router;
        MenuBar menuBar({}, router);
        QPointer<updateWindow> window = new updateWindow(*m_services, menuBar, server.url());
        QSignalSpy finished(window.data(), &QDialog::finished);
        WhileOpen seen;
        closeOwnerWhileBoxIsOpen(
            window,
            [&] {
                pressAccessibly(window->PushButton1);
                // The press is animated: wait until it has reached the window.
                QTRY_VERIFY(!finished.isEmpty());
            },
            answer, seen);
        window->show();

        QTRY_VERIFY(seen.boxSeen);
        QVERIFY2(seen.boxText.startsWith(text), qPrintable(seen.boxText));
        QVERIFY(seen.ownerStayed);
        QTRY_VERIFY(window.isNull());
        QVERIFY(!finished.isEmpty());
    }
    // Each window with each dialog open over it, and the window going under the dialog.
    void everyDialogSurvivesItsOwner_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<Going>("going");
        const std::pair<Window, const char *> windows[] = {
            {Window::Game, "Game Window"},       {Window::Chooser, "chooser"},
            {Window::Audience, "audience view"}, {Window::Maintenance, "Game Maintenance"},
            {Window::SetManager, "set manager"}, {Window::Help, "Help"},
            {Window::About, "About box"},        {Window::SelfTest, "Self Test"},
            {Window::Update, "Update window"},
        };
        const std::pair<Dialog, const char *> dialogs[] = {
            {Dialog::Message, "message"},   {Dialog::Confirmation, "confirmation"},
            {Dialog::Question, "question"}, {Dialog::Printer, "printer"},
            {Dialog::File, "file"},
        };
        const std::pair<Going, const char *> goings[] = {
            {Going::Closed, "closed"}, {Going::DeletedLater, "deleted later"}, {Going::Deleted, "deleted"}};
        for (const auto &[window, windowName] : windows) {
            for (const auto &[dialog, dialogName] : dialogs) {
                for (const auto &[going, goingName] : goings) {
                    // The Game Window lives as long as the program; it only ever closes.
                    if (window == Window::Game && going != Going::Closed)
                        continue;
                    QTest::addRow("%s, %s dialog, %s", windowName, dialogName, goingName) << window << dialog << going;
                }
            }
        }
    }

    void everyDialogSurvivesItsOwner()
    {
        QFETCH(Window, window);
        QFETCH(Dialog, dialog);
        QFETCH(Going, going);
        Fixtures::writeSet(GameSetFiles(m_platform->gameSetsFolder()), QStringLiteral("Zoo"));
        TestHttpServer server;
        App app(*m_services);
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        QPointer<QWidget> owner = open(window, app, server);
        QVERIFY(owner);
        QVERIFY(owner->isVisible());

        bool seen = false;
        bool stayed = false;
        whenModal([dialog](QWidget *modal) { return isDialog(dialog, modal); },
                  [&](QWidget *modal) {
                      seen = true;
                      QPointer<QDialog> opened = qobject_cast<QDialog *>(modal);
                      switch (going) {
                      case Going::Closed:
                          owner->close();
                          break;
                      case Going::DeletedLater:
                          owner->deleteLater();
                          break;
                      case Going::Deleted:
                          delete owner.data();
                          QVERIFY(opened.isNull());
                          return;
                      }
                      // Let whatever the close set going run, inside the dialog's own loop.
                      QTest::qWait(50);
                      stayed = owner && owner->isVisible();
                      QVERIFY(opened);
                      opened->reject();
                  });
        const bool accepted = runDialog(dialog, owner);

        QVERIFY(seen);
        QVERIFY(!accepted);
        if (going != Going::Deleted)
            QVERIFY(stayed);
        if (window == Window::Game) {
            QTRY_COMPARE(quit.size(), 1);
            QVERIFY(QFileInfo::exists(m_platform->preferencesFile()));
        } else {
            QTRY_VERIFY(owner.isNull());
        }
    }

    // A card print run started from another window's menu bar, and that window closed by a
    // button pressed through the accessibility interface while the printer dialog is open: the
    // dialog lived on the window's stack and was freed twice.
    void printingFromAWindowThatClosesUnderThePrinterDialog_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("Self Test, Check for Updates pressed") << Window::SelfTest;
        QTest::newRow("chooser, Choose Set pressed") << Window::Chooser;
    }

    void printingFromAWindowThatClosesUnderThePrinterDialog()
    {
        QFETCH(Window, window);
        Fixtures::writeSet(GameSetFiles(m_platform->gameSetsFolder()), QStringLiteral("Zoo"));
        TestHttpServer server;
        server.mode = TestHttpServer::Mode::Hold;
        App app(*m_services);
        app.start();
        QPointer<QWidget> owner;
        QAbstractButton *button = nullptr;
        if (window == Window::SelfTest) {
            auto *check = new selfTest(*m_services, app.menuBar1(), server.url());
            check->show();
            owner = check;
            button = check->PushButton1;
        } else {
            GameSet *chooser = qobject_cast<GameSet *>(open(Window::Chooser, app, server));
            const QList<QListWidgetItem *> zoo = chooser->LB1->findItems(QStringLiteral("Zoo"), Qt::MatchExactly);
            QCOMPARE(zoo.size(), 1);
            chooser->LB1->setCurrentItem(zoo.constFirst());
            owner = chooser;
            button = chooser->ChooseGameSet;
        }
        app.router().setFrontmostWindowProvider([&owner] { return owner.data(); });

        bool stayed = false;
        whenModal([](QWidget *modal) { return qobject_cast<QPrintDialog *>(modal); },
                  [&](QWidget *modal) {
                      QPointer<QDialog> printerDialog = qobject_cast<QDialog *>(modal);
                      QCOMPARE(modal->parentWidget(), owner.data());
                      pressAccessibly(button);
                      // The press is animated: wait until it has done its work.
                      if (window == Window::SelfTest) {
                          QTRY_VERIFY(updateWindowShown());
                      } else {
                          QTRY_COMPARE(app.window1().setInPlay(), QStringLiteral("Zoo"));
                      }
                      QTest::qWait(50);
                      stayed = owner && owner->isVisible();
                      // The Update window (or nothing) has come in front; the print run is cancelled.
                      ModalDialog::closeAll();
                      if (printerDialog)
                          printerDialog->reject();
                  });
        QVERIFY(app.router().dispatch(QStringLiteral("FilePrintCardBatchPortrait")));

        QVERIFY(stayed);
        QTRY_VERIFY(owner.isNull());
        if (window == Window::Chooser)
            QCOMPARE(app.window1().setInPlay(), QStringLiteral("Zoo"));
    }

    // Printer dialogs stacked over the Game Window's message box, more than any fixed number,
    // and then a signal or a logout: every dialog is closed and the program ends the normal way.
    void endingClosesEveryStackedDialog()
    {
        App app(*m_services);
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        Window1 &w = app.window1();
        app.router().setFrontmostWindowProvider([&w] { return &w; });
        constexpr int Stacked = 20;
        int opened = 0;
        std::function<void()> stackOne = [&] {
            whenModal(
                [&opened](QWidget *modal) {
                    return opened == 0 ? qobject_cast<QMessageBox *>(modal) != nullptr
                                       : qobject_cast<QPrintDialog *>(modal) != nullptr;
                },
                [&](QWidget *) {
                    if (opened == Stacked) {
                        app.endProgram();
                        return;
                    }
                    ++opened;
                    stackOne();
                    app.router().dispatch(QStringLiteral("FilePrintCardBatchPortrait"));
                });
        };
        stackOne();
        w.NewGame_Action();

        QCOMPARE(opened, Stacked);
        QTRY_COMPARE(quit.size(), 1);
        QVERIFY(!w.isVisible());
        QVERIFY(QFileInfo::exists(m_platform->preferencesFile()));
        QVERIFY(!QApplication::activeModalWidget());
    }
};

MARVELO_TEST_MAIN(TestDialogOwners)
#include "tst_dialogowners.moc"
