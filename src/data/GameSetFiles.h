#pragma once

#include "data/SetContents.h"

#include <QImage>
#include <QString>
#include <QStringList>

// The "Game Sets" folder: every set is a composite picture "<name>.jpg" (1600 by 600,
// 8 by 3 tiles of 200 by 200) beside a names file "<name>.txt" holding one line of 24
// comma-separated names in tile order.
class GameSetFiles
{
public:
    enum class Listing {
        Complete,   // the Game Window's chooser: playable sets only
        UserSets,   // the set manager: everything but the two built-in sets
        All,        // the titles shown when a new set is started
    };

    explicit GameSetFiles(const QString &folder);

    const QString &folder() const { return m_folder; }
    bool folderExists() const;
    bool ensureFolder() const;
    // "<set>.jpg", or the set's picture with its ending in another letter case when only that exists.
    QString picturePath(const QString &setName) const;
    QString namesPath(const QString &setName) const;

    // Set names in the folder, sorted by name ignoring letter case, filtered for the listing.
    QStringList list(Listing listing) const;
    // The names file exists and the first 24 fields of its first line are all non-empty.
    bool isComplete(const QString &setName) const;
    // Both files are there (the picture is looked at first).
    bool exists(const QString &setName) const;

    // The composite, its 24 tiles and the 24 names. A picture that is missing or cannot be
    // decoded gives white tiles, a missing names file 24 empty names: reading never fails outright.
    GameSetContents read(const QString &setName) const;
    TileNames readNames(const QString &setName) const;

    bool writeComposite(const QString &setName, const QImage &composite) const;
    bool writeNames(const QString &setName, const TileNames &names) const;
    // Deletes both files, skipping one that is already gone; false if one could not be deleted.
    bool remove(const QString &setName) const;

    // Whether a set of that name can be listed, read, written and deleted here: a file name stem
    // that stays inside the folder, not hidden, without control characters. Sets copied in from
    // elsewhere may have any such name.
    static bool isOpenableName(const QString &setName);
    // Whether a new set may take the name: openable, and free of the characters that some
    // systems forbid in file names, so the set can be copied to any of them.
    static bool isSafeName(const QString &setName);
    static TileNames splitNames(const QString &line);
    static QString joinNames(const TileNames &names);
    // The first line of a text file, without its line end or a leading byte-order mark.
    static QString readFirstLine(const QString &path, bool *ok = nullptr);
    // Decodes a picture with Qt's allocation limit in force; a null image on any failure.
    static QImage loadPicture(const QString &path);

private:
    QString m_folder;
};
