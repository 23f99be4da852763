/*
 * Builds the Game Window from fixed-position controls and wires them both ways: buttons, the
 * board, shortcuts and the pace menu call Window1's handlers, which forward to GameModel, and
 * followGame connects the game's signals back to the board, large picture, name and set fields. A
 * call runs NextCall_Action; the game's called signal then reaches showCall and after it
 * CallAnnouncer, and Timer1 reports the end of a two-second rest. The chooser and the audience
 * view are built by the lambdas held in their SingleWindow members, and an AutoCaller can make
 * calls by itself at a chosen pace.
 */
#include "game/Window1.h"

#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "game/AudienceView.h"
#include "game/CallAnnouncer.h"
#include "game/GameSet.h"
#include "model/AutoCaller.h"
#include "model/GameModel.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/MenuBar.h"
#include "widgets/PictureCanvas.h"
#include "widgets/WindowPlacement.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {
// Stored positions are applied as they are, wherever they put the window; only a value no
// screen could have is brought within reach, so that the window's geometry cannot overflow.
constexpr int PositionLimit = 1 << 24;

QPoint reachablePosition(QPoint stored)
{
    // Example: a stored x of 1<<25 becomes 16777216, while -500 is kept as it is.
    return {std::clamp(stored.x(), -PositionLimit, PositionLimit),
            std::clamp(stored.y(), -PositionLimit, PositionLimit)};
}

// A display field: nobody types into it, but the players must read it clearly.
QLineEdit *displayField(QWidget *parent, const QRect &geometry, const QString &accessibleName)
{
    QLineEdit *field = Controls::largeField(parent, geometry, accessibleName);
    field->setReadOnly(true);
    // Disabled keeps it out of focus and input; the disabled-state palette colours keep its text
    // black on white instead of greyed.
    field->setEnabled(false);
    Controls::showBeginning(field);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    field->setPalette(palette);
    return field;
}
}

Window1::Window1(Services &services, GameModel &game, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
                 QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_game(game)
    , m_prefs(prefs)
    , m_files(files)
    , m_menuBar1(menuBar1)
    , m_chooser([this] {
        auto *chooser = new GameSet(m_services, m_files, m_menuBar1);
        connect(chooser, &GameSet::chosen, this, &Window1::playSet);
        return chooser;
    })
    , m_audience([this] {
        auto *view = new AudienceView(m_game, m_autoCaller);
        connect(view, &AudienceView::callRequested, this, &Window1::NextCall_Action);
        connect(view, &AudienceView::spacePressed, this, &Window1::spacePressed);
        connect(view, &AudienceView::menuRequested, this,
                [this](const QPoint &position) { m_paceMenu->popup(position); });
        return view;
    })
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Game Window"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setFixedSize(800, 600);
    m_menuBar1.attachTo(this, content);
    buildControls(content);
    DefaultButton::enableReturnKey(this);
    // Call is the default button, so Return makes a call.
    DefaultButton::make(NextCall);
    // No menu item: the menus are fixed item by item.
    auto *audience = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // WindowShortcut: F11 works whichever control in this window has the focus.
    audience->setContext(Qt::WindowShortcut);
    connect(audience, &QShortcut::activated, this, &Window1::toggleAudienceView);
    followGame();
    // Speech hears the game after the window has shown the call.
    m_announcer = new CallAnnouncer(m_game, m_services.speech, m_services.voicePlayer, m_files.folder(), m_prefs, this);
    // Made after the announcer, since its busy test asks m_announcer whether a name is still being
    // said.
    m_autoCaller = new AutoCaller(
        m_game, [this] { return m_announcer->isBusy(); }, this);
    connect(m_autoCaller, &AutoCaller::callDue, this, &Window1::NextCall_Action);
    // Last, because the pace menu connects to m_autoCaller.
    buildPaceMenu();
}

Window1::~Window1() = default;

