#pragma once

#include "data/SetContents.h"
#include "model/CallingGame.h"

#include <QObject>

#include <optional>

class GameSetFiles;
class QRandomGenerator;

// The game in play: the set (its name, 24 tiles and 24 names), the call order and the calls
// made, what each board cell shows and what is shown large. Its operations are the game's
// events; every view (the Game Window's board and frames, the audience view, speech) follows
// its signals and nothing else. Whatever another window edits or prints, this set changes only
// when the game reads its set again.
class GameModel : public QObject
{
    Q_OBJECT
public:
    // A board cell: the tile called into it, its picture as it was when called, and the name
    // under it, emptied when the set is read again while the cell keeps its picture.
    struct Cell
    {
        int tile = -1;   // -1: blank
        QImage picture;
        QString name;
    };
    // What the large frame shows: a call, a review of a called cell, or nothing.
    struct Shown
    {
        int cell = -1;   // -1: nothing
        bool review = false;
        QImage picture;
        QString name;
    };
    using Cells = std::array<Cell, TileGrid::Count>;

    // Orders are drawn from the random source, which outlives the game.
    GameModel(const GameSetFiles &files, QRandomGenerator &random, QObject *parent = nullptr);

    const QString &setName() const { return m_setName; }
    const TilePictures &tiles() const { return m_set.tiles; }
    const TileNames &names() const { return m_set.names; }
    const CallOrder &order() const { return m_calling.order(); }
    // The cell filled by the last call; -1 before the first call of an order.
    int playNumber() const { return m_calling.playNumber(); }
    bool canCall() const { return m_calling.canCall(); }
    CallingGame::State state() const { return m_calling.state(); }
    const Cells &cells() const { return m_cells; }
    const Shown &shown() const { return m_shown; }

    // The set remembered from the last run becomes the set in play, or "Default Adult" when its
    // files are missing; a first order on an empty board, "Call" enabled.
    void open(const QString &setName);
    // A set chosen to play: read, a new order on an empty board, "Call" enabled.
    void playSet(const QString &setName);
    // The set in play read again (its files may have been edited): the called cells keep their
    // pictures, the names under them go, and the calls to come use what was read.
    void reloadSet();
    // New Game: a new order on an empty board, "Call" enabled.
    void newGame();
    // A new order on an empty board; whether "Call" can be pressed stays as it is.
    void newCallOrder();
    // A card print run's restart: the set read again and a new order on an empty board.
    void restartForPrintRun();

    // The next tile of the order into the next cell and large; nothing when "Call" cannot be
    // pressed now. A rest follows, ended by restEnded().
    std::optional<int> call();
    void restEnded();
    // A called cell's tile shown large again; a blank cell changes nothing.
    void review(int cell);
    // The large frame emptied; the game goes on.
    void clearShown();

Q_SIGNALS:
    void setChanged(const QString &setName);
    // The set asked for had lost a file, so "Default Adult" is played instead.
    void missingSetReplaced(const QString &missing);
    void called(int cell, int tile, const QString &name);
    void reviewed(int cell, int tile, const QString &name);
    void shownChanged();
    // Every cell blank, without picture or name.
    void boardCleared();
    // The names under the cells emptied; their pictures stay.
    void namesCleared();
    void callStateChanged(bool canCall);
    // After every operation that changed anything, once the specific signals are out.
    void changed();

private:
    // The set's name, "Default Adult" in place of a set whose files are missing.
    void takeSetName(const QString &setName);
    void readSet();
    void scramble();
    void clearNames();
    void enableCall();

    const GameSetFiles &m_files;
    QRandomGenerator &m_random;
    QString m_setName;
    GameSetContents m_set;
    CallingGame m_calling;
    Cells m_cells;
    Shown m_shown;
};
