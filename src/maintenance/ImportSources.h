#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// The files that a drop or a paste of files and folders stands for, in the order their pictures
// fill the tiles: at every level the files in name order, then the folders in name order, each
// folder's files before its subfolders. Nothing is opened here; folders are listed and entries
// looked at (after following links), so a FIFO, a device or a socket never makes a read wait.
namespace ImportSources {

enum class Reason {
    NotAFile,       // a FIFO, a device, a socket
    Missing,        // gone, or a link that leads nowhere
    Unreadable,     // a folder that cannot be listed
    LinkLoop,       // a link to a folder that was read already (a loop, or the same folder twice)
    Duplicate,      // the same file as one listed before it
    TooDeep,        // folders nested deeper than the limit
    TooManyFiles,   // the rest of a folder, once the limit of entries was reached
};

struct File
{
    QString path;
    QString shownName;   // relative to the folder the item was dropped from: "Farm/cow.jpg"
    QString fileName;
};

struct Skipped
{
    QString shownName;
    Reason reason;
};

struct Collected
{
    QList<File> files;
    QList<Skipped> skipped;
};

struct Limits
{
    // Entries looked at in all; enough for a folder of 10,000 photos, and a drop of a whole
    // home folder still ends within a few seconds.
    int maxEntries = 20000;
    int maxDepth = 32;
};

// paths are what was dropped or pasted, in any order. cancelled is checked between entries.
Collected collect(const QStringList &paths, const Limits &limits = {}, const std::atomic_bool *cancelled = nullptr);

// Whether a comes before b in name order: numbers by their value ("2" before "10"), letter
// case ignored, by the user's language (English where the system sets none).
bool nameLess(const QString &a, const QString &b);

}
