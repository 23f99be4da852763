#pragma once

#include "widgets/SingleWindow.h"

#include <QMainWindow>

class AudienceView;
class Board;
class BorderFrame;
class CallAnnouncer;
class GameModel;
class GameSet;
class GameSetFiles;
class MenuBar;
class PictureCanvas;
class prefModule;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
struct Services;

// The Game Window: the caller's board of 24 cells that fill in calling order, the large
// picture of the last call, its name, the set in play and the Call / New Game / Get Game Set
// buttons. Its handlers tell the game what happened; its controls show what the game says.
// It lives for the whole run; closing it ends the program.
class Window1 : public QMainWindow
{
    Q_OBJECT
public:
    Window1(Services &services, GameModel &game, prefModule &prefs, const GameSetFiles &files, MenuBar &menuBar1,
            QWidget *parent = nullptr);
    ~Window1() override;

    // Positions the window and starts the game on the set remembered from the last run (or
    // "Default Adult" when its files are missing) with a first call order.
    void Open();
    // The set in play read again: the names under the cells go, the game goes on.
    void LoadNewGameSet();
    // New call order, empty board, no call made yet.
    void ScramblePlayArray();

    void NextCall_Action();
    void Timer1_Action();
    void NewGame_Action();
    void GetGameSet_Action();
    void Canvas1_MouseDown(int cell);
    void Canvas1_MouseUp(int cell);
    // A called cell shown large again, as a click on it does.
    void reviewCell(int cell) { Canvas1_MouseUp(cell); }

    // The set shown as the one in play.
    QString setInPlay() const;
    // Makes the set the one in play and starts a game with it, "Call" enabled as the default button.
    void playSet(const QString &setName);

    // F11 and a double-click on the large picture: the audience view opens full screen, on a
    // screen other than this window's where there is one, or closes.
    void toggleAudienceView();
    // The audience view while it is open; null otherwise.
    AudienceView *audienceView() const;
    // The chooser while it is open; null otherwise.
    GameSet *chooser() const;

    const GameModel &game() const { return m_game; }
    // The board cell filled by the last call; -1 before the first call of a game.
    int PlayNumber() const;
    Board &board() const { return *m_board; }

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

Q_SIGNALS:
    // The Close event: the program's shut-down follows.
    void closing();

protected:
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(QWidget *content);
    // The views follow the game.
    void followGame();
    void showCall(int cell);
    void showLarge();

    Services &m_services;
    GameModel &m_game;
    prefModule &m_prefs;
    const GameSetFiles &m_files;
    MenuBar &m_menuBar1;
    Board *m_board = nullptr;
    CallAnnouncer *m_announcer = nullptr;
    SingleWindow<GameSet> m_chooser;
    SingleWindow<AudienceView> m_audience;
};
