#pragma once

#include "data/SetContents.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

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

    // The steps of a change of both files, in order, for tests that cut it short at each one.
    enum class SetChangeStep {
        PictureWritten,   // the new composite written in full beside the old one
        NamesWritten,     // the new names file too
        Committed,        // the change recorded: from here on it lands whatever happens
        PictureReplaced,
        NamesReplaced,
        Finished,   // the record removed
    };
    // Writes both files of a set as one change: after a crash or a kill at any moment, the set
    // on disk is the old one or the new one once recoverChanges() has run, never a mix. Both
    // new files are written beside the old ones first, then a record of the change, then they
    // replace the old files in turn. False, with the old files in place, when anything before
    // the record fails.
    bool writeSet(const QString &setName, const QImage &composite, const TileNames &names,
                  const std::function<void(SetChangeStep)> &afterStep = {}) const;
    // Completes the changes that a crash or a kill interrupted after they were recorded; run at
    // start-up before anything reads the sets. Returns how many it completed.
    int recoverChanges() const;
    // The hidden record of a change of the set under way.
    QString changeRecordPath(const QString &setName) const;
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
    // Reads a picture into memory and decodes it within the bounds of PictureDecoder, at most its
    // top-left 1600 by 600 pixels (all a composite's tiles need); a null image when it cannot be
    // read whole, changes while it is read, is beyond the allocation limit, or is refused as damaged.
    static QImage loadPicture(const QString &path);

private:
    QString m_folder;
};
