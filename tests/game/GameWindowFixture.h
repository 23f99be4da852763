#pragma once

#include "TestPlatform.h"
#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "model/GameModel.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QRandomGenerator>

#include <memory>

// A Game Window on a temporary data folder holding the built-in sets and the coloured test
// set "Colours" (tile i filled with Fixtures::tileColour(i), named "Tile i").
class GameWindowFixture
{
public:
    GameWindowFixture();

    // Makes the window and runs its Open event with the preferences as they then are.
    Window1 &open();

    // Plays a script on the open window, through its handlers: C a call and its rest, c a call
    // whose rest still runs, V a click on called cell 0 (a review), B a click on a blank cell,
    // N "New Game" answered OK, n answered Cancel, G the chooser opened, X "Shades" chosen in it,
    // P a print run (restart, then a fresh order), M the set read again as the Game Maintenance
    // window closes, E the same after the first called tile was renamed on disk.
    void play(const QString &script);

    TestPlatform platform;
    GameSetFiles files;
    GameModel game{files, *QRandomGenerator::global()};
    prefModule prefs;
    CommandRouter router;
    MenuBar menuBar1;
    std::unique_ptr<Window1> window;
};
