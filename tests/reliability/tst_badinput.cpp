// Bad input at every door of the program, each with the outcome it must have: game-set pictures
// and names files, the preferences file, the titles and image names found in the "Game Sets"
// folder, and update records. Every input goes in the way a user's data does (files in the data
// folder read by the real start-up, bytes of an HTTP reply) and the program must neither crash nor
// change the input; what it shows is checked row by row.
#include "Compression.h"
#include "Fixtures.h"
#include "LocalHttpServer.h"
#include "RawHttpServer.h"
#include "TestMain.h"
#include "TestPlatform.h"

#include "app/App.h"
#include "app/MenuBars.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/SetFingerprint.h"
#include "game/CallAnnouncer.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "maintenance/GameSets.h"
#include "maintenance/ImageImport.h"
#include "maintenance/MaintenanceWindows.h"
#include "update/UpdateRecord.h"
#include "update/updateWindow.h"
#include "widgets/Board.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"
#include "widgets/PictureCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QColor Red(200, 40, 40);
const QColor Blue(40, 40, 200);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);   // what the JPEG decoder puts where the data ran out
const QString SetName = QStringLiteral("Zoo");
const QByteArray Preferences = "#Window1Position 50,50\n#CurrentGameSet Zoo\n#SoundIsOn False\n#PrintBatchSize 1\n";

enum class UpdateOutcome {
    Current,       // "This version is current." and its message box, then the window closes
    FreeUpgrade,   // the "New version available!" dialog, free-upgrade texts
    PaidUpgrade,   // the same, paid-upgrade texts
    Closed,        // the window closes without a word
    Refused,       // a beep and the communication-error message, as for a broken connection
};

using Tune = std::function<void(QImageWriter &)>;

QByteArray encode(const QImage &image, const char *format = "jpg", const Tune &tune = {})
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    if (tune)
        tune(writer);
    writer.write(image);
    return bytes;
}

// Red above, blue below, split half way down.
QImage halves(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Red);
    QImage bottom(size.width(), size.height() - size.height() / 2, QImage::Format_RGB32);
    bottom.fill(Blue);
    for (int y = size.height() / 2; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), bottom.constScanLine(y - size.height() / 2), size_t(image.bytesPerLine()));
    return image;
}

QImage flat(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    return image;
}

const QByteArray Composite = encode(halves(QSize(1600, 600)));

// The same JPEG with other dimensions in its frame header.
QByteArray withFrameSize(QByteArray jpeg, int width, int height)
{
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// The same JPEG saying, in an EXIF block, that it must be turned a quarter to be upright.
QByteArray withExifRotation(const QByteArray &jpeg)
{
    static const char app1[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "MM\x00\x2A\x00\x00\x00\x08"
                               "\x00\x01"
                               "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                               "\x00\x00\x00\x00";
    return jpeg.left(2) + QByteArray(app1, sizeof app1 - 1) + jpeg.mid(2);
}

// Scrambles a run of bytes in the middle of the entropy-coded data.
QByteArray withCorruptScan(QByteArray jpeg)
{
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype from = scan + (jpeg.size() - scan) / 2;
    for (qsizetype i = from; i < from + 64; ++i)
        jpeg[i] = char((i * 37) & 0x7F);
    return jpeg;
}

QByteArray sample(const char *name)
{
    QFile file(QStringLiteral(MARVELO_RELIABILITY_SAMPLES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList numbered(int count, const QString &prefix = QStringLiteral("Tile "))
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(prefix + QString::number(i));
    return names;
}

QByteArray line(const QStringList &names, const QByteArray &end = "\n")
{
    return names.join(QLatin1Char(',')).toUtf8() + end;
}

TileNames tiles(const QStringList &names)
{
    TileNames result;
    for (int i = 0; i < TileGrid::Count && i < names.size(); ++i)
        result[i] = names[i];
    return result;
}

// A byte string with NULs in it, all of the literal but its terminator.
template<qsizetype N> QByteArray raw(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// What stands in a file's place instead of a regular file: nothing to read, and some of it
// (a FIFO, a link to one, a device that never ends) would stall a program that opened it plainly.
enum class Special {
    None,
    Folder,
    Fifo,
    LinkToFifo,
    Device,
};

void makeSpecial(const QString &path, Special kind)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Special::None:
        break;
    case Special::Folder:
        QDir().mkpath(path);
        break;
    case Special::Fifo:
        if (::mkfifo(name.constData(), 0600) != 0)
            qFatal("cannot make a FIFO at %s", name.constData());
        break;
    case Special::LinkToFifo: {
        const QByteArray fifo = name + ".fifo";
        if (::mkfifo(fifo.constData(), 0600) != 0 || !QFile::link(QFile::decodeName(fifo), path))
            qFatal("cannot make a link to a FIFO at %s", name.constData());
        break;
    }
    case Special::Device:
        if (!QFile::link(QStringLiteral("/dev/zero"), path))
            qFatal("cannot make a link to a device at %s", name.constData());
        break;
    }
}

QStringList listed(GameSet &chooser)
{
    QStringList names;
    for (int i = 0; i < chooser.LB1->count(); ++i)
        names.append(chooser.LB1->item(i)->text());
    return names;
}

// Calls all 24 tiles, as fast as the two-second rest allows.
void callEverything(Window1 &w)
{
    for (int k = 0; k < TileGrid::Count; ++k) {
        w.NextCall_Action();
        w.Timer1_Action();
    }
}

int pdfPages(const QString &path)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(contentOf(path)).count(page));
}
}

Q_DECLARE_METATYPE(UpdateOutcome)
Q_DECLARE_METATYPE(ImageImport::Failure)
Q_DECLARE_METATYPE(std::optional<QColor>)
Q_DECLARE_METATYPE(Special)

class tst_badinput : public QObject
{
    Q_OBJECT

private Q_SLOTS:

