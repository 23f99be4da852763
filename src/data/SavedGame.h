#pragma once

#include "data/SetContents.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The game in play as kept in its own small file beside "marvelo.txt", so that a launch after a
// crash, a kill or a power cut can offer it back. Only the program reads the file, and only a
// game that can be put back exactly is ever kept:
//
//   #MarveloGame 1
//   #Set Zoo
//   #Fingerprint <64 hexadecimal digits: SetFingerprint of the set's files>
//   #Order 5,17,0,...        the call order, a permutation of 0 to 23
//   #Calls 7                 cells called, 1 to 23
//   #Shown 6                 the called cell shown large, -1 for none
//   #Review False            whether it is shown by a click on its cell rather than by its call
//   #Named 0                 the cells before this one lost their names when the set was read again
//
// Exactly these eight lines in this order, each ending in a line end. A file that says anything
// else (another version among them) is no game to offer.
struct SavedGame
{
    static constexpr int Version = 1;
    // Far more than eight lines with the longest set name a file system allows.
    static constexpr qint64 MaxFileBytes = 4096;

    QString setName;
    QByteArray fingerprint;
    CallOrder order{};
    int calls = 0;
    int shownCell = -1;
    bool review = false;
    int namedFrom = 0;

    bool operator==(const SavedGame &) const = default;

    // Whether the fields describe a game with 1 to 23 calls that can be put back as it stood.
    bool isValid() const;

    QStringList lines() const;
    // The game the bytes describe, or nothing when they are not exactly a valid game's lines.
    static std::optional<SavedGame> parse(const QByteArray &bytes);
    // The game the file holds; nothing when there is no file, when it is not a regular file of its
    // own (a link, a FIFO, a folder), when it is larger than MaxFileBytes, or when parse refuses it.
    static std::optional<SavedGame> read(const QString &path);
};
