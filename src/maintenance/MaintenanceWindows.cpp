/*
 * Gets the Game Maintenance window and the set manager dialog through two SingleWindow holders,
 * each built by a factory lambda that also wires the new object to the other one. The manager's
 * chosen and deleted signals go to gameSets(), so a window the user has closed is made again. The
 * window's request for the manager shows the manager in front of that window. The window's close
 * is passed on as gameSetsClosed.
 */
#include "maintenance/MaintenanceWindows.h"

#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"

MaintenanceWindows::MaintenanceWindows(Services &services, const GameSetFiles &files, MenuBar &menuBar1,
                                       QWidget &anchor, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_files(files)
    , m_menuBar1(menuBar1)
    , m_anchor(anchor)
    , m_gameSet1([this] {
        auto *dialog = new GameSet1(m_services, m_files, m_menuBar1);
        // The user may have closed the Game Maintenance window while the dialog stayed open:
        // asking for it makes a new one.
        connect(dialog, &GameSet1::chosen, this, [this](const QString &title) { gameSets().editSet(title); });
        connect(dialog, &GameSet1::deleted, this, [this](const QString &title) { gameSets().forgetDeletedSet(title); });
        return dialog;
    })
    , m_gameSets([this] {
        auto *window = new GameSets(m_services, m_files, m_menuBar1);
        // The window is captured so that the manager comes up in front of the very window that
        // asked for it.
        connect(window, &GameSets::setManagerRequested, this, [this, window] { m_gameSet1.showInFront(window); });
        connect(window, &GameSets::closed, this, &MaintenanceWindows::gameSetsClosed);
        return window;
    })
{
}

MaintenanceWindows::~MaintenanceWindows() = default;

GameSets *MaintenanceWindows::existingGameSets() const
{
    return m_gameSets.existing();
}

GameSet1 *MaintenanceWindows::existingGameSet1() const
{
    return m_gameSet1.existing();
}

GameSets &MaintenanceWindows::openGameSetsWindow()
{
    GameSets &window = gameSets();
    placeOverAnchor(window);
    bringToFront(window);
    return window;
}

GameSets &MaintenanceWindows::gameSets()
{
    // Only a window made by this call is placed and shown; an existing one keeps where it is,
    // whereas openGameSetsWindow moves it over the anchor every time.
    if (!existingGameSets()) {
        GameSets &window = m_gameSets.get();
        placeOverAnchor(window);
        window.show();
    }
    return m_gameSets.get();
}

GameSet1 &MaintenanceWindows::gameSet1()
{
    return m_gameSet1.get();
}

void MaintenanceWindows::placeOverAnchor(GameSets &window)
{
    // Both are 800 by 600 with the same menu bar, so equal content corners cover it exactly.
    window.setGeometry(QRect(m_anchor.geometry().topLeft(), window.sizeHint()));
}
