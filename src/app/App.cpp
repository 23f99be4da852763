#include "app/App.h"

#include "app/LastGame.h"
#include "app/MenuBars.h"
#include "app/MenuMarks.h"
#include "app/PrintRunOnGame.h"
#include "game/Window1.h"
#include "info/InfoWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "platform/Folders.h"
#include "platform/ModalDialog.h"
#include "platform/Services.h"
#include "printing/CardBatch.h"
#include "update/UpdateRecord.h"
#include "update/selfTest.h"
#include "widgets/MenuBar.h"

#include <QApplication>

#include <algorithm>

App::App(Services &services, QRandomGenerator &random, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_dataFolder(services.folders.preferencesFolder())
    , m_files(m_dataFolder.gameSets())
    , m_builtIns(services.folders.resourceFolders())
    , m_game(m_files, random)
    , m_keeper(m_game, m_dataFolder.gameFile())
    , m_router(this)
    , m_updateServer(UpdateRecord::buildServer())
    , m_selfTest([this] { return new selfTest(m_services, *m_menuBar1, m_updateServer); })
{
    m_menuBar1 = new MenuBar(MenuBars::menuBar1(), m_router, this);
    m_info = new InfoWindows(m_services, m_router, *m_menuBar1, MenuBars::menuBar2(), this);
    registerHandlers();
}

App::~App() = default;

void App::registerHandlers()
{
    const auto on = [this](const char *name, auto handler) {
        m_router.setApplicationHandler(QLatin1String(name), [this, handler] { (this->*handler)(); });
    };
    on("SoundSoundOn", &App::SoundSoundOn);
    on("SoundSoundOff", &App::SoundSoundOff);
    on("MaintainGameSetsOpenGameSetsWindow", &App::MaintainGameSetsOpenGameSetsWindow);
    on("HelpShow", &App::HelpShow);
    on("HelpAbout", &App::HelpAbout);
    on("CheckforUpdateCheckNow", &App::CheckforUpdateCheckNow);
    on("FilePrintHelp", &App::FilePrintHelp);
    on("FilePrintCardBatchPortrait", &App::MarveloPrint);
    on("FilePrintCardBatchLandscape", &App::MarveloPrint1);
    for (const MenuBars::BatchSizeItem &item : MenuBars::BatchSizes) {
        const int sheets = item.sheets;
        m_router.setApplicationHandler(QLatin1String(item.name), [this, sheets] { setPrintBatchSize(sheets); });
    }
    m_router.setApplicationHandler(QStringLiteral("FileQuit"), [this] { endProgram(); });
}

void App::endProgram()
{
    if (m_shuttingDown)
        return;
    // Closing a dialog ends its event loop only once this handler returns; a window closed in
    // the meantime closes right after its dialog (see ModalDialog), so the order works out.
    ModalDialog::closeAll();
    // Quitting is closing the Game Window: its Close event writes the preferences.
    if (m_window1)
        m_window1->close();
    else
        Q_EMIT quitRequested();
}

void App::bringGameWindowToFront()
{
    if (m_shuttingDown)
        return;
    Window1 &window = window1();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    bringToFront(window);
    if (QWidget *modal = QApplication::activeModalWidget())
        bringToFront(*modal);
}

void App::Open()
{
    m_dataFolder.ensure();
    m_builtIns.install(m_files);
    m_prefs.loadPrefs(m_dataFolder.preferencesFile());
}

Window1 &App::window1()
{
    if (!m_window1) {
        m_window1 = std::make_unique<Window1>(m_services, m_game, m_prefs, m_files, *m_menuBar1);
        connect(m_window1.get(), &Window1::closing, this, &App::shutDown);
        m_window1->Open();
        // The marks are the Game Window's opening too, but the menu tables are the application's.
        MenuMarks::markSound(*m_menuBar1, m_prefs.SoundIsOn);
        MenuMarks::markBatchSize(*m_menuBar1, m_prefs.PrintBatchSize);
    }
    return *m_window1;
}

void App::start()
{
    Open();
    window1().show();
    LastGame::offer(m_dataFolder.gameFile(), m_files, m_game, m_services.messages, m_window1.get());
    // Ended while the question was open (a signal, a logout): the ending has removed the game.
    if (!m_shuttingDown)
        m_keeper.start();
}

void App::shutDown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    // An orderly end leaves no game to offer, whatever closing the other windows does to it.
    m_keeper.end();
    m_prefs.CurrentGameSet = m_window1->setInPlay();
    // A preferences file that cannot be written is skipped; the program ends all the same.
    m_prefs.savePrefs(m_dataFolder.preferencesFile());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != m_window1.get() && window->isVisible())
            window->close();
    }
    Q_EMIT quitRequested();
}

void App::SoundSoundOn()
{
    MenuMarks::markSound(*m_menuBar1, true);
    m_prefs.SoundIsOn = true;
}

void App::SoundSoundOff()
{
    MenuMarks::markSound(*m_menuBar1, false);
    m_prefs.SoundIsOn = false;
}

void App::setPrintBatchSize(int sheets)
{
    MenuMarks::markBatchSize(*m_menuBar1, sheets);
    m_prefs.PrintBatchSize = sheets;
}

void App::MaintainGameSetsOpenGameSetsWindow()
{
    // The host works on sets now; no call may come by itself meanwhile.
    window1().stopCallingAutomatically();
    if (!m_maintenance) {
        Window1 &gameWindow = window1();
        m_maintenance = std::make_unique<MaintenanceWindows>(m_services, m_files, *m_menuBar1, gameWindow);
        // The set in play may have been edited there.
        connect(m_maintenance.get(), &MaintenanceWindows::gameSetsClosed, &gameWindow, &Window1::LoadNewGameSet);
    }
    m_maintenance->openGameSetsWindow();
}

void App::HelpShow()
{
    m_info->showHelp();
}

void App::HelpAbout()
{
    m_info->showAbout();
}

void App::CheckforUpdateCheckNow()
{
    m_selfTest.showInFront();
}

selfTest *App::existingSelfTest() const
{
    return m_selfTest.existing();
}

QWidget *App::windowInFront()
{
    // The window the command was chosen in; the Game Window when none of the program's is active.
    if (QWidget *front = m_router.frontmostWindow())
        return front->window();
    return m_window1.get();
}

void App::FilePrintHelp()
{
    m_info->printHelp(windowInFront());
}

void App::MarveloPrint()
{
    printCards(CardLayout::Orientation::Portrait);
}

void App::MarveloPrint1()
{
    printCards(CardLayout::Orientation::Landscape);
}

void App::printCards(CardLayout::Orientation orientation)
{
    window1();
    m_prefs.CurrentGameSet = m_game.setName();
    PrintRunOnGame run(m_game);
    // The menu offers up to a hundred sheets; a larger number can only come from an edited
    // preferences file and would hold the program in the print run for hours.
    const int sheets = std::min(m_prefs.PrintBatchSize, MenuBars::LargestBatchSize);
    CardBatch::print(orientation, m_services, run, sheets, windowInFront());
}