void Window1::buildControls(QWidget *content)
{
    // The board reports presses and releases by cell index; only the release acts.
    m_board = new Board(content, {114, 226, 339}, QStringLiteral("board cell %1"));
    connect(m_board, &Board::cellPressed, this, &Window1::Canvas1_MouseDown);
    connect(m_board, &Board::cellReleased, this, &Window1::Canvas1_MouseUp);

    Rectangle2 = new BorderFrame(content);
    Rectangle2->setGeometry(20, 378, 202, 202);
    ThisPicture = new PictureCanvas(content);
    ThisPicture->setGeometry(21, 379, 200, 200);
    Rectangle2->holdCanvas(ThisPicture);
    ThisPicture->setAccessibleName(QStringLiteral("Last called picture"));
    connect(ThisPicture, &PictureCanvas::doubleClicked, this, &Window1::toggleAudienceView);

    Info = Controls::label(content, QStringLiteral("click on an image to review it"), QRect(325, 358, 240, 20),
                           Controls::bold(content->font()), Qt::AlignCenter);
    Controls::setTextColour(Info, QColor(0xff, 0x00, 0x00));
    Info->hide();

    NextCall = Controls::button(content, QStringLiteral("Call"), QRect(325, 420, 130, 20));
    StaticText1 = Controls::heading(content, QStringLiteral("Last Called"), QRect(296, 454, 188, 28));
    PictureName = displayField(content, QRect(296, 484, 188, 28), QStringLiteral("Last Called"));
    StaticText2 = Controls::heading(content, QStringLiteral("Game Set"), QRect(296, 522, 188, 28));
    ThisGameSet = displayField(content, QRect(296, 551, 188, 28), QStringLiteral("Game Set"));
    GetGameSet = Controls::button(content, QStringLiteral("Get Game Set"), QRect(650, 420, 130, 20));
    NewGame = Controls::button(content, QStringLiteral("New Game"), QRect(650, 484, 130, 20));

    Timer1 = new QTimer(this);
    // Single-shot: each accepted call restarts it, and after 2000 ms Timer1_Action tells the game
    // the rest is over.
    Timer1->setSingleShot(true);
    Timer1->setInterval(2000);

    connect(NextCall, &QPushButton::clicked, this, &Window1::NextCall_Action);
    connect(Timer1, &QTimer::timeout, this, &Window1::Timer1_Action);
    connect(NewGame, &QPushButton::clicked, this, &Window1::NewGame_Action);
    connect(GetGameSet, &QPushButton::clicked, this, &Window1::GetGameSet_Action);
}

void Window1::followGame()
{
    // The set name is stored in the preferences as it comes into play, so Open and the New Game
    // question use it.
    connect(&m_game, &GameModel::setChanged, this, [this](const QString &setName) {
        m_prefs.CurrentGameSet = setName;
        ThisGameSet->setText(setName);
    });
    connect(&m_game, &GameModel::called, this, &Window1::showCall);
    connect(&m_game, &GameModel::boardCleared, m_board, &Board::clear);
    connect(&m_game, &GameModel::namesCleared, this, [this] {
        m_board->clearNames();
        Info->hide();
    });
    connect(&m_game, &GameModel::shownChanged, this, &Window1::showLarge);
    connect(&m_game, &GameModel::restored, this, &Window1::showBoard);
    // Call's enabled state follows the game directly through its callStateChanged flag.
    connect(&m_game, &GameModel::callStateChanged, NextCall, &QPushButton::setEnabled);
}

void Window1::showCall(int cell)
{
    // Reads the cell from the game after it has recorded the call, then shows the review hint.
    const GameModel::Cell &called = m_game.cells()[cell];
    m_board->showCell(cell, called.picture, called.name);
    Info->show();
}

void Window1::showBoard()
{
    const GameModel::Cells &cells = m_game.cells();
    for (int k = 0; k < TileGrid::Count; ++k) {
        // A cell whose tile is negative was not called, and is cleared.
        if (cells[k].tile < 0)
            m_board->clearCell(k);
        else
            m_board->showCell(k, cells[k].picture, cells[k].name);
    }
    // The hint shows from a call until the names under the cells are cleared.
    Info->setVisible(m_game.playNumber() >= m_game.namedFrom());
}

void Window1::showLarge()
{
    const GameModel::Shown &shown = m_game.shown();
    // A null picture removes the frame's picture; the name field is set either way, empty or not.
    if (shown.picture.isNull())
        ThisPicture->removePicture();
    else
        ThisPicture->setPicture(shown.picture);
    PictureName->setText(shown.name);
}

void Window1::buildPaceMenu()
{
    m_paceMenu = new QMenu(this);
    // In a QActionGroup, exclusive by default, checking one pace unchecks the others.
    auto *paces = new QActionGroup(m_paceMenu);
    for (const int seconds : AutoCaller::Paces) {
        QAction *action = m_paceMenu->addAction(QStringLiteral("Call Every %1 Seconds").arg(seconds));
        action->setCheckable(true);
        // The data holds the seconds, which aboutToShow compares with the caller's current pace to
        // place the mark.
        action->setData(seconds);
        paces->addAction(action);
        connect(action, &QAction::triggered, this, [this, seconds] { m_autoCaller->start(seconds); });
    }
    m_paceMenu->addSeparator();
    QAction *stop = m_paceMenu->addAction(QStringLiteral("Stop Calling Automatically"));
    connect(stop, &QAction::triggered, m_autoCaller, &AutoCaller::stop);
    // The marks and the stop item say what runs now, however it started or ended.
    connect(m_paceMenu, &QMenu::aboutToShow, this, [this, paces, stop] {
        for (QAction *action : paces->actions())
            action->setChecked(action->data().toInt() == m_autoCaller->seconds());
        stop->setEnabled(m_autoCaller->isRunning());
    });

    // The pace menu opens by right-clicking Call; the click point is mapped from the button to the
    // screen.
    NextCall->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(NextCall, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { m_paceMenu->popup(NextCall->mapToGlobal(position)); });

    // Space belongs to the focused button, as ever, unless calls come by themselves: then it pauses.
    m_pauseKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
    m_pauseKey->setContext(Qt::WindowShortcut);
    m_pauseKey->setEnabled(false);
    connect(m_pauseKey, &QShortcut::activated, this, &Window1::spacePressed);
    connect(m_autoCaller, &AutoCaller::changed, this, [this] { m_pauseKey->setEnabled(m_autoCaller->isRunning()); });
}

