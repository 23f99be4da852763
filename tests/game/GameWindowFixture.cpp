/*
 * Sets up the Game Window test fixture. The constructor prepares a game-sets folder on the test
 * platform holding the built-in sets and the "Colours" set, and fills in the preferences. open()
 * then makes and opens the window over these shared members, and play() drives that window one
 * script letter at a time through its handlers.
 */
#include "GameWindowFixture.h"

#include "Fixtures.h"
#include "app/MenuBars.h"
#include "data/BuiltInSets.h"
#include "game/GameSet.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>

GameWindowFixture::GameWindowFixture()
    : files(platform.gameSetsFolder())
    , menuBar1(MenuBars::menuBar1(), router)
{
    // The folder must exist before the built-in sets are installed and "Colours" is written into
    // it.
    files.ensureFolder();
    BuiltInSets(platform.folders.resources).install(files);
    Fixtures::writeSet(files, QStringLiteral("Colours"));
    // The window reads these preferences only in open(), so a test can change them before calling
    // it.
    prefs.Window1Top = 50;
    prefs.Window1Left = 60;
    prefs.CurrentGameSet = QStringLiteral("Colours");
    prefs.SoundIsOn = true;
    prefs.PrintBatchSize = 1;
}

Window1 &GameWindowFixture::open()
{
    window = std::make_unique<Window1>(platform.services(), game, prefs, files, menuBar1);
    window->Open();
    return *window;
}

void GameWindowFixture::play(const QString &script)
{
    Window1 &w = *window;
    for (const QChar event : script) {
        switch (event.toLatin1()) {
        case 'C':
            w.NextCall_Action();
            // Stopping Timer1 and running its handler by hand ends the rest at once instead of
            // waiting for the timer.
            w.Timer1->stop();
            w.Timer1_Action();
            break;
        case 'c':
            w.NextCall_Action();
            break;
        case 'V':
            w.Canvas1_MouseUp(0);
            break;
        case 'B':
            w.Canvas1_MouseUp(20);
            break;
        case 'N':
        case 'n':
            // Queues the answer to the confirmation that NewGame_Action asks for: true for N,
            // false for n.
            platform.messages.confirmAnswers = {event == QLatin1Char('N')};
            w.NewGame_Action();
            break;
        case 'G':
            w.GetGameSet_Action();
            break;
        case 'X': {
            w.GetGameSet_Action();
            GameSet *chooser = w.chooser();
            // first() needs the chooser to list "Shades"; it is a built-in set installed by the
            // constructor.
            chooser->LB1->setCurrentItem(chooser->LB1->findItems(QStringLiteral("Shades"), Qt::MatchExactly).first());
            chooser->ChooseGameSet_Action();
            break;
        }
        case 'P':
            game.restartForPrintRun();
            game.newCallOrder();
            break;
        case 'E': {
            TileNames edited = game.names();
            // Renames, on disk, the tile of the first call, so the set that LoadNewGameSet reads
            // back differs from the one in play.
            edited[game.order()[0]] = QStringLiteral("Edited");
            QVERIFY(files.writeNames(game.setName(), edited));
            w.LoadNewGameSet();
            break;
        }
        case 'M':
            w.LoadNewGameSet();
            break;
        default:
            // An unknown letter fails the test rather than being skipped.
            QFAIL("unknown event in the script");
        }
    }
}
