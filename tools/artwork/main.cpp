// Renders the two built-in game sets as composite JPEGs.
//
//   marvelo-artwork OUTPUT_FOLDER
//
// writes "Default Adult.jpg" and "Default Child.jpg" into OUTPUT_FOLDER.

#include "drawn.h"
#include "emoji.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <array>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace artwork;

// Matches the 200x200 logical square the drawn pictures paint around; the finished sheet is 8 x
// 200 by 3 x 200, so 1600x600 pixels.
constexpr int kTileSide = 200;
constexpr int kColumns = 8;
constexpr int kRows = 3;
// 24 tiles, so each GameSet must list exactly 24 entries, placed row by row.
constexpr int kTileCount = kColumns * kRows;
// Leaves a margin of 17 px around the picture's longer side.
constexpr int kPictureSide = 166;
constexpr int kJpegQuality = 90;

// Pictures are painted large and reduced once at the end, which gives clean
// edges without relying on the painter's antialiasing at tile size.
constexpr int kSupersample = 6;
// Painters may reach this far outside their nominal square.
constexpr int kOverdraw = 60;

using Paint = std::function<void(QPainter &)>;

// The name appears only in error messages; paint draws the picture in tile coordinates before any
// cropping.
struct Tile
{
    const char *name;
    Paint paint;
};

using GameSet = std::array<Tile, kTileCount>;

// The glyph is fetched when the tile is painted, not when the set is built, and is scaled to the
// full tile height and centred across. A glyph 100 wide and 80 high becomes 250 wide at x = -25.
// Because the layer reaches only 60 units past each side, a glyph 1.6 times as wide as it is high
// or wider touches the layer edge and is rejected by renderTile.
Paint emoji(char32_t codePoint)
{
    return [codePoint](QPainter &p) {
        const QImage glyph = emojiGlyph(codePoint);
        const qreal height = kTileSide;
        const qreal width = height * glyph.width() / glyph.height();
        p.drawImage(QRectF((kTileSide - width) / 2, 0, width, height), glyph);
    };
}

// Names must stay in step with the program's own definitions of these sets.
GameSet adultSet()
{
    // Entry i goes to column i % 8 and row i / 8, so Dominoes at index 15 sits at the right end of
    // the second row.
    return {{
        {"Baseball", emoji(0x26BE)},
        {"Basketball", emoji(0x1F3C0)},
        {"Boxing", emoji(0x1F94A)},
        {"Camping", emoji(0x1F3D5)},
        {"Croquet", paintCroquet},
        {"Horse Jumping", paintHorseJumping},
        {"Weight Lifting", emoji(0x1F3CB)},
        {"Jumping Rope", paintJumpingRope},
        {"Fencing", emoji(0x1F93A)},
        {"Football", emoji(0x1F3C8)},
        {"Hockey", emoji(0x1F3D2)},
        {"Archery", emoji(0x1F3F9)},
        {"Hunting", paintHunting},
        {"Badminton", paintBadminton},
        {"Chess", emoji(0x265F)},
        {"Dominoes", paintDominoes},
        {"Horseshoes", paintHorseshoes},
        {"Roller Skating", emoji(0x1F6FC)},
        {"Shuffleboard", paintShuffleboard},
        {"Polo", paintPolo},
        {"Surf Boarding", emoji(0x1F3C4)},
        {"Swimming", emoji(0x1F3CA)},
        {"Tennis", emoji(0x1F3BE)},
        {"Running", emoji(0x1F3C3)},
    }};
}

GameSet childSet()
{
    return {{
        {"Duck", emoji(0x1F986)},   {"Whale", emoji(0x1F40B)},    {"Bear", emoji(0x1F43B)},
        {"Bird", emoji(0x1F426)},   {"Lion", emoji(0x1F981)},     {"Cat", emoji(0x1F408)},
        {"Cow", emoji(0x1F404)},    {"Deer", emoji(0x1F98C)},     {"Dog", emoji(0x1F415)},
        {"Parrot", emoji(0x1F99C)}, {"Turkey", emoji(0x1F983)},   {"Donkey", emoji(0x1FACF)},
        {"Eagle", emoji(0x1F985)},  {"Elephant", emoji(0x1F418)}, {"Fish", emoji(0x1F41F)},
        {"Frog", emoji(0x1F438)},   {"Goat", emoji(0x1F410)},     {"Chicken", emoji(0x1F414)},
        {"Hippo", emoji(0x1F99B)},  {"Giraffe", emoji(0x1F992)},  {"Camel", emoji(0x1F42B)},
        {"Zebra", emoji(0x1F993)},  {"Horse", emoji(0x1F40E)},    {"Llama", emoji(0x1F999)},
    }};
}

QImage renderTile(const Tile &tile)
{
    // (200 + 2 * 60) * 6 = 1920 pixels on a side, covering logical coordinates -60 to 260.
    const int span = (kTileSide + 2 * kOverdraw) * kSupersample;
    QImage layer(span, span, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.scale(kSupersample, kSupersample);
        // The translation is applied after the scale, so it is in logical units: the tile origin
        // lands 360 pixels in from the top-left corner.
        painter.translate(kOverdraw, kOverdraw);
        tile.paint(painter);
    }

    const QRect bounds = visibleBounds(layer);
    if (bounds.isEmpty())
        throw std::runtime_error(std::string("nothing painted for ") + tile.name);
    // Touching the border means the picture may have run past the layer, so it fails here instead
    // of being cropped without notice.
    if (bounds.left() == 0 || bounds.top() == 0 || bounds.right() == span - 1 || bounds.bottom() == span - 1)
        throw std::runtime_error(std::string("picture cut off at the edge: ") + tile.name);

    // A crop of 1200x900 fits to 166x125 and is centred at (17, 37); the JPEG tile then shows the
    // same margins whatever the painter's size.
    const QImage picture =
        layer.copy(bounds).scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG keeps no alpha, so transparent areas are flattened onto white here.
    QImage result(kTileSide, kTileSide, QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter painter(&result);
    painter.drawImage((kTileSide - picture.width()) / 2, (kTileSide - picture.height()) / 2, picture);
    return result;
}

QImage composite(const GameSet &set)
{
    QImage sheet(kColumns * kTileSide, kRows * kTileSide, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < kTileCount; ++i)
        painter.drawImage((i % kColumns) * kTileSide, (i / kColumns) * kTileSide, renderTile(set[i]));
    return sheet;
}

void writeJpeg(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image))
        throw std::runtime_error((path + ": " + writer.errorString()).toStdString());
}

}   // namespace

int main(int argc, char *argv[])
{
    // The tool never shows a window; this lets it run on a machine without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    // The list holds the program name plus the folder; a wrong count exits with 2, and other
    // failures exit with 1.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: marvelo-artwork OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir output(arguments.at(1));
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "marvelo-artwork: cannot create %s\n", qPrintable(output.path()));
        return 1;
    }

    try {
        // The font check runs before either file is written; a missing glyph in the child set
        // still leaves the adult file written.
        requireEmojiFont();
        writeJpeg(composite(adultSet()), output.filePath(QStringLiteral("Default Adult.jpg")));
        writeJpeg(composite(childSet()), output.filePath(QStringLiteral("Default Child.jpg")));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "marvelo-artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
