#include "game/Window1.h"

#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/Module1.h"
#include "data/prefModule.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "game/MenuMarks.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/Speech.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/MenuBar.h"
#include "widgets/PictureCanvas.h"
#include "widgets/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

const QString Window1::FallbackMessage =
    QStringLiteral("I did not find the necessary files.  The Default Adult Game Set will be used!");

namespace {
// Stored positions are applied as they are, wherever they put the window; only a value no
// screen could have is brought within reach, so that the window's geometry cannot overflow.
constexpr int PositionLimit = 1 << 24;

QPoint reachablePosition(QPoint stored)
{
    return {std::clamp(stored.x(), -PositionLimit, PositionLimit),
            std::clamp(stored.y(), -PositionLimit, PositionLimit)};
}

// A display field: nobody types into it, but the players must read it clearly.
QLineEdit *displayField(QWidget *parent, const QRect &geometry, const QString &accessibleName)
{
    QLineEdit *field = Controls::largeField(parent, geometry, accessibleName);
    field->setReadOnly(true);
    field->setEnabled(false);
    Controls::showBeginning(field);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    field->setPalette(palette);
    return field;
}
}

Window1::Window1(Services &services, Module1 &shared, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
                 QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_shared(shared)
    , m_prefs(prefs)
    , m_files(files)
    , m_menuBar1(menuBar1)
    , m_game(shared.OrderArray)
    , m_chooser([this] {
        auto *chooser = new GameSet(m_services, m_files, m_menuBar1);
        connect(chooser, &GameSet::chosen, this, &Window1::playSet);
        return chooser;
    })
    , m_audience([this] { return new AudienceView(m_display); })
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
    DefaultButton::make(NextCall);
    // No menu item: the menus are fixed item by item.
    auto *audience = new QShortcut(QKeySequence(Qt::Key_F11), this);
    audience->setContext(Qt::WindowShortcut);
    connect(audience, &QShortcut::activated, this, &Window1::toggleAudienceView);
}

Window1::~Window1() = default;

void Window1::buildControls(QWidget *content)
{
    Board{Rectangle1, Canvas1, ImageName}.build(content, {114, 226, 339}, QStringLiteral("board cell %1"));
    for (int i = 0; i < TileGrid::Count; ++i) {
        connect(Canvas1[i], &PictureCanvas::mouseDown, this, [this, i] { Canvas1_MouseDown(i); });
        connect(Canvas1[i], &PictureCanvas::mouseUp, this, [this, i] { Canvas1_MouseUp(i); });
    }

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
    Timer1->setSingleShot(true);
    Timer1->setInterval(2000);

    connect(NextCall, &QPushButton::clicked, this, &Window1::NextCall_Action);
    connect(Timer1, &QTimer::timeout, this, &Window1::Timer1_Action);
    connect(NewGame, &QPushButton::clicked, this, &Window1::NewGame_Action);
    connect(GetGameSet, &QPushButton::clicked, this, &Window1::GetGameSet_Action);
}

void Window1::Open()
{
    // The stored position is that of the window's content, title bar excluded, which is what
    // the Moved event records: the window comes back exactly where it was.
    const QPoint position = reachablePosition(QPoint(m_prefs.Window1Left, m_prefs.Window1Top));
    m_prefs.Window1Left = position.x();
    m_prefs.Window1Top = position.y();
    setGeometry(QRect(position, sizeHint()));
    MenuMarks::markSound(m_menuBar1, m_prefs.soundIsOn());
    MenuMarks::markBatchSize(m_menuBar1, m_prefs.PrintBatchSize);
    fallBackIfMissing();
    ThisGameSet->setText(m_prefs.CurrentGameSet);
    LoadNewGameSet();
    ScramblePlayArray();
}

void Window1::fallBackIfMissing()
{
    if (m_files.exists(m_prefs.CurrentGameSet))
        return;
    m_prefs.CurrentGameSet = BuiltInNames::Adult;
    m_services.speech.speak(FallbackMessage);
}

