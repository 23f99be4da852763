#pragma once

#include "data/SavedGame.h"

#include <optional>

class GameModel;
class GameSetFiles;
class Messages;
class QWidget;
struct Question;

// The game an unclean end (a crash, a kill, a power cut) left in its file, offered back once at
// the next launch. Orderly ends remove the file, so only an unclean end leaves one to offer.
namespace LastGame {

// The game kept in the file when it can be offered: 1 to 23 calls, its set's files still there
// and holding exactly what the game was played with. Nothing otherwise.
std::optional<SavedGame> offerable(const QString &path, const GameSetFiles &files);

// "The last game with the <set> set ended unexpectedly after <N> calls. Resume it?", with
// "Resume" (the default) and "New Game".
Question question(const SavedGame &saved);

// Asks over the Game Window whether to resume the game the file holds, if there is one to offer,
// and puts it back when the answer is "Resume". "New Game", Escape and closing the box leave the
// fresh game the Game Window opened with. True when the game was put back.
bool offer(const QString &path, const GameSetFiles &files, GameModel &game, Messages &messages, QWidget *gameWindow);

}
