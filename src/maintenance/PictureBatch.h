#pragma once

#include "data/SetContents.h"
#include "maintenance/ImportSources.h"
#include "maintenance/SetEditor.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// A batch of pictures for the set being edited, from a drop or a paste: what became of each file,
// which tiles the pictures take, and what the one confirmation box says about it.
namespace PictureBatch {

enum class Reason {
    NotPicture,
    Empty,
    Damaged,
    TooLarge,
    Unreadable,
    Missing,
    NotAFile,
    LinkLoop,
    Duplicate,
    TooDeep,
    TooManyFiles,
    NotLocal,
    NoEmptyTile,
};

struct Picture
{
    QImage tile;          // 200 by 200, as "Load Image" makes it of the same file
    QString nameSource;   // the file's name, or the text a pasted picture came with
    bool nameIsFileName = true;
    QString shownName;
};

struct LeftOut
{
    QString shownName;
    Reason reason;
};

// Everything the drop or paste stood for, in order: the pictures in the order they fill the
// tiles, and the files left out.
struct Outcome
{
    QList<Picture> pictures;
    QList<LeftOut> leftOut;
};

// One file or pasted picture, decoded off the user-interface thread.
struct Decoded
{
    QImage tile;
    Reason failure = Reason::Damaged;
    bool ok() const { return !tile.isNull(); }
};

// Larger files are refused unread: no picture that fits a tile needs more.
inline constexpr qint64 MaxFileBytes = 128 * 1024 * 1024;

// The file read into memory, never mapped (a file cut short while mapped kills the program), and
// decoded at reduced size as "Load Image" decodes it. Safe to call from several threads at once.
Decoded decodeFile(const QString &path);
Decoded decodeBytes(const QByteArray &bytes);
// What a file that was not decoded is, judged by its name alone: one with a picture format's
// ending would have been a picture.
Reason untriedReason(const QString &fileName);
Reason reasonFor(ImportSources::Reason reason);

struct Plan
{
    QList<SetEditor::Placement> placements;   // tile order, first empty tile first
    QList<LeftOut> leftOut;
};

// The pictures into the empty tiles of the set, from tile 0 upward, each named after its file as
// PictureNaming makes names; one with nothing left of its file's name gets "Image" and its tile's
// number. Pictures beyond the empty tiles are left out.
Plan plan(const Outcome &outcome, const TileNames &names, int nameLimit);

// The confirmation box: how many pictures go into which tiles, and each file left out and why.
QString confirmation(const QString &title, const Plan &plan);
// The box when no picture can be added at all.
QString nothingToAdd(const QString &title, const Plan &plan);
// "tiles 1 to 3, 5 and 9": tiles numbered as people count, row by row from the top left.
QString tileList(const QList<int> &tiles);
QString reasonText(Reason reason);

}