void Window1::spacePressed()
{
    // Also reached from the audience view, so Space there behaves as it does in this window.
    if (m_autoCaller->isRunning())
        m_autoCaller->togglePause();
    else
        NextCall_Action();
}

void Window1::stopCallingAutomatically()
{
    m_autoCaller->stop();
}

void Window1::Open()
{
    // The stored position is that of the window's content, title bar excluded, which is what
    // the Moved event records: the window comes back exactly where it was.
    const QPoint position = reachablePosition(QPoint(m_prefs.Window1Left, m_prefs.Window1Top));
    m_prefs.Window1Left = position.x();
    m_prefs.Window1Top = position.y();
    // Size from sizeHint, position from the preferences, then the game opens its remembered set.
    setGeometry(QRect(position, sizeHint()));
    m_game.open(m_prefs.CurrentGameSet);
}

void Window1::LoadNewGameSet()
{
    // The game rereads the set in play; its signals update the views.
    m_game.reloadSet();
}

void Window1::ScramblePlayArray()
{
    m_game.newCallOrder();
}

void Window1::NextCall_Action()
{
    // The rest timer starts only when the game accepts the call; a refused call leaves it idle.
    if (m_game.call())
        Timer1->start();
}

void Window1::Timer1_Action()
{
    m_game.restEnded();
}

void Window1::NewGame_Action()
{
    const QString question = QStringLiteral("Do you really want to start a game with the ") + m_prefs.CurrentGameSet
                             + QStringLiteral(" set?");
    // Nothing changes unless the host confirms; the question names the set from the preferences.
    if (m_services.messages.confirm(this, question))
        m_game.newGame();
}

void Window1::GetGameSet_Action()
{
    m_chooser.showInFront(this);
    // The large frame is emptied as the chooser opens.
    m_game.clearShown();
}

void Window1::Canvas1_MouseDown(int)
{
    // The canvas accepts the press so that the release comes back to it.
}

void Window1::Canvas1_MouseUp(int cell)
{
    // A release on a cell asks the game to show that cell large; the game decides what is shown.
    m_game.review(cell);
}

GameSet *Window1::chooser() const
{
    return m_chooser.existing();
}

int Window1::PlayNumber() const
{
    return m_game.playNumber();
}

QString Window1::setInPlay() const
{
    return m_game.setName();
}

void Window1::playSet(const QString &setName)
{
    // Call is made the default button again once the game is on the new set.
    m_game.playSet(setName);
    DefaultButton::make(NextCall);
}

AudienceView *Window1::audienceView() const
{
    return m_audience.existing();
}

void Window1::toggleAudienceView()
{
    if (AudienceView *view = m_audience.existing()) {
        view->close();
        return;
    }
    // The players look at another screen than the host where there is one: the projector.
    QScreen *host = screen();
    // Starting from the host screen, the first other screen in the system's list is taken; with
    // one screen the view covers the host's.
    QScreen *room = host;
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate != host) {
            room = candidate;
            break;
        }
    }
    // Focus is taken only on the host's own screen; on another screen the keyboard stays here.
    m_audience.get().showOn(room, room == host);
}

void Window1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Where the platform cannot tell where the window is, the stored position stays as it was
    // loaded, to be written back unchanged for the next session on a desktop that can.
    if (!isVisible() || !windowPositionsAreKnown())
        return;
    // geometry() excludes the frame, matching the content position Open applies through
    // setGeometry.
    m_prefs.Window1Top = geometry().top();
    m_prefs.Window1Left = geometry().left();
}

void Window1::closeEvent(QCloseEvent *event)
{
    // Always accepted: the audience view is closed first, then closing lets the program shut down.
    event->accept();
    if (AudienceView *view = m_audience.existing())
        view->close();
    Q_EMIT closing();
}
