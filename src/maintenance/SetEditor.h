#pragma once

#include "data/SetContents.h"

#include <QImage>
#include <QList>

#include <QString>
#include <optional>

class GameSetFiles;

// The set the Game Maintenance window edits, and the edits it makes to it, without the window.
// The set is the editor's own: nothing the Game Window or a print run does reaches it. Each
// edit writes the set's files first, both as one change where both change, and changes the set
// in memory only once the files hold the change. Whatever fails, the tiles in memory and the
// files on disk describe the same set.
class SetEditor
{
public:
    enum class Result {
        Done,
        Full,          // adding: every tile already has a name
        WriteFailed,   // nothing changed in memory; the files are as they were, or hold what memory holds
    };

    // A picture and its name for one empty tile.
    struct Placement
    {
        int tile = -1;
        QImage picture;
        QString name;
    };

    struct Added
    {
        Result result = Result::Done;
        int tile = -1;   // the tile that took the picture
    };

    explicit SetEditor(const GameSetFiles &files);

    // The composite (exactly 1600 by 600 once a set is started or loaded), tiles and names.
    const GameSetContents &set() const { return m_set; }
    // Index of the first tile with an empty name, or -1 when every tile is named.
    int firstEmptyTile() const;
    bool anyTileFilled() const;

    // No set yet: no tile pictures, no names, a blank composite, and no title settled.
    void startNew();
    // Reads a stored set for editing under its own title: its composite made exactly 1600 by 600.
    void load(const QString &title);

    // The title under which the set in memory is written: a loaded set's own, or a typed one
    // once it has passed titleRefusal.
    const QString &settledTitle() const { return m_settledTitle; }
    void settle(const QString &title) { m_settledTitle = title; }
    // What to tell the user about a title the set cannot be written under; empty when it can.
    // A new title must be a safe file name and must not be another stored set's, letter case
    // ignored, the built-in sets' included even where their files are missing.
    QString titleRefusal(const QString &title) const;

    // The picture and its name into the first tile without a name; both files as one change.
    Added add(const QString &title, const QImage &picture, const QString &name);
    // Several pictures and their names into empty tiles at once: the composite, then the names
    // file, each written once. Refused whole (Full) when a tile is taken or named twice.
    Result addBatch(const QString &title, const QList<Placement> &placements);
    // The same in three steps, so that the files can be written off the user-interface thread:
    // the batch checked and composed, the files written (touching nothing of the editor), and
    // the set in memory changed once they hold it.
    struct Batch
    {
        QString title;
        QList<Placement> placements;
        QImage composite;   // with the pictures drawn in
        TileNames names;
    };
    std::optional<Batch> prepareBatch(const QString &title, const QList<Placement> &placements) const;
    static Result writeBatch(const GameSetFiles &files, const Batch &batch);
    void commitBatch(const Batch &batch);
    // A new name for a tile; only the names file is written (and the composite, when a set under
    // this title lost its picture file, so that no names file is ever left alone).
    Result rename(const QString &title, int tile, const QString &name);
    // The tile's picture blanked and its name emptied; both files as one change.
    Result remove(const QString &title, int tile);

    // A composite of exactly 1600 by 600 at 32 bits per pixel holding whatever was read.
    static QImage standardComposite(const QImage &read);
    // The composite with the picture drawn over one tile's square.
    static QImage withTile(const QImage &composite, int tile, const QImage &picture);

private:
    const GameSetFiles &m_files;
    GameSetContents m_set;
    QString m_settledTitle;
};
