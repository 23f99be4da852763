#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reading a file the user's data folder or a file dialog pointed at. A FIFO, a device or a
// socket under a file's name would make an ordinary open wait for a writer for ever, so only a
// regular file (after following links) is ever opened, and the open itself cannot block.
// Anything else counts as a file that is missing or cannot be read.
namespace RegularFile {

// Whether the path names a regular file once links are followed. Never opens it.
bool isRegular(const QString &path);

// Opens the file for reading when it is a regular file; false otherwise, with the file closed.
bool open(QFile &file, const QString &path);

// Up to maxBytes from the start of the file; ok tells whether it could be opened.
QByteArray read(const QString &path, qint64 maxBytes, bool *ok = nullptr);

// The whole file in memory, read and never mapped: a mapped file that its owner cuts short
// while it is read (on a shared folder, say) kills the reader with SIGBUS.
struct Whole
{
    enum class Status {
        Read,
        Unreadable,   // missing, not a regular file, or a read error
        TooLarge,     // more than the most the caller takes
        Changed,      // the file grew, shrank or was rewritten while it was read
    };
    QByteArray bytes;   // empty unless Read
    Status status = Status::Unreadable;
};
Whole readWhole(const QString &path, qint64 maxBytes);

}
