/*
 * Turns what a drop or paste produced into a plan and the wording of its confirmation box.
 * decodeFile reads a file whole, within MaxFileBytes, and hands the bytes to decodeBytes, which
 * maps ImageImport's failures onto this namespace's Reason; reasonFor maps ImportSources' reasons
 * onto the same enum. plan gives decoded pictures the empty tiles in order and names them through
 * PictureNaming. confirmation and nothingToAdd then word the result, with the files left out
 * grouped by reason through leftOutLines.
 */
#include "maintenance/PictureBatch.h"

#include "data/RegularFile.h"
#include "maintenance/ImageImport.h"
#include "maintenance/PictureNaming.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>

namespace PictureBatch {

namespace {
// Names listed on one line of the box before the rest are only counted.
constexpr int NamesPerLine = 3;

// The fixed locale always writes group separators, so 12345 becomes "12,345".
QString counted(qsizetype number)
{
    // The program speaks English; its numbers are written the English way in any language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

QString pictures(qsizetype number)
{
    return number == 1 ? QStringLiteral("1 picture") : counted(number) + QStringLiteral(" pictures");
}

// "a, b and c"
QString joined(const QStringList &items)
{
    // No items give an empty string and one item gives itself; ["1 to 3", "5", "9"] gives "1 to 3,
    // 5 and 9".
    if (items.size() <= 1)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString leftOutLines(const QList<LeftOut> &leftOut)
{
    // One group a reason, in the order the reasons first come up.
    QList<Reason> order;
    // names is keyed by the enum's int value; order keeps the sequence in which reasons first
    // appear, because QHash iteration order is not defined.
    QHash<int, QStringList> names;
    for (const LeftOut &item : leftOut) {
        if (!names.contains(int(item.reason)))
            order.append(item.reason);
        names[int(item.reason)].append(item.shownName);
    }
    QStringList lines;
    for (const Reason reason : std::as_const(order)) {
        const QStringList &group = names[int(reason)];
        // Example: four missing files a, b, c, d give the single line "a, b, c and 1 more: no
        // longer there"; a group of three or fewer gets one line per file.
        if (group.size() <= NamesPerLine) {
            for (const QString &name : group)
                lines.append(name + QStringLiteral(": ") + reasonText(reason));
        } else {
            lines.append(group.mid(0, NamesPerLine).join(QStringLiteral(", ")) + QStringLiteral(" and ")
                         + counted(group.size() - NamesPerLine) + QStringLiteral(" more: ") + reasonText(reason));
        }
    }
    return lines.join(QLatin1Char('\n'));
}
}

Decoded decodeFile(const QString &path)
{
    QFile file;
    // A path that cannot be opened is sorted afterwards: if it still exists it is Unreadable,
    // otherwise Missing.
    if (!RegularFile::open(file, path))
        return {{}, QFileInfo::exists(path) ? Reason::Unreadable : Reason::Missing};
    // Checked before reading, so an oversized file is refused without its bytes being read.
    if (file.size() > MaxFileBytes)
        return {{}, Reason::TooLarge};
    // One byte more than allowed tells a file that grew while it was read.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return {{}, Reason::TooLarge};
    // An empty read with no error is left for decodeBytes to judge; only an empty read with an
    // error counts as Unreadable.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return {{}, Reason::Unreadable};
    return decodeBytes(bytes);
}

Decoded decodeBytes(const QByteArray &bytes)
{
    using Failure = ImageImport::Failure;
    const ImageImport::Result result = ImageImport::decodeAnyFormat(bytes);
    const Failure failure = result.failure;
    // NotJpeg and NotPicture both become NotPicture; a failure not listed here falls through to
    // Damaged.
    if (failure == Failure::None)
        return {result.picture};
    if (failure == Failure::Empty)
        return {{}, Reason::Empty};
    if (failure == Failure::NotJpeg || failure == Failure::NotPicture)
        return {{}, Reason::NotPicture};
    if (failure == Failure::TooLarge)
        return {{}, Reason::TooLarge};
    if (failure == Failure::Unreadable)
        return {{}, Reason::Unreadable};
    // Incomplete, undecodable, or any other way a picture turns out to be unusable.
    return {{}, Reason::Damaged};
}

Reason untriedReason(const QString &fileName)
{
    // Example: "cow.JPG" gives "jpg", and if the image reader lists that format the file counts as
    // a picture that found no empty tile. A name with no suffix is always NotPicture.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toUtf8();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix) ? Reason::NoEmptyTile
                                                                                       : Reason::NotPicture;
}

Reason reasonFor(ImportSources::Reason reason)
{
    switch (reason) {
    case ImportSources::Reason::NotAFile:
        return Reason::NotAFile;
    case ImportSources::Reason::Missing:
        return Reason::Missing;
    case ImportSources::Reason::Unreadable:
        return Reason::Unreadable;
    case ImportSources::Reason::LinkLoop:
        return Reason::LinkLoop;
    case ImportSources::Reason::Duplicate:
        return Reason::Duplicate;
    case ImportSources::Reason::TooDeep:
        return Reason::TooDeep;
    // The break leads to the return after the switch, which also covers any value outside the
    // listed cases.
    case ImportSources::Reason::TooManyFiles:
        break;
    }
    return Reason::TooManyFiles;
}

Plan plan(const Outcome &outcome, const TileNames &names, int nameLimit)
{
    Plan result;
    QList<int> empty;
    // empty holds, in ascending order, the indexes of the tiles whose name is empty; only those
    // tiles can take a picture.
    for (int i = 0; i < TileGrid::Count; ++i) {
        if (names[i].isEmpty())
            empty.append(i);
    }
    // Files already left out come first, and pictures that find no tile are added after them.
    result.leftOut = outcome.leftOut;
    for (qsizetype k = 0; k < outcome.pictures.size(); ++k) {
        const Picture &picture = outcome.pictures[k];
        // Example: with empty tiles 2, 5 and 7, pictures 0, 1 and 2 take them in that order, and a
        // fourth picture is left out as NoEmptyTile.
        if (k >= empty.size()) {
            result.leftOut.append({picture.shownName, Reason::NoEmptyTile});
            continue;
        }
        const int tile = empty[k];
        const QString name = picture.nameIsFileName ? PictureNaming::fromFileName(picture.nameSource, nameLimit)
                                                    : PictureNaming::fromText(picture.nameSource, nameLimit);
        // A name that PictureNaming leaves empty becomes fallback(tile); for example, tile 4 gets
        // "Image 5".
        result.placements.append({tile, picture.tile, name.isEmpty() ? PictureNaming::fallback(tile) : name});
    }
    return result;
}

QString tileList(const QList<int> &tiles)
{
    QStringList parts;
    // Runs of consecutive indexes collapse into one part, but a run of exactly two is listed as
    // two numbers: [3, 4] gives "tiles 4 and 5", and [3, 4, 5] gives "tiles 4 to 6".
    for (qsizetype k = 0; k < tiles.size();) {
        qsizetype end = k;
        while (end + 1 < tiles.size() && tiles[end + 1] == tiles[end] + 1)
            ++end;
        const QString first = QString::number(tiles[k] + 1);
        if (end == k)
            parts.append(first);
        else if (end == k + 1)
            parts << first << QString::number(tiles[end] + 1);
        else
            parts.append(first + QStringLiteral(" to ") + QString::number(tiles[end] + 1));
        k = end + 1;
    }
    // The singular "tile" is used only when the list holds exactly one index.
    return (tiles.size() == 1 ? QStringLiteral("tile ") : QStringLiteral("tiles ")) + joined(parts);
}

QString confirmation(const QString &title, const Plan &plan)
{
    QList<int> tiles;
    for (const SetEditor::Placement &placement : plan.placements)
        tiles.append(placement.tile);
    const qsizetype count = plan.placements.size();
    QString text = QStringLiteral("Add ") + pictures(count) + QStringLiteral(" to the Game Set ") + title
                   + QStringLiteral("?\n\n");
    // Only a single picture has its name spelled out; with several, the text speaks of their files
    // instead.
    if (count == 1) {
        text += QStringLiteral("It goes into ") + tileList(tiles)
                + QStringLiteral(", counted row by row from the top left, named ") + plan.placements.first().name
                + QLatin1Char('.');
    } else {
        text += QStringLiteral("They go into ") + tileList(tiles)
                + QStringLiteral(", counted row by row from the top left, each named after its file.");
    }
    text += QStringLiteral("  A name can be changed afterwards by clicking its picture.");
    if (!plan.leftOut.isEmpty())
        text += QStringLiteral("\n\nLeft out:\n") + leftOutLines(plan.leftOut);
    return text;
}

QString nothingToAdd(const QString &title, const Plan &plan)
{
    QString text = QStringLiteral("No picture can be added to the Game Set ") + title + QLatin1Char('.');
    // When nothing was left out either, there is no list to show, so the text says no files were
    // found.
    if (plan.leftOut.isEmpty())
        return text + QStringLiteral("  There are no files in what was dropped or pasted.");
    return text + QStringLiteral("\n\nLeft out:\n") + leftOutLines(plan.leftOut);
}

QString reasonText(Reason reason)
{
    switch (reason) {
    case Reason::NotPicture:
        return QStringLiteral("not a picture");
    case Reason::Empty:
        return QStringLiteral("an empty file");
    case Reason::Damaged:
        return QStringLiteral("damaged or incomplete");
    case Reason::TooLarge:
        return QStringLiteral("too large to be loaded");
    case Reason::Unreadable:
        return QStringLiteral("could not be read");
    case Reason::Missing:
        return QStringLiteral("no longer there");
    case Reason::NotAFile:
        return QStringLiteral("not an ordinary file");
    case Reason::LinkLoop:
        return QStringLiteral("a link to a folder already read");
    case Reason::Duplicate:
        return QStringLiteral("the same file as one before it");
    case Reason::TooDeep:
        return QStringLiteral("folders nested too deep");
    case Reason::TooManyFiles:
        return QStringLiteral("too many files; the rest was not looked at");
    case Reason::NotLocal:
        return QStringLiteral("not a file on this computer");
    case Reason::NoEmptyTile:
        return QStringLiteral("more than the empty tiles");
    }
    // Reached only for a value outside the enum, which gets an empty text.
    return {};
}

}