void Window1::LoadNewGameSet()
{
    // The set in play may have been deleted since it was chosen; playing from missing files
    // would show blank tiles without names, so take the built-in set as the opening does.
    if (!m_files.exists(m_prefs.CurrentGameSet)) {
        fallBackIfMissing();
        ThisGameSet->setText(m_prefs.CurrentGameSet);
    }
    m_shared.takeSet(m_files.read(m_prefs.CurrentGameSet));
    clearNameLabels();
    Info->hide();
}

void Window1::ScramblePlayArray()
{
    m_game.scramble();
    for (PictureCanvas *cell : Canvas1)
        cell->removePicture();
    m_display.clearCells();
    clearLarge();
}

void Window1::NextCall_Action()
{
    const std::optional<int> called = m_game.call();
    if (!called)
        return;
    showCallState();
    Timer1->start();
    const int k = m_game.playNumber();
    Info->show();
    const int tile = *called;
    Canvas1[k]->setPicture(TileGrid::thumbnail(m_shared.Matrix[tile]), m_shared.Matrix[tile]);
    ImageName[k]->setText(m_shared.MatrixNames[tile]);
    m_display.showCell(k, m_shared.Matrix[tile], m_shared.MatrixNames[tile]);
    showLarge(m_shared.Matrix[tile], m_shared.MatrixNames[tile]);
    if (m_prefs.soundIsOn())
        m_services.speech.speak(PictureName->text());
}

void Window1::Timer1_Action()
{
    m_game.restEnded();
    showCallState();
}

void Window1::NewGame_Action()
{
    const QString question = QStringLiteral("Do you really want to start a game with the ") + m_prefs.CurrentGameSet
                             + QStringLiteral(" set?");
    if (!m_services.messages.confirm(this, question))
        return;
    ScramblePlayArray();
    m_game.enableCall();
    showCallState();
    clearNameLabels();
    Info->hide();
}

void Window1::GetGameSet_Action()
{
    m_chooser.showInFront(this);
    clearLarge();
}

void Window1::Canvas1_MouseDown(int)
{
    // The canvas accepts the press so that the release comes back to it.
}

void Window1::Canvas1_MouseUp(int cell)
{
    const std::optional<int> tile = m_game.calledTile(cell);
    if (!tile)
        return;
    showLarge(m_shared.Matrix[*tile], m_shared.MatrixNames[*tile]);
}

GameSet *Window1::chooser() const
{
    return m_chooser.existing();
}

QString Window1::setInPlay() const
{
    return ThisGameSet->text();
}

void Window1::playSet(const QString &setName)
{
    m_prefs.CurrentGameSet = setName;
    ThisGameSet->setText(m_prefs.CurrentGameSet);
    LoadNewGameSet();
    ScramblePlayArray();
    m_game.enableCall();
    showCallState();
    DefaultButton::make(NextCall);
}

void Window1::restartGame()
{
    LoadNewGameSet();
    ScramblePlayArray();
    clearNameLabels();
    clearLarge();
}

void Window1::showCallState()
{
    NextCall->setEnabled(m_game.canCall());
}

void Window1::clearNameLabels()
{
    for (QLabel *label : ImageName)
        label->setText(QString());
    m_display.clearNames();
}

void Window1::showLarge(const QImage &picture, const QString &name)
{
    ThisPicture->setPicture(picture);
    PictureName->setText(name);
    m_display.showLarge(picture, name);
}

void Window1::clearLarge()
{
    ThisPicture->removePicture();
    PictureName->setText(QString());
    m_display.clearLarge();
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
    QScreen *room = host;
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate != host) {
            room = candidate;
            break;
        }
    }
    m_audience.get().showOn(room, room == host);
}

void Window1::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Where the platform cannot tell where the window is, the stored position stays as it was
    // loaded, to be written back unchanged for the next session on a desktop that can.
    if (!isVisible() || !windowPositionsAreKnown())
        return;
    m_prefs.Window1Top = geometry().top();
    m_prefs.Window1Left = geometry().left();
}

void Window1::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (AudienceView *view = m_audience.existing())
        view->close();
    Q_EMIT closing();
}
