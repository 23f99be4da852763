#pragma once

#include "data/BuiltInSets.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "model/GameModel.h"
#include "printing/CardLayout.h"
#include "widgets/CommandRouter.h"
#include "widgets/SingleWindow.h"

#include <QObject>
#include <QRandomGenerator>
#include <QUrl>

#include <memory>

class InfoWindows;
class MaintenanceWindows;
class MenuBar;
class QWidget;
class selfTest;
class Window1;
struct Services;

// The application: start-up and shut-down, the game in play and the preferences, the menu bars
// and the handlers of MenuBar1's commands.
class App : public QObject
{
    Q_OBJECT
public:
    // Call orders are drawn from the random source; tests hand in one with a fixed seed.
    explicit App(Services &services, QRandomGenerator &random = *QRandomGenerator::global(), QObject *parent = nullptr);
    ~App() override;

    // Start-up: data folder, "Game Sets", the built-in sets, the preferences.
    void Open();
    // The Game Window, made on first reference; runs its Open event when made.
    Window1 &window1();
    // Open, then show the Game Window.
    void start();
    // Another launch asked for the program: the Game Window comes to the front, un-minimised
    // and active (with a message box of its own, if one is open, in front of it).
    void bringGameWindowToFront();
    // Ends the program the normal way, as Quit does: the Game Window closes and its Close event
    // writes the preferences. Message boxes still open are answered with Cancel first, since
    // nobody may be there to answer them (a logout, a signal). Asking again while ending does nothing.
    void endProgram();

    GameModel &game() { return m_game; }
    prefModule &prefs() { return m_prefs; }
    const DataFolder &dataFolder() const { return m_dataFolder; }
    const GameSetFiles &gameSets() const { return m_files; }
    CommandRouter &router() { return m_router; }
    MenuBar &menuBar1() { return *m_menuBar1; }
    Services &services() { return m_services; }
    InfoWindows &infoWindows() { return *m_info; }
    selfTest *existingSelfTest() const;
    MaintenanceWindows *maintenanceWindows() const { return m_maintenance.get(); }

    // Handlers of MenuBar1, by item name.
    void SoundSoundOn();
    void SoundSoundOff();
    void setPrintBatchSize(int sheets);
    void MaintainGameSetsOpenGameSetsWindow();
    void HelpShow();
    void HelpAbout();
    void CheckforUpdateCheckNow();
    void FilePrintHelp();
    void MarveloPrint();
    void MarveloPrint1();

Q_SIGNALS:
    // The preferences are written; the event loop should end now.
    void quitRequested();

private:
    void registerHandlers();
    void printCards(CardLayout::Orientation orientation);
    void shutDown();
    // Where the printer dialogs open.
    QWidget *windowInFront();

    Services &m_services;
    DataFolder m_dataFolder;
    GameSetFiles m_files;
    BuiltInSets m_builtIns;
    GameModel m_game;
    prefModule m_prefs;
    CommandRouter m_router;
    MenuBar *m_menuBar1 = nullptr;
    InfoWindows *m_info = nullptr;
    // Where "Check for Updates" asks: the update server the program was built with.
    QUrl m_updateServer;
    SingleWindow<selfTest> m_selfTest;
    std::unique_ptr<Window1> m_window1;
    // Declared after the Game Window: closing its window makes the game read its set again.
    std::unique_ptr<MaintenanceWindows> m_maintenance;
    bool m_shuttingDown = false;
};
