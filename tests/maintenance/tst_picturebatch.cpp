/*
 * Tests the import of many pictures into the empty tiles of a Game Set.
 * ImportRequest::fromMimeData turns clipboard or drag data into local paths, remote addresses and
 * an inline picture. ImportSources::collect walks the dropped paths into an ordered file list plus
 * skip lines. PictureBatch::decodeBytes and decodeFile turn each file into an RGB32 tile or a
 * Reason. PictureBatch::plan places the pictures in empty tiles, named by PictureNaming, and
 * confirmation and nothingToAdd word the dialog text. The helpers build real folder trees in a
 * temporary directory and flatten the results into string lists, so a failed QCOMPARE shows a
 * readable difference.
 */
#include "JpegSamples.h"
#include "PictureSamples.h"
#include "TestMain.h"
#include "maintenance/ImageImport.h"
#include "maintenance/ImportRequest.h"
#include "maintenance/ImportSources.h"
#include "maintenance/PictureBatch.h"
#include "maintenance/PictureNaming.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

// Registering Reason as a metatype is what lets it be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(PictureBatch::Reason)

using PictureBatch::Reason;

namespace {
// This is the name length given to fromFileName and plan. For example, "Elephant and giraffe" is
// cut to its first 13 characters, "Elephant and ", and the trailing space is then trimmed.
constexpr int Limit = 13;

// The missing parent folders are made first, so an entry can name a nested path such as
// "Farm/Sub/c.jpg". The file is closed when the QFile goes out of scope.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The folder tree of a row: "name" a file, "name/" a folder, "name -> target" a link, "name|" a FIFO.
void build(const QString &root, const QStringList &entries)
{
    // " -> " is checked first, so a link entry is never taken for a folder or a FIFO. Plain files
    // get a single byte "x", which is enough because the rows using build compare only names and
    // skip lines.
    for (const QString &entry : entries) {
        if (entry.contains(QStringLiteral(" -> "))) {
            const QStringList parts = entry.split(QStringLiteral(" -> "));
            QDir().mkpath(QFileInfo(root + QLatin1Char('/') + parts[0]).absolutePath());
            // The target is stored as written, so relative targets such as ".." or "self" resolve
            // from the link's own folder.
            QVERIFY(QFile::link(parts[1], root + QLatin1Char('/') + parts[0]));
        } else if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + entry));
        } else if (entry.endsWith(QLatin1Char('|'))) {
            const QString path = root + QLatin1Char('/') + entry.chopped(1);
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The FIFO is made with the POSIX call. The failing file and folder tests then have to
            // show that nothing opens it and waits for a writer.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            write(root + QLatin1Char('/') + entry, "x");
        }
    }
}

// Returns the shown names in the order collect produced them, which is the order the tiles would
// be filled.
QStringList shown(const ImportSources::Collected &collected)
{
    QStringList names;
    for (const ImportSources::File &file : collected.files)
        names.append(file.shownName);
    return names;
}

// Each skip becomes "name:number", with the reason cast to int so the enum needs no printing
// support. skip builds the expected lines in the same form.
QStringList skipped(const ImportSources::Collected &collected)
{
    QStringList lines;
    for (const ImportSources::Skipped &item : collected.skipped)
        lines.append(item.shownName + QLatin1Char(':') + QString::number(int(item.reason)));
    return lines;
}

QString skip(const char *name, ImportSources::Reason reason)
{
    return QString::fromUtf8(name) + QLatin1Char(':') + QString::number(int(reason));
}

// Makes a 200×200 grey picture whose level identifies it in a plan: level 30 gives pixel colour
// (30,30,30). The file name is also used as the shown name.
PictureBatch::Picture picture(const QString &fileName, int level = 10)
{
    return {PictureSamples::grey(QSize(200, 200), level), fileName, true, fileName};
}
}

class TestPictureBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names are what a user would have typed for the file: never a comma, never more than the
    // field takes, never half a character.
    void namesComeFromFileNames_data()
    {
        // Worked cases: "Lion, Tiger,Bear" loses its commas to become the 14-character "Lion
        // TigerBear", then is cut to "Lion TigerBea". "Cafe" followed by a combining accent counts
        // as four typed characters. The limit counts UTF-16 units without splitting a pair: "Happy
        // party!" is 12 units plus a 2-unit emoji, making 14, so the emoji goes, while "Party time
        // " is 11 plus 2, making 13, so it stays. ".jpg" has no stem before the dot and is kept
        // whole.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("extension dropped") << "Lion.jpg"
                                           << "Lion";
        QTest::newRow("only the last extension") << "beach.2023.png"
                                                 << "beach.2023";
        QTest::newRow("underscores and dashes as spaces") << "IMG_0001-b.jpg"
                                                          << "IMG 0001 b";
        QTest::newRow("runs of spaces made one") << "big __ cat.jpg"
                                                 << "big cat";
        QTest::newRow("cut to 13, trailing space trimmed") << "Elephant_and_giraffe.jpg"
                                                           << "Elephant and";
        QTest::newRow("exactly 13") << "Hippopotamus1.gif"
                                    << "Hippopotamus1";
        QTest::newRow("commas never enter") << "Lion, Tiger,Bear.jpg"
                                            << "Lion TigerBea";
        QTest::newRow("control characters dropped") << QStringLiteral("Zeb\tra\x01.bmp") << "Zebra";
        QTest::newRow("accents counted as typed")
            << QStringLiteral("Cafe\u0301 de la gare.jpg") << QStringLiteral("Caf\u00e9 de la ga");
        QTest::newRow("a character of two units is not cut in half")
            << QStringLiteral("Happy party!\U0001F389.png") << QStringLiteral("Happy party!");
        QTest::newRow("two-unit character that fits")
            << QStringLiteral("Party time \U0001F389.png") << QStringLiteral("Party time \U0001F389");
        QTest::newRow("nothing left") << "___.png"
                                      << "";
        QTest::newRow("no extension") << "Giraffe"
                                      << "Giraffe";
        QTest::newRow("all extension") << ".jpg"
                                       << ".jpg";
    }

    void namesComeFromFileNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QCOMPARE(PictureNaming::fromFileName(fileName, Limit), name);
    }

    // tileList takes zero-based tile indices and prints them one-based. In the last row, 0–2
    // becomes "1 to 3", 4 stays on its own as "5", and the pair 8–9 is written as its two numbers
    // joined by the final "and".
    void tilesAreListedAsPeopleCount_data()
    {
        QTest::addColumn<QList<int>>("tiles");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QList<int>{4} << "tile 5";
        QTest::newRow("two in a row") << QList<int>{0, 1} << "tiles 1 and 2";
        QTest::newRow("a run") << QList<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}
                               << "tiles 1 to 24";
        QTest::newRow("runs and gaps") << QList<int>{0, 1, 2, 4, 8, 9} << "tiles 1 to 3, 5, 9 and 10";
    }

    void tilesAreListedAsPeopleCount()
    {
        QFETCH(QList<int>, tiles);
        QFETCH(QString, text);
        QCOMPARE(PictureBatch::tileList(tiles), text);
    }

    // The pictures take the empty tiles from tile 0 upward, whatever lies between them; those
    // beyond the empty tiles are left out, and a picture whose file name leaves nothing is named
    // after its tile.
    void planFillsTheEmptyTilesInOrder()
    {
        // Tiles 3, 7 and 20 are the only empty ones and take the first three pictures in order.
        // "___.png" leaves no name, so it is named after its one-based tile, "Image 8". Bear is
        // recognised in tile 20 by its grey level 30. Wolf has no tile left and is added after the
        // leftOut entry it came with, at index 1. The confirmation lists the tiles one-based: 4, 8
        // and 21.
        TileNames names;
        for (int i = 0; i < TileGrid::Count; ++i)
            names[i] = QStringLiteral("Tile %1").arg(i);
        names[3].clear();
        names[7].clear();
        names[20].clear();
        PictureBatch::Outcome outcome;
        outcome.pictures = {picture(QStringLiteral("Lion.jpg"), 10), picture(QStringLiteral("___.png"), 20),
                            picture(QStringLiteral("Bear.gif"), 30), picture(QStringLiteral("Wolf.jpg"), 40)};
        outcome.leftOut = {{QStringLiteral("notes.txt"), Reason::NotPicture}};

        const PictureBatch::Plan plan = PictureBatch::plan(outcome, names, Limit);
        QCOMPARE(plan.placements.size(), 3);
        QCOMPARE(plan.placements[0].tile, 3);
        QCOMPARE(plan.placements[0].name, QStringLiteral("Lion"));
        QCOMPARE(plan.placements[1].tile, 7);
        QCOMPARE(plan.placements[1].name, QStringLiteral("Image 8"));
        QCOMPARE(plan.placements[2].tile, 20);
        QCOMPARE(plan.placements[2].picture.pixelColor(0, 0), QColor(30, 30, 30));
        QCOMPARE(plan.leftOut.size(), 2);
        QCOMPARE(plan.leftOut[1].shownName, QStringLiteral("Wolf.jpg"));
        QCOMPARE(plan.leftOut[1].reason, Reason::NoEmptyTile);

        QCOMPARE(PictureBatch::confirmation(QStringLiteral("Zoo"), plan),
                 QStringLiteral("Add 3 pictures to the Game Set Zoo?\n\n"
                                "They go into tiles 4, 8 and 21, counted row by row from the top left, each named "
                                "after its file.  A name can be changed afterwards by clicking its picture.\n\n"
                                "Left out:\n"
                                "notes.txt: not a picture\n"
                                "Wolf.jpg: more than the empty tiles"));
    }

    // However many files are left out, the box stays a few lines long.
    void summaryCountsWhatItCannotList()
    {
        // Left-out files with the same reason share one line. For 9,999 NoEmptyTile files it names
        // the first three and counts the other 9,996 with a thousands separator. A different
        // reason gets its own line after that. With a single placement the wording switches to the
        // singular and gives the name.
        PictureBatch::Plan plan;
        plan.placements = {{0, PictureSamples::grey(QSize(200, 200), 5), QStringLiteral("Lion")}};
        for (int k = 0; k < 9999; ++k)
            plan.leftOut.append({QStringLiteral("IMG_%1.jpg").arg(k, 5, 10, QLatin1Char('0')), Reason::NoEmptyTile});
        plan.leftOut.append({QStringLiteral("Photos/loop"), Reason::LinkLoop});
        QCOMPARE(
            PictureBatch::confirmation(QStringLiteral("Zoo"), plan),
            QStringLiteral("Add 1 picture to the Game Set Zoo?\n\n"
                           "It goes into tile 1, counted row by row from the top left, named Lion.  A name can be "
                           "changed afterwards by clicking its picture.\n\n"
                           "Left out:\n"
                           "IMG_00000.jpg, IMG_00001.jpg, IMG_00002.jpg and 9,996 more: more than the empty tiles\n"
                           "Photos/loop: a link to a folder already read"));

        // nothingToAdd lists the left-out lines when there are any. Otherwise it says that nothing
        // dropped or pasted was a file.
        plan.placements.clear();
        plan.leftOut = {{QStringLiteral("the pasted picture"), Reason::Damaged}};
        QCOMPARE(PictureBatch::nothingToAdd(QStringLiteral("Zoo"), plan),
                 QStringLiteral("No picture can be added to the Game Set Zoo.\n\n"
                                "Left out:\nthe pasted picture: damaged or incomplete"));
        plan.leftOut.clear();
        QCOMPARE(PictureBatch::nothingToAdd(QStringLiteral("Zoo"), plan),
                 QStringLiteral("No picture can be added to the Game Set Zoo.  There are no files in what was "
                                "dropped or pasted."));
    }

    // Any format Qt decodes gives the tile of its pixels; JPEG gives exactly the tile "Load
    // Image" makes; whatever is not a whole picture is refused, never half shown.
    void decodingTakesAnyPictureAndRefusesBadOnes_data()
    {
        // The failure column is checked only in rows whose tile is null. Rows that decode
        // successfully just carry Damaged as filler.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("tile");   // null: refused
        QTest::addColumn<Reason>("failure");
        const QImage detail = PictureSamples::detailed(QSize(200, 200));
        const QByteArray png = PictureSamples::encode(detail, "png");
        const QByteArray bmp = PictureSamples::encode(detail, "bmp");
        const QByteArray webp = PictureSamples::encode(detail, "webp");
        const QImage first = PictureSamples::grey(QSize(200, 200), 90);
        const QByteArray gif = PictureSamples::gif({first, PictureSamples::grey(QSize(200, 200), 200)});
        QImage translucent(200, 200, QImage::Format_ARGB32);
        translucent.fill(Qt::transparent);
        const QByteArray jpeg =
            JpegSamples::withOrientation(JpegSamples::encode(JpegSamples::quadrants({400, 300})), 6);

        // PNG, BMP and WebP are expected to match the source pixel for pixel, so the tile must
        // keep the exact pixels without scaling or recompressing them.
        QTest::newRow("PNG") << png << detail << Reason::Damaged;
        QTest::newRow("BMP") << bmp << detail << Reason::Damaged;
        QTest::newRow("WebP") << webp << detail << Reason::Damaged;
        QTest::newRow("GIF, its first frame") << gif << first << Reason::Damaged;
        // Transparent pixels are expected to come out as white (grey level 255), not as black.
        QTest::newRow("transparent PNG shows white") << PictureSamples::encode(translucent, "png")
                                                     << PictureSamples::grey(QSize(200, 200), 255) << Reason::Damaged;
        // The expected tile is whatever ImageImport::decode gives for the orientation-6 JPEG, so
        // the batch import and single-image loading must produce identical tiles.
        QTest::newRow("JPEG turned upright, as Load Image")
            << jpeg << ImageImport::decode(jpeg).picture << Reason::Damaged;
        QTest::newRow("empty") << QByteArray() << QImage() << Reason::Empty;
        QTest::newRow("text") << QByteArray("Lion,Tiger\n") << QImage() << Reason::NotPicture;
        QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2) << QImage() << Reason::Damaged;
        QTest::newRow("truncated PNG") << png.left(png.size() / 2) << QImage() << Reason::Damaged;
        QTest::newRow("truncated BMP") << bmp.left(bmp.size() / 2) << QImage() << Reason::Damaged;
        QTest::newRow("truncated WebP") << webp.left(webp.size() / 2) << QImage() << Reason::Damaged;
        QTest::newRow("truncated GIF") << gif.left(gif.size() / 4) << QImage() << Reason::Damaged;
        // The bomb is a small file that declares 60000×60000 pixels, so it must be refused as
        // TooLarge before any pixels are decoded.
        QTest::newRow("PNG decompression bomb")
            << PictureSamples::pngBomb(QSize(60000, 60000)) << QImage() << Reason::TooLarge;
    }

    void decodingTakesAnyPictureAndRefusesBadOnes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, tile);
        QFETCH(Reason, failure);
        const PictureBatch::Decoded decoded = PictureBatch::decodeBytes(bytes);
        if (tile.isNull()) {
            QVERIFY(!decoded.ok());
            QCOMPARE(decoded.failure, failure);
            return;
        }
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.tile.format(), QImage::Format_RGB32);
        // The expected image is converted first because the samples may be in another format, such
        // as the ARGB32 transparent sample. A direct QImage comparison would then fail on format
        // alone.
        QCOMPARE(decoded.tile, tile.convertToFormat(QImage::Format_RGB32));
    }

    // A file is read, never waited on or mapped: a FIFO or a vanished file is a line, not a hang
    // or a crash, and a huge file is refused unread.
    void decodingAFileNeverBlocks()
    {
        // Opening a FIFO for reading waits for a writer, so reaching the next line shows
        // decodeFile returned Unreadable without waiting.
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(PictureBatch::decodeFile(fifo).failure, Reason::Unreadable);
        QCOMPARE(PictureBatch::decodeFile(dir.filePath(QStringLiteral("gone.jpg"))).failure, Reason::Missing);
        QFile huge(dir.filePath(QStringLiteral("huge.png")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // The size check alone must refuse this file, since its content is nothing but holes.
        QVERIFY(huge.resize(PictureBatch::MaxFileBytes + 1));   // sparse: nothing is written
        huge.close();
        QCOMPARE(PictureBatch::decodeFile(huge.fileName()).failure, Reason::TooLarge);
        const QString jpeg = dir.filePath(QStringLiteral("a.jpg"));
        write(jpeg, JpegSamples::encode(JpegSamples::photoLike({640, 480})));
        // A JPEG on disk must give the same tile as ImageImport::load.
        QCOMPARE(PictureBatch::decodeFile(jpeg).tile, ImageImport::load(jpeg).picture);
    }

    // What a file manager, a browser or another program puts on the clipboard or in a drag.
    void requestsComeFromWhatTheSourceOffers_data()
    {
        // The formats list holds pairs. Data for image/ types is written as hex, because a
        // QStringList cannot hold binary bytes, and is decoded back below.
        QTest::addColumn<QStringList>("formats");   // MIME type, then its data, in pairs
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("remote");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("pictureName");
        const QString a = QStringLiteral("/tmp/My Pictures/a b.jpg");
        const QString folder = QStringLiteral("/tmp/Animals");
        const QString uriList = QStringLiteral("file:///tmp/My%20Pictures/a%20b.jpg\r\nfile:///tmp/Animals\r\n");
        const QString png = QString::fromLatin1(PictureSamples::encode(PictureSamples::grey({4, 4}, 9), "png").toHex());
        // The %20 escapes in the URIs become spaces in the paths. The text/plain copy of the same
        // paths adds nothing, so each path appears once.
        QTest::newRow("file manager: addresses and paths as text")
            << QStringList{"text/uri-list", uriList, "text/plain", a + QLatin1Char('\n') + folder}
            << QStringList{a, folder} << QStringList{} << false << "";
        // The first line of this format, "copy", is not a path. Only the file URLs after it become
        // paths.
        QTest::newRow("GNOME's copied files")
            << QStringList{"x-special/gnome-copied-files",
                           "copy\nfile:///tmp/My%20Pictures/a%20b.jpg\nfile:///tmp/Animals", "text/plain", a}
            << QStringList{a, folder} << QStringList{} << false << "";
        QTest::newRow("both lists, each file once")
            << QStringList{"text/uri-list", uriList, "x-special/gnome-copied-files", "cut\nfile:///tmp/Animals\n"}
            << QStringList{a, folder} << QStringList{} << false << "";
        // Plain text alone never becomes a path, even when it looks exactly like one.
        QTest::newRow("plain text alone stays text")
            << QStringList{"text/plain", a} << QStringList{} << QStringList{} << false << "";
        QTest::newRow("browser: picture and its element")
            << QStringList{"image/png", png, "text/html",
                           "<meta charset='utf-8'><img src=\"https://example.org/p/cat_01.png\" alt=\"A cat\">"}
            << QStringList{} << QStringList{} << true << "A cat";
        // With no alt text, the name is the last part of the address, minus its extension and
        // query, and keeps its underscore.
        QTest::newRow("browser: element without description")
            << QStringList{"image/png", png, "text/html", "<img src='https://example.org/p/big_cat.png?x=1'>"}
            << QStringList{} << QStringList{} << true << "big_cat";
        QTest::newRow("web address without a picture")
            << QStringList{"text/uri-list", "https://example.org/cat.jpg\r\n"} << QStringList{}
            << QStringList{"https://example.org/cat.jpg"} << false << "";
    }

    void requestsComeFromWhatTheSourceOffers()
    {
        QFETCH(QStringList, formats);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, remote);
        QFETCH(bool, picture);
        QFETCH(QString, pictureName);
        QMimeData data;
        // The loop steps by two, and k + 1 < size guards against an odd count, where the last
        // format would have no data.
        for (qsizetype k = 0; k + 1 < formats.size(); k += 2) {
            const QByteArray bytes = formats[k].startsWith(QLatin1String("image/"))
                                         ? QByteArray::fromHex(formats[k + 1].toLatin1())
                                         : formats[k + 1].toUtf8();
            data.setData(formats[k], bytes);
        }
        const ImportRequest request = ImportRequest::fromMimeData(data);
        QCOMPARE(request.paths, paths);
        QCOMPARE(request.remote, remote);
        QCOMPARE(!request.picture.isEmpty(), picture);
        QCOMPARE(request.pictureName, pictureName);
        // mayHold must give the same answer as parsing the data fully and checking whether the
        // result is empty.
        QCOMPARE(ImportRequest::mayHold(data), !request.isEmpty());
    }

    // setImageData hands over pixels rather than a file. The request must encode them so that
    // decodeBytes gives back exactly the same pixels.
    void aPictureOfferedAsPixelsIsKeptLosslessly()
    {
        QMimeData data;
        const QImage detail = PictureSamples::detailed(QSize(200, 200));
        data.setImageData(detail);
        const ImportRequest request = ImportRequest::fromMimeData(data);
        QCOMPARE(PictureBatch::decodeBytes(request.picture).tile, detail);
    }

    // The order pictures fill the tiles: at each level files by name (numbers by value, case
    // ignored), then folders by name; links, loops and special files are lines, never hangs.
    void collectingWalksFoldersInNameOrder_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("skipped");
        using R = ImportSources::Reason;
        // The dropped items are ordered like a folder's contents, not in the order given: files
        // first (A.jpg, then b.jpg, ignoring case), then the folders Farm and Zoo. Inside Farm,
        // Apple.png comes before img2 and img10, img2 comes before img10 because numbers sort by
        // value, and Sub comes last because it is a folder.
        QTest::newRow("files before folders, each in name order")
            << QStringList{"b.jpg",          "A.jpg",          "Farm/img10.jpg", "Farm/img2.jpg",
                           "Farm/Sub/c.jpg", "Farm/Apple.png", "Zoo/z.jpg"}
            << QStringList{"Zoo", "b.jpg", "Farm", "A.jpg"}
            << QStringList{"A.jpg",          "b.jpg",          "Farm/Apple.png", "Farm/img2.jpg",
                           "Farm/img10.jpg", "Farm/Sub/c.jpg", "Zoo/z.jpg"}
            << QStringList{};
        QTest::newRow("hidden entries of a folder are not looked at")
            << QStringList{"Farm/.thumbnails/a.png", "Farm/._cow.jpg", "Farm/cow.jpg"} << QStringList{"Farm"}
            << QStringList{"Farm/cow.jpg"} << QStringList{};
        // up points back at Farm, which is already being read, so it becomes a LinkLoop line
        // instead of a second visit.
        QTest::newRow("a link back up is read once")
            << QStringList{"Farm/cow.jpg", "Farm/Barn/pig.jpg", "Farm/Barn/up -> .."} << QStringList{"Farm"}
            << QStringList{"Farm/cow.jpg", "Farm/Barn/pig.jpg"} << QStringList{skip("Farm/Barn/up", R::LinkLoop)};
        QTest::newRow("a link to itself") << QStringList{"Farm/cow.jpg", "Farm/self -> self"} << QStringList{"Farm"}
                                          << QStringList{"Farm/cow.jpg"} << QStringList{skip("Farm/self", R::Missing)};
        // The skip lines come out in name order: gone, null, pipe. A dangling link counts as
        // Missing, while a device or FIFO counts as NotAFile even though its name ends in .jpg.
        QTest::newRow("FIFO, device and dangling link")
            << QStringList{"Farm/pipe.jpg|", "Farm/null.jpg -> /dev/null", "Farm/gone.jpg -> nowhere.jpg",
                           "Farm/cow.jpg"}
            << QStringList{"Farm"} << QStringList{"Farm/cow.jpg"}
            << QStringList{skip("Farm/gone.jpg", R::Missing), skip("Farm/null.jpg", R::NotAFile),
                           skip("Farm/pipe.jpg", R::NotAFile)};
        // The dropped file is shown by its bare name, "cow.jpg". Meeting it again inside Farm
        // gives a Duplicate line under its Farm path.
        QTest::newRow("a file dropped beside its own folder")
            << QStringList{"Farm/cow.jpg", "Farm/pig.jpg"} << QStringList{"Farm/cow.jpg", "Farm"}
            << QStringList{"cow.jpg", "Farm/pig.jpg"} << QStringList{skip("Farm/cow.jpg", R::Duplicate)};
        QTest::newRow("a dropped file that has gone")
            << QStringList{"cow.jpg"} << QStringList{"cow.jpg", "gone.jpg"} << QStringList{"cow.jpg"}
            << QStringList{skip("gone.jpg", R::Missing)};
    }

    void collectingWalksFoldersInNameOrder()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, files);
        QFETCH(QStringList, skipped);
        QTemporaryDir dir;
        build(dir.path(), tree);
        QStringList paths;
        for (const QString &item : dropped)
            paths.append(dir.filePath(item));
        const ImportSources::Collected collected = ImportSources::collect(paths);
        QCOMPARE(shown(collected), files);
        QCOMPARE(::skipped(collected), skipped);
        // A file's fileName is always the last component of its shown name.
        for (const ImportSources::File &file : collected.files)
            QCOMPARE(file.fileName, QFileInfo(file.shownName).fileName());
    }

    // A folder of 10,000 files is listed whole and in order; beyond the limits the rest is one line.
    void collectingStopsAtItsLimits()
    {
        // Ten thousand files are made in memory where the system has a place for it: on a busy
        // disk making them takes longer than everything else in this test.
        const QString shm = QStringLiteral("/dev/shm");
        // The fallback to the system temporary folder keeps the test working where /dev/shm is
        // missing or not writable.
        QTemporaryDir dir(QFileInfo(shm).isWritable() ? shm + QStringLiteral("/marvelo-test-XXXXXX")
                                                      : QDir::tempPath() + QStringLiteral("/marvelo-test-XXXXXX"));
        QVERIFY(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("Many")));
        // Files are created from IMG_9999 down to IMG_0, so the order checked below can only come
        // from sorting, not from creation order.
        for (int k = 0; k < 10000; ++k)
            QFile(dir.filePath(QStringLiteral("Many/IMG_%1.jpg").arg(9999 - k))).open(QIODevice::WriteOnly);
        const QStringList dropped{dir.filePath(QStringLiteral("Many"))};
        const ImportSources::Collected all = ImportSources::collect(dropped);
        QCOMPARE(all.files.size(), 10000);
        QCOMPARE(all.files[0].fileName, QStringLiteral("IMG_0.jpg"));
        QCOMPARE(all.files[9].fileName, QStringLiteral("IMG_9.jpg"));
        // Numeric ordering puts IMG_10 right after IMG_9, not right after IMG_1.
        QCOMPARE(all.files[10].fileName, QStringLiteral("IMG_10.jpg"));
        QVERIFY(all.skipped.isEmpty());

        // With these limits the folder stops below 100 files. It is reported as a single
        // TooManyFiles line for "Many", not as one line per file.
        const ImportSources::Collected some = ImportSources::collect(dropped, {100, 32});
        QVERIFY(some.files.size() < 100);
        QCOMPARE(::skipped(some), QStringList{skip("Many", ImportSources::Reason::TooManyFiles)});

        build(dir.path(), {"Deep/1/2/3/cow.jpg", "Deep/top.jpg"});
        // With the second limit at 2, Deep and Deep/1 are read, and Deep/1/2 is the folder
        // reported as TooDeep, so cow.jpg below it is never listed.
        const ImportSources::Collected shallow =
            ImportSources::collect({dir.filePath(QStringLiteral("Deep"))}, {100, 2});
        QCOMPARE(shown(shallow), QStringList{"Deep/top.jpg"});
        QCOMPARE(::skipped(shallow), QStringList{skip("Deep/1/2", ImportSources::Reason::TooDeep)});

        // The flag is already set before the call, so collect must return with no files at all.
        const std::atomic_bool cancelled{true};
        QVERIFY(ImportSources::collect(dropped, {}, &cancelled).files.isEmpty());
    }
};

MARVELO_TEST_MAIN(TestPictureBatch)
#include "tst_picturebatch.moc"
