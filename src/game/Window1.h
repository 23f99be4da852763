#pragma once

#include "game/CallingGame.h"
#include "game/GameDisplay.h"
#include "widgets/SingleWindow.h"

#include <QMainWindow>

#include <array>

class AudienceView;
class BorderFrame;
class GameSet;
class GameSetFiles;
class MenuBar;
class Module1;
class PictureCanvas;
class prefModule;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct Services;

// The Game Window: the caller's board of 24 cells that fill in calling order, the large
// picture of the last call, its name, the set in play and the Call / New Game / Get Game Set
// buttons. It lives for the whole run; closing it ends the program.
class Window1 : public QMainWindow
{
    Q_OBJECT
public:
    static const QString FallbackMessage;

    Window1(Services &services, Module1 &shared, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
            QWidget *parent = nullptr);
    ~Window1() override;

    // Positions the window, sets the menu marks, makes sure the current set can be read
    // (falling back to "Default Adult"), loads it and draws a first call order.
    void Open();
    // Reads the set named by CurrentGameSet into the shared state and clears the name labels.
    void LoadNewGameSet();
    // New call order, empty board, no call made yet.
    void ScramblePlayArray();

    void NextCall_Action();
    void Timer1_Action();
    void NewGame_Action();
    void GetGameSet_Action();
    void Canvas1_MouseDown(int cell);
    void Canvas1_MouseUp(int cell);

    // The set shown as the one in play.
    QString setInPlay() const;
    // Makes the set the one in play and starts a game with it: its name shown, the set read,
    // a new order on an empty board and "Call" enabled as the default button.
    void playSet(const QString &setName);
    // A print run's restart: the set read again, a new order, no names under the cells and an
    // empty large frame; "Call" stays as it is.
    void restartGame();

    // F11 and a double-click on the large picture: the audience view opens full screen, on a
    // screen other than this window's where there is one, or closes.
    void toggleAudienceView();
    // What this window shows of the game, which the audience view shows too.
    const GameDisplay &display() const { return m_display; }
    // The audience view while it is open; null otherwise.
    AudienceView *audienceView() const;

    // The board cell filled by the last call; -1 before the first call of a game.
    int PlayNumber() const { return m_game.playNumber(); }
    const CallingGame &game() const { return m_game; }

    // Board cells and their labels, indexed by cell (the k-th call goes to cell k).
    std::array<BorderFrame *, TileGrid::Count> Rectangle1{};
    std::array<PictureCanvas *, TileGrid::Count> Canvas1{};
    std::array<QLabel *, TileGrid::Count> ImageName{};
    BorderFrame *Rectangle2 = nullptr;
    PictureCanvas *ThisPicture = nullptr;
    QLabel *Info = nullptr;
    QPushButton *NextCall = nullptr;
    QLabel *StaticText1 = nullptr;
    QLineEdit *PictureName = nullptr;
    QLabel *StaticText2 = nullptr;
    QLineEdit *ThisGameSet = nullptr;
    QPushButton *GetGameSet = nullptr;
    QPushButton *NewGame = nullptr;
    QTimer *Timer1 = nullptr;

    // The chooser while it is open; null otherwise.
    GameSet *chooser() const;

Q_SIGNALS:
    // The Close event: the program's shut-down follows.
    void closing();

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(QWidget *content);
    // Replaces a current set whose files are missing by "Default Adult", saying so aloud.
    void fallBackIfMissing();
    void clearNameLabels();
    // The large frame and the name under it, in this window and in what the audience sees.
    void showLarge(const QImage &picture, const QString &name);
    void clearLarge();
    // "Call" shows whether the game lets it be pressed.
    void showCallState();

    Services &m_services;
    Module1 &m_shared;
    prefModule &m_prefs;
    const GameSetFiles &m_files;
    MenuBar &m_menuBar1;
    CallingGame m_game;
    GameDisplay m_display;
    SingleWindow<GameSet> m_chooser;
    SingleWindow<AudienceView> m_audience;
};
