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

    TestPlatform platform;
    GameSetFiles files;
    GameModel game{files, *QRandomGenerator::global()};
    prefModule prefs;
    CommandRouter router;
    MenuBar menuBar1;
    std::unique_ptr<Window1> window;
};