    // The set in play has a bad composite picture: it still opens and plays (its names are
    // good), with whatever part of the picture could be decoded and white where nothing could.
    // Something other than a file in the picture's place is a missing picture: the Game Window
    // opens at once with "Default Adult" and says so.
    void gameSetPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Special>("special");
        QTest::addColumn<std::optional<QColor>>("topLeft");       // tile 0 at (0, 0); none: not checked
        QTest::addColumn<std::optional<QColor>>("bottomRight");   // tile 23 near its corner, at (190, 190)
        const auto row = [](const char *name, const QByteArray &bytes, std::optional<QColor> topLeft,
                            std::optional<QColor> bottomRight) {
            QTest::newRow(name) << bytes << Special::None << topLeft << bottomRight;
        };
        row("a good composite, for comparison", Composite, Red, Blue);
        row("empty file", QByteArray(), White, White);
        row("text, not a picture", "These are not the pictures you are looking for.\n", White, White);
        row("only the start and end markers", "\xFF\xD8\xFF\xD9", White, White);
        row("only the headers", Composite.left(Composite.indexOf("\xFF\xDA")), White, White);
        row("cut off half way", Composite.left(Composite.size() / 2), Red, Grey);
        row("end marker missing", Composite.chopped(2), Red, Blue);
        row("junk after the end marker", Composite + QByteArray(4096, '\x55'), Red, Blue);
        row("corrupt scan data", withCorruptScan(Composite), Red, std::nullopt);
        row("progressive",
            encode(halves(QSize(1600, 600)), "jpg", [](QImageWriter &w) { w.setProgressiveScanWrite(true); }), Red,
            Blue);
        row("optimised Huffman tables",
            encode(halves(QSize(1600, 600)), "jpg", [](QImageWriter &w) { w.setOptimizedWrite(true); }), Red, Blue);
        row("greyscale", encode(flat(QSize(1600, 600), Grey, QImage::Format_Grayscale8)), Grey, Grey);
        row("CMYK, smaller than a composite", sample("cmyk-red.jpg"), Red, White);
        row("EXIF orientation is not applied", withExifRotation(Composite), Red, Blue);
        row("PNG under a .jpg name", encode(halves(QSize(1600, 600)), "png"), Red, Blue);
        row("BMP under a .jpg name", encode(halves(QSize(1600, 600)), "bmp"), Red, Blue);
        row("one pixel", encode(flat(QSize(1, 1), Red)), Red, White);
        row("smaller than a composite", encode(flat(QSize(800, 300), Red)), Red, White);
        row("twice a composite: the top-left part is used", encode(halves(QSize(3200, 1200))), Red, Red);
        row("header claims 0 by 0 pixels", withFrameSize(Composite, 0, 0), White, White);
        row("header claims 60000 by 60000 pixels", withFrameSize(Composite, 60000, 60000), White, White);
        row("header claims 5600 by 5600 pixels, data for less", withFrameSize(Composite, 5600, 5600), std::nullopt,
            Grey);
        // Each further scan sends the decoder over the whole picture again: minutes of work for
        // a few megabytes. More scans than real pictures have are refused as damage.
        row("progressive, as many scans as a picture may have", Fixtures::withExtraScans(halves(QSize(1600, 600)), 280),
            Red, Blue);
        row("progressive, 1,000 empty scans", Fixtures::withExtraScans(halves(QSize(1600, 600)), 1000), White, White);
        row("progressive, 200,000 empty scans", Fixtures::withExtraScans(halves(QSize(1600, 600)), 200000), White,
            White);
        const auto special = [](const char *name, Special kind) {
            QTest::newRow(name) << QByteArray() << kind << std::optional<QColor>() << std::optional<QColor>();
        };
        special("a folder in the picture's place", Special::Folder);
        special("a FIFO in the picture's place", Special::Fifo);
        special("a link to a FIFO in the picture's place", Special::LinkToFifo);
        special("a link to an endless device in the picture's place", Special::Device);
    }

    void gameSetPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(std::optional<QColor>, topLeft);
        QFETCH(std::optional<QColor>, bottomRight);
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        const QString picture = files.picturePath(SetName);
        if (special != Special::None)
            makeSpecial(picture, special);
        else
            writeFile(picture, bytes);
        writeFile(files.namesPath(SetName), line(numbered(24)));
        writeFile(platform.preferencesFile(), Preferences);

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        if (special != Special::None) {
            QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Adult"));
            QCOMPARE(platform.speech.spoken, QStringList{CallAnnouncer::FallbackMessage});
            QCOMPARE(app.game().names(), GameSetFiles::splitNames(BuiltInNames::AdultNames));
            w.GetGameSet_Action();
            QVERIFY(!listed(*w.chooser()).contains(SetName));
            return;
        }
        QCOMPARE(w.ThisGameSet->text(), SetName);
        QCOMPARE(app.game().names(), tiles(numbered(24)));
        for (const QImage &tile : app.game().tiles())
            QCOMPARE(tile.size(), QSize(TileGrid::Side, TileGrid::Side));
        if (topLeft)
            QVERIFY2(Fixtures::near(app.game().tiles()[0].pixelColor(0, 0), *topLeft),
                     qPrintable(app.game().tiles()[0].pixelColor(0, 0).name()));
        if (bottomRight)
            QVERIFY2(Fixtures::near(app.game().tiles()[23].pixelColor(190, 190), *bottomRight),
                     qPrintable(app.game().tiles()[23].pixelColor(190, 190).name()));

        callEverything(w);
        QVERIFY(w.board().canvas(23)->hasPicture());
        QVERIFY(platform.speech.spoken.isEmpty());
        QVERIFY(platform.messages.all().isEmpty());
        QCOMPARE(contentOf(picture), bytes);
    }

    // The names file of a set: a set is offered by "Get Game Set" only when its first line
    // names all 24 tiles; whatever is read is shown as it stands, markup included.
    void namesFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Special>("special");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<std::optional<QStringList>>("names");   // none: not checked
        const auto row = [](const char *name, const QByteArray &bytes, bool offered, std::optional<QStringList> names) {
            QTest::newRow(name) << bytes << Special::None << offered << names;
        };
        QStringList withMarkup = numbered(24);
        withMarkup[0] = QStringLiteral("<b>Lion</b>");
        withMarkup[1] = QStringLiteral("<img src=\"/etc/hostname\">");
        withMarkup[2] = QStringLiteral("%1 & %2");
        QStringList withControls = numbered(24);
        withControls[3] = QStringLiteral("\tTab\x01");
        withControls[4] = QString(QLatin1Char('\0')) + QStringLiteral("Nul");
        QStringList invalidUtf8 = numbered(24);
        invalidUtf8[0] = QStringLiteral("Caf") + QChar(QChar::ReplacementCharacter);
        QStringList longNames;
        for (int i = 0; i < 24; ++i)
            longNames.append(QString(5000, QChar(u'a' + i)));
        QStringList emptyMiddle = numbered(24);
        emptyMiddle[11].clear();
        QStringList blanks = numbered(24);
        blanks[5] = QStringLiteral("   ");

        row("24 names, for comparison", line(numbered(24)), true, numbered(24));
        row("empty file", QByteArray(), false, QStringList());
        row("only a line end", "\n", false, QStringList());
        row("23 names", line(numbered(23)), false, numbered(23));
        row("30 names: the first 24 count", line(numbered(30)), true, numbered(24));
        row("an empty name in the middle", line(emptyMiddle), false, emptyMiddle);
        row("only commas", ",,,,,,,,,,,,,,,,,,,,,,,\n", false, QStringList());
        row("a name of blanks", line(blanks), true, blanks);
        row("invalid UTF-8", QByteArray(line(numbered(24))).replace("Tile 0", "Caf\xE9"), true, invalidUtf8);
        row("byte-order mark", "\xEF\xBB\xBF" + line(numbered(24)), true, numbered(24));
        row("CR line ends", line(numbered(24), "\r") + line(numbered(24, QStringLiteral("Other ")), "\r"), true,
            numbered(24));
        row("CR LF line ends", line(numbered(24), "\r\n"), true, numbered(24));
        row("no line end", line(numbered(24), ""), true, numbered(24));
        row("names on two lines", line(numbered(12)) + line(numbered(12)), false, numbered(12));
        row("a very long line", line(longNames), true, longNames);
        row("a first line beyond one megabyte",
            QByteArray(600000, 'x') + ',' + QByteArray(600000, 'y') + ',' + line(numbered(22)), false, std::nullopt);
        row("markup and placeholders in names", line(withMarkup), true, withMarkup);
        row("control characters in names", line(withControls), true, withControls);
        // Names far longer than any control, fitted where they show in time that grows with
        // their length alone, and kept whole as stored.
        QStringList veryLongNames;
        for (int i = 0; i < 24; ++i)
            veryLongNames.append(QString(40000, QChar(u'a' + i)));
        row("names of 40,000 letters", line(veryLongNames), true, veryLongNames);
        row("a names file of 40,000 NUL bytes", QByteArray(40000, '\0'), false, QStringList{QString(40000, QChar(0))});
        QStringList nulNames;
        for (int i = 0; i < 24; ++i)
            nulNames.append(QString(1000, QChar(0)));
        row("24 names of 1,000 NUL bytes", line(nulNames), true, nulNames);
        // Not UTF-8: every field comes out garbled but none is empty, so the set counts as complete.
        const QString utf16 = QString::fromUtf8(line(numbered(24)));
        row("UTF-16 text",
            QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2), true,
            std::nullopt);
        // Not a names file at all: the set is missing, so it is neither offered nor opened.
        const auto special = [](const char *name, Special kind) {
            QTest::newRow(name) << QByteArray() << kind << false << std::optional<QStringList>();
        };
        special("a folder in the names file's place", Special::Folder);
        special("a FIFO in the names file's place", Special::Fifo);
        special("a link to a FIFO in the names file's place", Special::LinkToFifo);
        special("a link to an endless device in the names file's place", Special::Device);
    }

    void namesFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(bool, offered);
        QFETCH(std::optional<QStringList>, names);
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        const QString namesFile = files.namesPath(SetName);
        writeFile(files.picturePath(SetName), Composite);
        if (special != Special::None)
            makeSpecial(namesFile, special);
        else
            writeFile(namesFile, bytes);
        writeFile(platform.preferencesFile(), Preferences);

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        w.GetGameSet_Action();
        QCOMPARE(listed(*w.chooser()).contains(SetName), offered);
        w.chooser()->close();
        if (special != Special::None) {
            QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Adult"));
            QCOMPARE(platform.speech.spoken, QStringList{CallAnnouncer::FallbackMessage});
            return;
        }

        // Named in the preferences, the set opens all the same: only the chooser asks for completeness.
        QCOMPARE(w.ThisGameSet->text(), SetName);
        if (names)
            QCOMPARE(app.game().names(), tiles(*names));
        callEverything(w);
        for (int k = 0; k < TileGrid::Count; ++k) {
            QCOMPARE(w.board().label(k)->textFormat(), Qt::PlainText);
            QCOMPARE(w.board().label(k)->text(), app.game().names()[app.game().order()[k]]);
        }
        // The name field shows as much of a name as a line field holds.
        QCOMPARE(w.PictureName->text(), app.game().names()[app.game().order()[23]].left(w.PictureName->maxLength()));
        // Every name is drawn where it shows, on the board and in Game Maintenance, and stays as read.
        w.grab();
        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &maintenance = app.maintenanceWindows()->gameSets();
        maintenance.editSet(SetName);
        maintenance.grab();
        for (int i = 0; i < TileGrid::Count; ++i)
            QCOMPARE(maintenance.board().label(i)->text(), maintenance.editedSet().names[i]);
        maintenance.close();
        QVERIFY(platform.messages.all().isEmpty());
        QCOMPARE(contentOf(namesFile), bytes);
    }

    // The preferences file "marvelo.txt": every malformed shape gives settings the program can
    // work with; a set it cannot open gives "Default Adult" with the spoken message; a position
    // that would hide the window gives the first-run position; a batch size the menu does not
    // offer prints at most the largest batch the menu offers.
    void preferencesFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Special>("special");
        QTest::addColumn<QPoint>("position");   // left, top of the window as opened
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("batch");
        QTest::addColumn<bool>("fallback");       // the missing-set message spoken
        QTest::addColumn<int>("printedSheets");   // -1: not printed
        const auto row = [](const char *name, const QByteArray &bytes, QPoint position, const char *set,
                            const char *sound, int batch, bool fallback, int printedSheets = -1) {
            QTest::newRow(name) << bytes << Special::None << position << QString::fromUtf8(set)
                                << (qstrcmp(sound, "True") == 0) << batch << fallback << printedSheets;
        };
        const QPoint origin(0, 0);
        const QPoint firstRun(50, 50);
        QByteArray megabyteOfComments;
        while (megabyteOfComments.size() <= (1 << 20))
            megabyteOfComments += "' a comment line that goes on and on\n";

        row("as written, for comparison",
            "#Window1Position 60,70\n#CurrentGameSet Default Child\n#SoundIsOn False\n#PrintBatchSize 5\n",
            QPoint(70, 60), "Default Child", "False", 5, false);
        row("binary junk", raw("\x00\x13\xFF\xFE\x80\x7F#SoundIsOn False\n"), origin, "Default Adult", "", 0, true);
        row("only NUL bytes", QByteArray(64, '\0'), origin, "Default Adult", "", 0, true);
        row("UTF-16 text", raw("\xFF\xFE#\0S\0o\0u\0n\0d\0"), origin, "Default Adult", "", 0, true);
        row("only a hash", "#\n", origin, "Default Adult", "", 0, true);
        row("a hash and a space: an empty key", "# Default Child\n", origin, "Default Adult", "", 0, true);
        row("position without numbers", "#Window1Position ,\n#CurrentGameSet Default Child\n", origin, "Default Child",
            "", 0, false);
        row("position with signs and letters", "#Window1Position +5,--3\n#CurrentGameSet Default Child\n", origin,
            "Default Child", "", 0, false);
        // Positions are applied as stored, off every screen included; only values no screen
        // could have are brought within reach of the window geometry's arithmetic.
        const int reach = 1 << 24;
        row("position beyond 32 bits",
            "#Window1Position 99999999999999999999,-99999999999999999999\n#CurrentGameSet Default Child\n",
            QPoint(-reach, reach), "Default Child", "", 0, false);
        row("position at the largest numbers",
            "#Window1Position 2147483647,2147483647\n#CurrentGameSet Default Child\n", QPoint(reach, reach),
            "Default Child", "", 0, false);
        row("position far below and right", "#Window1Position 100000,100000\n#CurrentGameSet Default Child\n",
            QPoint(100000, 100000), "Default Child", "", 0, false);
        row("position far to the left", "#Window1Position 10,-5000\n#CurrentGameSet Default Child\n", QPoint(-5000, 10),
            "Default Child", "", 0, false);
        row("position partly on the screen is kept", "#Window1Position 400,600\n#CurrentGameSet Default Child\n",
            QPoint(600, 400), "Default Child", "", 0, false);
        row("set name with a path", "#CurrentGameSet ../Game Sets/Default Child\n", origin, "Default Adult", "", 0,
            true);
        row("set name with a NUL", raw("#CurrentGameSet Default Child\0x\n"), origin, "Default Adult", "", 0, true);
        row("set name of 10000 characters", "#CurrentGameSet " + QByteArray(10000, 'Z') + "\n", origin, "Default Adult",
            "", 0, true);
        row("set that does not exist", "#CurrentGameSet Nowhere\n", origin, "Default Adult", "", 0, true);
        row("sound value of invalid UTF-8", "#CurrentGameSet Default Child\n#SoundIsOn \xFF\xFE\n", origin,
            "Default Child", "True", 0, false);
        row("keys with empty values", "#CurrentGameSet Default Child\n#SoundIsOn \n#PrintBatchSize \n", origin,
            "Default Child", "True", 0, false);
        row("settings after a megabyte of comments", megabyteOfComments + "#CurrentGameSet Default Child\n", origin,
            "Default Adult", "", 0, true);
        row("negative batch size prints nothing", "#CurrentGameSet Default Child\n#PrintBatchSize -5\n", origin,
            "Default Child", "", -5, false, 0);
        row("odd batch size prints as asked", "#CurrentGameSet Default Child\n#PrintBatchSize 7\n", origin,
            "Default Child", "", 7, false, 7);
        row("batch size of two billion prints the largest batch",
            "#CurrentGameSet Default Child\n#PrintBatchSize 2147483647\n", origin, "Default Child", "", 2147483647,
            false, 100);
        // Nothing that can be read: the settings of a first run.
        const auto special = [&firstRun](const char *name, Special kind) {
            QTest::newRow(name) << QByteArray() << kind << firstRun << QStringLiteral("Default Adult") << true << 1
                                << false << -1;
        };
        special("a folder in the file's place", Special::Folder);
        special("a FIFO in the file's place", Special::Fifo);
        special("a link to a FIFO in the file's place", Special::LinkToFifo);
        special("a link to an endless device in the file's place", Special::Device);
    }

    void preferencesFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Special, special);
        QFETCH(QPoint, position);
        QFETCH(QString, set);
        QFETCH(bool, sound);
        QFETCH(int, batch);
        QFETCH(bool, fallback);
        QFETCH(int, printedSheets);
        TestPlatform platform;
        if (special != Special::None)
            makeSpecial(platform.preferencesFile(), special);
        else
            writeFile(platform.preferencesFile(), bytes);

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        // Where the window system puts a window at the screen's very edge is its own affair.
        const auto near = [&position](QPoint actual) { return (actual - position).manhattanLength() <= 4; };
        QVERIFY2(near(w.geometry().topLeft()), qPrintable(QStringLiteral("%1,%2").arg(w.x()).arg(w.y())));
        QVERIFY(near(QPoint(app.prefs().Window1Left, app.prefs().Window1Top)));
        QCOMPARE(w.ThisGameSet->text(), set);
        QCOMPARE(app.prefs().CurrentGameSet, set);
        QCOMPARE(app.prefs().SoundIsOn, sound);
        QCOMPARE(app.prefs().PrintBatchSize, batch);
        QCOMPARE(platform.speech.spoken, fallback ? QStringList{CallAnnouncer::FallbackMessage} : QStringList());
        if (special == Special::None)
            QCOMPARE(contentOf(platform.preferencesFile()), bytes);

        if (printedSheets >= 0) {
            app.MarveloPrint();
            QCOMPARE(pdfPages(platform.printerDialog.pdfPath), printedSheets);
            QVERIFY(platform.messages.all().isEmpty());
        }
    }

    // Files in the "Game Sets" folder: a title that cannot stand as a set name is never offered;
    // one that can is offered, chosen and shown exactly as it is named.
    void setTitles_data()
    {
        QTest::addColumn<QString>("pictureFile");
        // "file", "link" (to a system file), "folder", "fifo", "fifo link" or "device" (a link to one)
        QTest::addColumn<QString>("pictureKind");
        QTest::addColumn<QString>("namesFile");
        QTest::addColumn<QString>("offeredAs");   // empty: not offered
        const auto row = [](const char *name, const QString &picture, const char *kind, const QString &names,
                            const QString &offeredAs) {
            QTest::newRow(name) << picture << QString::fromLatin1(kind) << names << offeredAs;
        };
        const QString longTitle(251, QLatin1Char('L'));
        const QString markup = QStringLiteral("Zoo & %1 'Park'");
        const QString rightToLeft = QStringLiteral("Zoo \u202Ekrap");
        row("an ordinary title, for comparison", "Zoo.jpg", "file", "Zoo.txt", "Zoo");
        row("upper-case ending", "Zoo.JPG", "file", "Zoo.txt", "Zoo");
        row("longer ending", "Zoo.jpeg", "file", "Zoo.txt", QString());
        row("only the ending", ".jpg", "file", ".txt", QString());
        row("hidden file", ".Zoo.jpg", "file", ".Zoo.txt", QString());
        row("line break in the title", "Zoo\nPark.jpg", "file", "Zoo\nPark.txt", QString());
        row("tab in the title", "Zoo\tPark.jpg", "file", "Zoo\tPark.txt", QString());
        // Legal here, so a set copied in by hand is played (only a new set may not take such a name).
        row("characters other systems forbid", "Zoo<1>?.jpg", "file", "Zoo<1>?.txt", QStringLiteral("Zoo<1>?"));
        row("title of blanks", "   .jpg", "file", "   .txt", "   ");
        row("title at the longest file name", longTitle + ".jpg", "file", longTitle + ".txt", longTitle);
        row("ampersand, placeholder and quotes", markup + ".jpg", "file", markup + ".txt", markup);
        row("right-to-left override", rightToLeft + ".jpg", "file", rightToLeft + ".txt", rightToLeft);
        row("picture is a link to a system file", "Zoo.jpg", "link", "Zoo.txt", "Zoo");
        row("picture is a folder", "Zoo.jpg", "folder", "Zoo.txt", QString());
        row("picture is a FIFO", "Zoo.jpg", "fifo", "Zoo.txt", QString());
        row("picture is a link to a FIFO", "Zoo.jpg", "fifo link", "Zoo.txt", QString());
        row("picture is a link to an endless device", "Zoo.jpg", "device", "Zoo.txt", QString());
        row("names file missing", "Zoo.jpg", "file", QString(), QString());
    }

    void setTitles()
    {
        QFETCH(QString, pictureFile);
        QFETCH(QString, pictureKind);
        QFETCH(QString, namesFile);
        QFETCH(QString, offeredAs);
        TestPlatform platform;
        const QString folder = platform.gameSetsFolder() + QLatin1Char('/');
        QVERIFY(QDir().mkpath(folder));
        if (pictureKind == QLatin1String("link"))
            QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), folder + pictureFile));
        else if (pictureKind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(folder + pictureFile));
        else if (pictureKind == QLatin1String("fifo"))
            makeSpecial(folder + pictureFile, Special::Fifo);
        else if (pictureKind == QLatin1String("fifo link"))
            makeSpecial(folder + pictureFile, Special::LinkToFifo);
        else if (pictureKind == QLatin1String("device"))
            makeSpecial(folder + pictureFile, Special::Device);
        else
            writeFile(folder + pictureFile, Composite);
        if (!namesFile.isEmpty())
            writeFile(folder + namesFile, line(numbered(24)));

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        w.GetGameSet_Action();
        GameSet &chooser = *w.chooser();
        QStringList offered = listed(chooser);
        offered.removeAll(QStringLiteral("Default Adult"));
        offered.removeAll(QStringLiteral("Default Child"));
        QCOMPARE(offered, offeredAs.isEmpty() ? QStringList() : QStringList{offeredAs});
        if (offeredAs.isEmpty())
            return;

        const QList<QListWidgetItem *> items = chooser.LB1->findItems(offeredAs, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        chooser.LB1->setCurrentItem(items.first());
        chooser.ChooseGameSet_Action();
        QCOMPARE(w.ThisGameSet->text(), offeredAs);
        QCOMPARE(app.prefs().CurrentGameSet, offeredAs);
        QCOMPARE(app.game().names(), tiles(numbered(24)));
        QVERIFY(platform.speech.spoken.isEmpty());
    }

    // The file that keeps the game in play, as a crash, a full disk or a hand could leave it: only
    // a game that can be put back exactly is offered; anything else is ignored without a word,
    // changes nothing, and is replaced by the game in play at its first call.
    void gameFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // "%F" stands for Zoo's fingerprint, "%O" for an order
        // "file", "link" (to a file elsewhere holding the bytes), "folder", "fifo", "fifo link" or
        // "device" (a link to one)
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("replaced");   // by the game in play after its first call
        const QByteArray valid = "#MarveloGame 1\n#Set Zoo\n#Fingerprint %F\n#Order %O\n#Calls 7\n#Shown 6\n"
                                 "#Review False\n#Named 0\n";
        const auto row = [](const char *name, const QByteArray &bytes, bool offered = false) {
            QTest::newRow(name) << bytes << QStringLiteral("file") << offered << true;
        };
        const auto with = [&valid](const char *from, const char *to) { return QByteArray(valid).replace(from, to); };
        const char *order = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23";
        row("a game as written, for comparison", valid, true);
        row("empty", "");
        row("cut off in its order", "#MarveloGame 1\n#Set Zoo\n#Fingerprint %F\n#Order 5,17,0,2");
        row("without its last line", valid.left(valid.lastIndexOf("#Named")));
        row("oversized", valid + QByteArray(1 << 20, '#'));
        row("NUL bytes", QByteArray(4096, '\0'));
        row("a fingerprint that does not match", with("%F", QByteArray(64, 'a').constData()));
        row("written by a newer version", with("#MarveloGame 1", "#MarveloGame 2"));
        row("a set name with path characters", with("#Set Zoo", "#Set ../../Marvelo/Game Sets/Zoo"));
        row("a set that does not exist", with("#Set Zoo", "#Set Nowhere"));
        row("a tile out of range", with("%O", QByteArray(order).replace("0,1,", "24,1,").constData()));
        row("a tile twice", with("%O", QByteArray(order).replace("0,1,", "1,1,").constData()));
        row("an order that is not a permutation", with("%O", QByteArray(order).replace(",23", "").constData()));
        row("a huge number of calls", with("#Calls 7", "#Calls 99999999999999999999"));
        row("a cell not yet called shown", with("#Shown 6", "#Shown 12"));
        row("no call", with("#Calls 7", "#Calls 0").replace("#Shown 6", "#Shown -1"));
        row("all 24 called", with("#Calls 7", "#Calls 24"));
        const auto special = [&valid](const char *name, const char *place, bool replaced) {
            QTest::newRow(name) << valid << QString::fromLatin1(place) << false << replaced;
        };
        special("a link to a valid game elsewhere", "link", true);
        special("a FIFO in its place", "fifo", true);
        special("a link to a FIFO in its place", "fifo link", true);
        special("a link to an endless device in its place", "device", true);
        // A folder cannot be replaced without deleting what is not the program's: the game is not
        // kept, and goes on.
        special("a folder in its place", "folder", false);
    }

    void gameFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, place);
        QFETCH(bool, offered);
        QFETCH(bool, replaced);
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        Fixtures::writeSet(files, SetName);
        writeFile(platform.preferencesFile(), Preferences);
        const QString path = platform.dataFolder() + QStringLiteral("/game.txt");
        bytes.replace("%F", SetFingerprint::of(files, SetName));
        bytes.replace("%O", "5,17,0,23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        const QString elsewhere = platform.root() + QStringLiteral("/elsewhere.txt");
        if (place == QLatin1String("file")) {
            writeFile(path, bytes);
        } else if (place == QLatin1String("link")) {
            writeFile(elsewhere, bytes);
            QVERIFY(QFile::link(elsewhere, path));
        } else if (place == QLatin1String("folder")) {
            makeSpecial(path, Special::Folder);
        } else if (place == QLatin1String("fifo")) {
            makeSpecial(path, Special::Fifo);
        } else if (place == QLatin1String("fifo link")) {
            makeSpecial(path, Special::LinkToFifo);
        } else {
            makeSpecial(path, Special::Device);
        }

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        QCOMPARE(platform.messages.questions.size(), offered ? 1 : 0);
        QCOMPARE(w.PlayNumber(), offered ? 6 : -1);
        QCOMPARE(w.ThisGameSet->text(), SetName);
        if (!offered && place == QLatin1String("file")) {
            app.keeper().flush();
            // Nothing to offer is nothing to keep: the file goes as the game starts.
            QVERIFY(!QFile::exists(path));
        }
        w.NewGame_Action();
        w.NextCall_Action();
        app.keeper().flush();
        const std::optional<SavedGame> kept = SavedGame::read(path);
        QCOMPARE(kept.has_value(), replaced);
        if (replaced) {
            QCOMPARE(kept->calls, 1);
            QCOMPARE(kept->order, app.game().order());
        }
        if (place == QLatin1String("link"))
            QCOMPARE(contentOf(elsewhere), bytes);
        QVERIFY(platform.messages.shown.isEmpty());
    }

    // The update record as the maker's server might send it, broken or hostile: the Update window
    // reports the current version, offers the version the record names (shown as plain text,
    // however odd), or closes; it never crashes and never opens anything by itself.
    void updateRecords_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::addColumn<QString>("version");       // as offered
        QTest::addColumn<QString>("explanation");   // null: not checked
        const auto record = [](const QByteArray &version, const QByteArray &free = "Yes",
                               const QByteArray &description = "Better printing.") -> QByteArray {
            return "<Update><CurrentVersion>" + version + "</CurrentVersion><Description>" + description
                   + "</Description><Free>" + free + "</Free></Update>";
        };
        const auto row = [](const char *name, const QByteArray &body, UpdateOutcome outcome,
                            const QString &version = QString(), const QString &explanation = QString()) {
            QTest::newRow(name) << body << outcome << version << explanation;
        };
        const QString hostile = QStringLiteral("<a href=\"file:///etc/passwd\">click</a><script>alert(1)</script>");
        row("current record, for comparison", record("1.1.0"), UpdateOutcome::Current);
        row("empty body", QByteArray(), UpdateOutcome::Closed);
        row("error page without tags", "<html><body><h1>502 Bad Gateway</h1></body></html>", UpdateOutcome::PaidUpgrade,
            QString());
        row("tags in another letter case", "<currentversion>1.1.0</currentversion>", UpdateOutcome::PaidUpgrade,
            QString());
        row("two fields", record("1.1"), UpdateOutcome::Current);
        row("leading blank", record(" 1.1.0"), UpdateOutcome::Current);
        row("a fourth field", record("1.1.0.7"), UpdateOutcome::Current);
        row("field beyond 64 bits", record("99999999999999999999999.1.0"), UpdateOutcome::FreeUpgrade,
            QStringLiteral("99999999999999999999999.1.0"));
        row("field at 2^32 + 1", record("4294967297.1.0"), UpdateOutcome::FreeUpgrade,
            QStringLiteral("4294967297.1.0"));
        row("negative field", record("-1.1.0"), UpdateOutcome::FreeUpgrade, QStringLiteral("-1.1.0"));
        row("older version", record("1.0.9", "no"), UpdateOutcome::PaidUpgrade, QStringLiteral("1.0.9"));
        row("only dots", record("........"), UpdateOutcome::FreeUpgrade, QStringLiteral("........"));
        row("no closing tag", "<CurrentVersion>2.0<Free>Yes</Free>", UpdateOutcome::FreeUpgrade, QString());
        row("closing tag first", "</CurrentVersion>2.0<CurrentVersion><Free>Yes</Free>", UpdateOutcome::FreeUpgrade,
            QString());
        row("tag twice: the first counts", record("1.1.0") + record("9.9.9"), UpdateOutcome::Current);
        row("markup in the description", record("2.0", "Yes", hostile.toUtf8()), UpdateOutcome::FreeUpgrade,
            QStringLiteral("2.0"), hostile);
        row("free in capitals", record("2.0", "YES"), UpdateOutcome::FreeUpgrade, QStringLiteral("2.0"));
        row("free with a blank", record("2.0", "Yes "), UpdateOutcome::PaidUpgrade, QStringLiteral("2.0"));
        row("invalid UTF-8", record("2.\xFF.0", "Yes", "caf\xE9"), UpdateOutcome::FreeUpgrade,
            QStringLiteral("2.\uFFFD.0"), QStringLiteral("caf\uFFFD"));
        row("NUL bytes", raw("<CurrentVersion>1.1.0\0</CurrentVersion>\0"), UpdateOutcome::Current);
        row("long description", record("2.0", "Yes", QByteArray(60000, 'd')), UpdateOutcome::FreeUpgrade,
            QStringLiteral("2.0"), QString(60000, QLatin1Char('d')));
        row("a record beyond 64 KB is refused", record("2.0", "Yes", QByteArray(500000, 'd')), UpdateOutcome::Refused);
    }

    void updateRecords()
    {
        QFETCH(QByteArray, body);
        QFETCH(UpdateOutcome, outcome);
        QFETCH(QString, version);
        QFETCH(QString, explanation);
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody(body);
        TestPlatform platform;
        platform.messages.questionAnswers = {QuestionAnswer::Cancel};

        CommandRouter router;
        MenuBar menuBar1(MenuBars::menuBar1(), router);
        QPointer<updateWindow> window = new updateWindow(platform.services(), menuBar1, server.url());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);

        QCOMPARE(platform.messages.beeps, outcome == UpdateOutcome::Refused ? 1 : 0);
        QVERIFY(platform.urls.opened.isEmpty());
        switch (outcome) {
        case UpdateOutcome::Refused:
            QCOMPARE(platform.messages.all(),
                     QStringList{updateWindow::communicationError(updateWindow::OversizedRecordCode)});
            break;
        case UpdateOutcome::Current:
            QCOMPARE(platform.messages.all(), QStringList{updateWindow::CurrentMessage});
            break;
        case UpdateOutcome::Closed:
            QVERIFY(platform.messages.all().isEmpty());
            break;
        case UpdateOutcome::FreeUpgrade:
        case UpdateOutcome::PaidUpgrade: {
            QCOMPARE(platform.messages.questions.size(), 1);
            QVERIFY(platform.messages.shown.isEmpty());
            const Question &question = platform.messages.questions.first();
            QVERIFY2(question.message.startsWith(QStringLiteral("Version ") + version
                                                 + QStringLiteral(" is now available. ")),
                     qPrintable(question.message.left(200)));
            QCOMPARE(question.message.contains(QStringLiteral("This is a free upgrade. ")),
                     outcome == UpdateOutcome::FreeUpgrade);
            if (!explanation.isNull())
                QCOMPARE(question.explanation, explanation);
            break;
        }
        }
    }

    // The update record compressed by the server, although the program asks for it uncompressed:
    // refused at the headers with the communication-error message, whatever it would inflate to,
    // so that no compressed byte is ever inflated.
    void compressedUpdateRecords_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("refusedWith");   // 0: read, and the version is current
        const QByteArray record = "<Update><CurrentVersion>1.1.0</CurrentVersion><Free>Yes</Free></Update>";
        const auto reply = [](const QByteArray &body, const char *encoding) {
            return RawHttpServer::answer(200, body, QByteArray("Content-Encoding: ") + encoding + "\r\n");
        };
        const int refused = updateWindow::OversizedRecordCode;
        QTest::newRow("gzip") << reply(Compression::compressed(record), "gzip") << refused;
        QTest::newRow("deflate") << reply(Compression::compressed(record, false), "deflate") << refused;
        QTest::newRow("gzip inflating to 50 MB")
            << reply(Compression::compressed(QByteArray(50 << 20, ' ')), "gzip") << refused;
        QTest::newRow("brotli") << reply(record, "br") << refused;
        QTest::newRow("gzip that is not") << reply(record, "gzip") << refused;
        QTest::newRow("gzip cut off") << reply(Compression::compressed(record).chopped(8), "gzip") << refused;
        QTest::newRow("identity, said aloud") << reply(record, "identity") << 0;
    }

    void compressedUpdateRecords()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, refusedWith);
        RawHttpServer server;
        server.reply = {reply, {}, true};
        TestPlatform platform;
        CommandRouter router;
        MenuBar menuBar1(MenuBars::menuBar1(), router);
        QPointer<updateWindow> window = new updateWindow(platform.services(), menuBar1, server.url());
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 20000);
        if (refusedWith == 0) {
            QCOMPARE(platform.messages.all(), QStringList{updateWindow::CurrentMessage});
            QCOMPARE(platform.messages.beeps, 0);
        } else {
            QCOMPARE(platform.messages.all(), QStringList{updateWindow::communicationError(refusedWith)});
            QCOMPARE(platform.messages.beeps, 1);
        }
    }

    // "Load Image" in the Game Maintenance window, with a file the user picked: a picture that
    // cannot be used is refused with its reason and nothing changes; one that can becomes the
    // 200 by 200 picture at hand, turned upright by its EXIF orientation.
    void loadImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");   // "file", "folder", "fifo", "fifo link", "device" or "missing"
        QTest::addColumn<ImageImport::Failure>("failure");
        QTest::addColumn<std::optional<QColor>>("topLeft");       // the picture at (10, 10)
        QTest::addColumn<std::optional<QColor>>("bottomRight");   // and at (190, 190)
        using F = ImageImport::Failure;
        const auto row = [](const char *name, const QByteArray &bytes, F failure,
                            std::optional<QColor> topLeft = std::nullopt,
                            std::optional<QColor> bottomRight = std::nullopt) {
            QTest::newRow(name) << bytes << QStringLiteral("file") << failure << topLeft << bottomRight;
        };
        const QByteArray photo = encode(halves(QSize(640, 480)));
        row("a good photo, for comparison", photo, F::None, Red, Blue);
        row("empty file", QByteArray(), F::Empty);
        row("text, not a picture", "GIF89a? no, just text", F::NotJpeg);
        row("PNG", encode(halves(QSize(640, 480)), "png"), F::NotJpeg);
        row("only the start marker", "\xFF\xD8\xFF", F::Incomplete);
        row("only the start and end markers", "\xFF\xD8\xFF\xD9", F::Undecodable);
        row("only the headers", photo.left(photo.indexOf("\xFF\xDA")), F::Incomplete);
        row("cut off half way", photo.left(photo.size() / 2), F::Incomplete);
        row("end marker missing", photo.chopped(2), F::Incomplete);
        row("segment length past the end", photo.left(4) + "\xFF\xFF" + photo.mid(6), F::Incomplete);
        row("junk after the end marker", photo + QByteArray(4096, '\x55'), F::None, Red, Blue);
        row("corrupt scan data", withCorruptScan(photo), F::None);
        row("progressive",
            encode(halves(QSize(640, 480)), "jpg", [](QImageWriter &w) { w.setProgressiveScanWrite(true); }), F::None,
            Red, Blue);
        row("greyscale", encode(flat(QSize(640, 480), Grey, QImage::Format_Grayscale8)), F::None, Grey, Grey);
        row("CMYK", sample("cmyk-red.jpg"), F::None, Red, Red);
        row("one pixel", encode(flat(QSize(1, 1), Red)), F::None, Red, Red);
        // Turned a quarter clockwise: the red top half comes to stand on the right, the blue on the left.
        row("EXIF orientation is applied", withExifRotation(photo), F::None, Blue, Red);
        row("header claims 0 by 0 pixels", withFrameSize(photo, 0, 0), F::Undecodable);
        row("header claims 60000 by 60000 pixels", withFrameSize(photo, 60000, 60000), F::TooLarge);
        row("progressive, as many scans as a picture may have", Fixtures::withExtraScans(halves(QSize(640, 480)), 280),
            F::None, Red, Blue);
        row("progressive, 1,000 empty scans", Fixtures::withExtraScans(halves(QSize(640, 480)), 1000), F::Undecodable);
        row("progressive, 200,000 empty scans", Fixtures::withExtraScans(halves(QSize(1600, 1200)), 200000),
            F::Undecodable);
        QTest::newRow("a folder instead of a file") << QByteArray() << QStringLiteral("folder") << F::Unreadable
                                                    << std::optional<QColor>() << std::optional<QColor>();
        for (const char *kind : {"fifo", "fifo link", "device"}) {
            QTest::newRow(qPrintable(QStringLiteral("a %1 instead of a file").arg(QLatin1String(kind))))
                << QByteArray() << QString::fromLatin1(kind) << F::Unreadable << std::optional<QColor>()
                << std::optional<QColor>();
        }
        QTest::newRow("a file gone since it was picked") << QByteArray() << QStringLiteral("missing") << F::Unreadable
                                                         << std::optional<QColor>() << std::optional<QColor>();
    }

    void loadImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(ImageImport::Failure, failure);
        QFETCH(std::optional<QColor>, topLeft);
        QFETCH(std::optional<QColor>, bottomRight);
        TestPlatform platform;
        const QString path = platform.root() + QStringLiteral("/pictures/photo.jpg");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            makeSpecial(path, Special::Fifo);
        else if (kind == QLatin1String("fifo link"))
            makeSpecial(path, Special::LinkToFifo);
        else if (kind == QLatin1String("device"))
            makeSpecial(path, Special::Device);
        else if (kind == QLatin1String("file"))
            writeFile(path, bytes);
        platform.fileDialog.answers = {path};

        App app(platform.services());
        app.start();
        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &w = app.maintenanceWindows()->gameSets();
        w.NewSet_Action();
        QTest::keyClicks(w.GameSetName, SetName);
        const QStringList before = QDir(platform.gameSetsFolder()).entryList(QDir::Files);
        const QStringList said = platform.messages.all();
        w.LoadJPG_Action();

        if (failure == ImageImport::Failure::None) {
            QCOMPARE(platform.messages.all(), said);
            const QImage picture = w.Canvas2->picture();
            QCOMPARE(picture.size(), ImageImport::TileSize);
            QCOMPARE(w.imageAtHand(), picture);
            if (topLeft)
                QVERIFY2(Fixtures::near(picture.pixelColor(10, 10), *topLeft),
                         qPrintable(picture.pixelColor(10, 10).name()));
            if (bottomRight)
                QVERIFY2(Fixtures::near(picture.pixelColor(190, 190), *bottomRight),
                         qPrintable(picture.pixelColor(190, 190).name()));
            QVERIFY(w.PictureName->isEnabled());
        } else {
            QCOMPARE(platform.messages.all(),
                     said + QStringList{ImageImport::message(failure, QStringLiteral("photo.jpg"))});
            QVERIFY(!w.Canvas2->hasPicture());
            QVERIFY(w.imageAtHand().isNull());
            QVERIFY(!w.PictureName->isEnabled());
            QVERIFY(w.GameSetName->isEnabled());
        }
        QCOMPARE(QDir(platform.gameSetsFolder()).entryList(QDir::Files), before);
        if (kind == QLatin1String("file"))
            QCOMPARE(contentOf(path), bytes);
    }
    // A composite with more scans than a picture may have, wherever the set is opened: at
    // start-up as the set in play, chosen in the chooser, edited in Game Maintenance. It is
    // refused as damaged (white tiles under its names) and never decoded.
    void aCompositeOfEndlessScansIsRefusedWhereverItIsOpened_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("at start-up") << "start-up";
        QTest::newRow("in the chooser") << "chooser";
        QTest::newRow("in Game Maintenance") << "maintenance";
    }

    void aCompositeOfEndlessScansIsRefusedWhereverItIsOpened()
    {
        QFETCH(QString, where);
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        const QByteArray bomb = Fixtures::withExtraScans(halves(QSize(1600, 600)), 200000);
        writeFile(files.picturePath(SetName), bomb);
        writeFile(files.namesPath(SetName), line(numbered(24)));
        if (where == QLatin1String("start-up"))
            writeFile(platform.preferencesFile(), Preferences);

        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        if (where == QLatin1String("chooser")) {
            w.GetGameSet_Action();
            GameSet *chooser = w.chooser();
            const QList<QListWidgetItem *> zoo = chooser->LB1->findItems(SetName, Qt::MatchExactly);
            QCOMPARE(zoo.size(), 1);
            chooser->LB1->setCurrentItem(zoo.constFirst());
            chooser->ChooseGameSet_Action();
        } else if (where == QLatin1String("maintenance")) {
            app.MaintainGameSetsOpenGameSetsWindow();
            GameSets &maintenance = app.maintenanceWindows()->gameSets();
            maintenance.editSet(SetName);
        }

        const bool edited = where == QLatin1String("maintenance");
        const GameSetContents &opened = edited ? app.maintenanceWindows()->gameSets().editedSet()
                                               : GameSetContents{{}, app.game().tiles(), app.game().names()};
        QCOMPARE(opened.names, tiles(numbered(24)));
        for (const int tile : {0, 23})
            QCOMPARE(opened.tiles[tile].pixelColor(100, 100), White);
        if (where != QLatin1String("maintenance"))
            QCOMPARE(w.ThisGameSet->text(), SetName);
        QCOMPARE(contentOf(files.picturePath(SetName)), bomb);
    }

    // A picture that its owner cuts short and writes back again and again while it is read (a
    // file on a shared folder): "Load Image" and the composite of a set read it whole, or find
    // it unreadable; it used to be mapped into memory, and the cut killed the program (SIGBUS).
    void aPictureCutShortWhileItIsReadNeverKillsTheReader_data()
    {
        QTest::addColumn<bool>("composite");
        QTest::newRow("Load Image") << false;
        QTest::newRow("a set's composite") << true;
    }

    void aPictureCutShortWhileItIsReadNeverKillsTheReader()
    {
        QFETCH(bool, composite);
        QImage noise(QSize(2400, 1800), QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = qRgb((x * 7 + y * 13) & 0xFF, (x * y) & 0xFF, ((x ^ y) * 5) & 0xFF);
        }
        const QByteArray full = encode(noise);
        const QByteArray half = full.left(full.size() / 2);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/shared.jpg");
        writeFile(path, full);
        std::atomic<bool> stop{false};
        std::thread owner([&] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
            while (!stop) {
                [[maybe_unused]] const int cut = ::ftruncate(fd, half.size());
                [[maybe_unused]] const ssize_t written =
                    ::pwrite(fd, full.constData() + half.size(), size_t(full.size() - half.size()), half.size());
            }
            ::close(fd);
        });
        std::map<QString, int> outcomes;
        for (int round = 0; round < 20; ++round) {
            if (composite) {
                ++outcomes[GameSetFiles::loadPicture(path).isNull() ? "unreadable" : "read"];
                continue;
            }
            const ImageImport::Result result = ImageImport::load(path);
            QVERIFY(result.failure == ImageImport::Failure::None || result.failure == ImageImport::Failure::Unreadable
                    || result.failure == ImageImport::Failure::Incomplete);
            QCOMPARE(result.picture.isNull(), result.failure != ImageImport::Failure::None);
            ++outcomes[result.failure == ImageImport::Failure::None ? "read" : "unreadable"];
        }
        stop = true;
        owner.join();
        qInfo("20 reads while cut short and written back: %d read, %d unreadable", outcomes["read"],
              outcomes["unreadable"]);
    }
};

MARVELO_TEST_MAIN(tst_badinput)
#include "tst_badinput.moc"
