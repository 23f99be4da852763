#include "maintenance/MaintenanceWindows.h"

#include "game/Window1.h"
#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"

MaintenanceWindows::MaintenanceWindows(Services &services, Module1 &shared, const GameSetFiles &files,
                                       MenuBar &menuBar1, Window1 &gameWindow)
    : m_services(services)
    , m_shared(shared)
    , m_files(files)
    , m_menuBar1(menuBar1)
    , m_gameWindow(gameWindow)
{
}

MaintenanceWindows::~MaintenanceWindows()
{
    delete m_gameSet1;
    delete m_gameSets;
}

GameSets &MaintenanceWindows::openGameSetsWindow()
{
    GameSets &window = gameSets();
    placeOverGameWindow(window);
    window.show();
    window.raise();
    window.activateWindow();
    return window;
}

GameSets &MaintenanceWindows::gameSets()
{
    if (!existingGameSets()) {
        m_gameSets = new GameSets(m_services, m_shared, m_files, m_menuBar1, m_gameWindow,
                                  [this]() -> GameSet1 & { return gameSet1(); });
        placeOverGameWindow(*m_gameSets);
        m_gameSets->show();
    }
    return *m_gameSets;
}

GameSet1 &MaintenanceWindows::gameSet1()
{
    if (!existingGameSet1()) {
        m_gameSet1 = new GameSet1(m_services, m_shared, m_files, m_menuBar1,
                                  [this]() -> GameSets & { return gameSets(); });
    }
    return *m_gameSet1;
}

GameSets *MaintenanceWindows::existingGameSets() const
{
    // A window whose close box was used is deleted soon; it no longer counts.
    return m_gameSets && !m_gameSets->isClosed() ? m_gameSets.data() : nullptr;
}

GameSet1 *MaintenanceWindows::existingGameSet1() const
{
    return m_gameSet1 && !m_gameSet1->isClosed() ? m_gameSet1.data() : nullptr;
}

void MaintenanceWindows::placeOverGameWindow(GameSets &window)
{
    // Both are 800 by 600 with the same menu bar, so equal content corners cover it exactly.
    window.setGeometry(QRect(m_gameWindow.geometry().topLeft(), window.sizeHint()));
}
