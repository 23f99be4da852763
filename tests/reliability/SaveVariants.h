#pragma once

#include <QString>

#include <functional>

// The user's files as the program saves them, each in two versions that differ in every byte
// that matters, so that after a fault the file on disk can be told to be the one version, the
// other, or neither. Shared by the tests and the helper process they fault.
namespace SaveVariants {

enum class Kind {
    Composite,     // "Zoo.jpg" in the "Game Sets" folder
    Names,         // "Zoo.txt" in the "Game Sets" folder
    Preferences,   // "marvelo.txt" in the data folder
    Game,          // "game.txt" in the data folder, through the writer that keeps the game in play
    Set,           // "Zoo.jpg" and "Zoo.txt" as one change, as "Delete image" and "Add to Game Set" save
};

// The data folder "Marvelo" inside root, laid out as the program lays it out.
QString dataFolder(const QString &root);
QString gameSetsFolder(const QString &root);
// The file a save of this kind writes below root (for a set, its picture).
QString target(Kind kind, const QString &root);
// What a save of this kind left below root: the file's bytes; for a set, the picture's bytes
// followed by the names file's.
QByteArray content(Kind kind, const QString &root);

// Saves version 0 or 1 through the program's own writer; false when the writer reported failure.
// For a set, afterStep is called after each step of the change.
bool save(Kind kind, const QString &root, int version, const std::function<void(int step)> &afterStep = {});

QString name(Kind kind);
bool fromName(const QString &name, Kind *kind);

}
