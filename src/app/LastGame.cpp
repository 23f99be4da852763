/*
 * Decides at launch whether to offer back a saved game, and asks about it. offer reads the file
 * through offerable, which keeps it only while its set exists with the same fingerprint, builds
 * the prompt with question, and restores into the game model only on the action answer.
 */
#include "app/LastGame.h"

#include "data/GameSetFiles.h"
#include "data/SetFingerprint.h"
#include "model/GameModel.h"
#include "platform/Messages.h"

#include <QCoreApplication>

namespace LastGame {

std::optional<SavedGame> offerable(const QString &path, const GameSetFiles &files)
{
    std::optional<SavedGame> saved = SavedGame::read(path);
    // A missing or unreadable file, a deleted set, or a set whose files changed since the save all
    // leave nothing to offer.
    if (!saved || !files.exists(saved->setName) || SetFingerprint::of(files, saved->setName) != saved->fingerprint)
        return std::nullopt;
    return saved;
}

Question question(const SavedGame &saved)
{
    Question question;
    question.title = QCoreApplication::applicationName();
    question.message = QStringLiteral("The last game with the ") + saved.setName
                       + QStringLiteral(" set ended unexpectedly after ") + QString::number(saved.calls)
                       + QStringLiteral(" calls. Resume it?");
    question.actionCaption = QStringLiteral("Resume");
    question.cancelCaption = QStringLiteral("New Game");
    return question;
}

bool offer(const QString &path, const GameSetFiles &files, GameModel &game, Messages &messages, QWidget *gameWindow)
{
    const std::optional<SavedGame> saved = offerable(path, files);
    if (!saved || messages.ask(gameWindow, question(*saved)) != QuestionAnswer::Action)
        return false;
    // The files were checked before the question; restore checks them again, as they were read.
    return game.restore(*saved);
}

}
