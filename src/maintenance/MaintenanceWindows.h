#pragma once

#include <QPointer>

class GameSet1;
class GameSetFiles;
class GameSets;
class MenuBar;
class Module1;
class Window1;
struct Services;

// Keeps the single Game Maintenance window and the single set manager dialog: each is made
// on first use, and made again after its close box has been used.
class MaintenanceWindows
{
public:
    MaintenanceWindows(Services &services, Module1 &shared, const GameSetFiles &files, MenuBar &menuBar1,
                       Window1 &gameWindow);
    ~MaintenanceWindows();
    MaintenanceWindows(const MaintenanceWindows &) = delete;
    MaintenanceWindows &operator=(const MaintenanceWindows &) = delete;

    // "Open Game Maintenance Window": the window, made if missing, placed exactly over the
    // Game Window and shown in front.
    GameSets &openGameSetsWindow();
    // The window, made if missing; a window made here is placed over the Game Window and shown.
    GameSets &gameSets();
    // The set manager, made if missing; shown by whoever asks for it.
    GameSet1 &gameSet1();

    GameSets *existingGameSets() const;
    GameSet1 *existingGameSet1() const;

private:
    void placeOverGameWindow(GameSets &window);

    Services &m_services;
    Module1 &m_shared;
    const GameSetFiles &m_files;
    MenuBar &m_menuBar1;
    Window1 &m_gameWindow;
    QPointer<GameSets> m_gameSets;
    QPointer<GameSet1> m_gameSet1;
};
