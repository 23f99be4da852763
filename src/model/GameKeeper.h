#pragma once

#include "data/GameFileWriter.h"
#include "data/SavedGame.h"

#include <QObject>

#include <optional>

class GameModel;

// Keeps the game in play in its file after every change to it (a call, a review, New Game, a
// set chosen or read again), so that a launch after a crash, a kill or a power cut can offer it
// back. Only a game that can be put back exactly is kept: 1 to 23 calls, every called cell and
// the large picture showing the set's pictures as last read. Anything else (no call yet, all 24
// called, cells that still show pictures of a set edited since) leaves no file. The write runs
// on a thread of its own, so a call appears on the screen as fast as without it.
class GameKeeper : public QObject
{
    Q_OBJECT
public:
    GameKeeper(const GameModel &game, const QString &path, QObject *parent = nullptr);

    // From now on every change is kept, and the game as it stands is kept at once.
    void start();
    // An orderly end: nothing is kept any more, and the file is gone when this returns.
    void end();
    // Waits until the game as it stands is on the disk.
    void flush() { m_writer.finish(); }

    const QString &path() const { return m_writer.path(); }
    // The game as it would be kept now; nothing when it cannot be put back exactly.
    static std::optional<SavedGame> snapshot(const GameModel &game);

private:
    void keep();

    enum class File {
        Unknown,
        Absent,
        Kept
    };

    const GameModel &m_game;
    GameFileWriter m_writer;
    File m_file = File::Unknown;
    SavedGame m_kept;
    bool m_started = false;
    bool m_ended = false;
};
