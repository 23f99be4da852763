#include "GameWindowFixture.h"

#include "Fixtures.h"
#include "app/MenuBars.h"
#include "data/BuiltInSets.h"

GameWindowFixture::GameWindowFixture()
    : files(platform.gameSetsFolder())
    , menuBar1(MenuBars::menuBar1(), router)
{
    files.ensureFolder();
    BuiltInSets(platform.folders.resources).install(files);
    Fixtures::writeSet(files, QStringLiteral("Colours"));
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
