#pragma once

#include "widgets/SingleWindow.h"

#include <QObject>

class GameSet1;
class GameSetFiles;
class GameSets;
class MenuBar;
struct Services;

// Keeps the single Game Maintenance window and the single set manager dialog, each made on
// first use and made again after its close box has been used, and carries what one of them
// asks of the other.
class MaintenanceWindows : public QObject
{
    Q_OBJECT
public:
    // anchor is the Game Window, over which the Game Maintenance window is placed.
    MaintenanceWindows(Services &services, const GameSetFiles &files, MenuBar &menuBar1, QWidget &anchor,
                       QObject *parent = nullptr);
    ~MaintenanceWindows() override;

    // "Open Game Maintenance Window": the window, made if missing, placed exactly over the
    // Game Window and shown in front.
    GameSets &openGameSetsWindow();
    // The window, made if missing; a window made here is placed over the Game Window and shown.
    GameSets &gameSets();
    // The set manager, made if missing; shown by whoever asks for it.
    GameSet1 &gameSet1();

    GameSets *existingGameSets() const;
    GameSet1 *existingGameSet1() const;

Q_SIGNALS:
    // The Game Maintenance window has closed: the Game Window reads its set again, which may
    // have been edited there.
    void gameSetsClosed();

private:
    void placeOverAnchor(GameSets &window);

    Services &m_services;
    const GameSetFiles &m_files;
    MenuBar &m_menuBar1;
    QWidget &m_anchor;
    SingleWindow<GameSet1> m_gameSet1;
    SingleWindow<GameSets> m_gameSets;
};
