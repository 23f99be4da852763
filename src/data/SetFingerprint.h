#pragma once

#include <QByteArray>
#include <QString>

class GameSetFiles;

// What a set's two files held when the game read them: a SHA-256 of both files' bytes, in
// lower-case hexadecimal. A game kept from an earlier run is offered back only when the files
// still hold exactly that, so that its pictures and names are the ones that were called.
namespace SetFingerprint {
// Larger than any composite the program writes or a camera's picture could make, by far.
inline constexpr qint64 MaxFileBytes = qint64(64) << 20;

// Empty when either file is missing, is not a regular file, cannot be read or is larger than
// MaxFileBytes: such a set cannot be recognised again.
QByteArray of(const GameSetFiles &files, const QString &setName);
}
