#pragma once

#include <QImage>
#include <QString>

class GameSetFiles;
class Module1;

// The edits the Game Maintenance window makes to a stored set, without the window: each one
// writes the set's files first, both as one change where both change, and changes the shared
// tiles (MP, Matrix, MatrixNames) only once the files hold the change. Whatever fails, the tiles
// in memory and the files on disk describe the same set.
class SetEditor
{
public:
    enum class Result {
        Done,
        Full,          // adding: every tile already has a name
        WriteFailed,   // nothing changed in memory; the files are as they were, or hold what memory holds
    };

    struct Added
    {
        Result result = Result::Done;
        int tile = -1;   // the tile that took the picture
    };

    SetEditor(const GameSetFiles &files, Module1 &set);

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
    Module1 &m_set;
    QString m_settledTitle;
};
