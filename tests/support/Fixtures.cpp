#include "Fixtures.h"

#include "data/GameSetFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cstdlib>

namespace Fixtures {

QColor tileColour(int tile)
{
    return QColor::fromHsv((tile * 360 / 24) % 360, 200, 100 + (tile % 3) * 70);
}

QImage colourComposite()
{
    QImage composite = TileGrid::blankComposite();
    QPainter painter(&composite);
    for (int i = 0; i < TileGrid::Count; ++i)
        painter.fillRect(QRect(TileGrid::origin(i), QSize(TileGrid::Side, TileGrid::Side)), tileColour(i));
    return composite;
}

TileNames numberedNames()
{
    TileNames names;
    for (int i = 0; i < TileGrid::Count; ++i)
        names[i] = QStringLiteral("Tile %1").arg(i);
    return names;
}

void writeSet(const GameSetFiles &files, const QString &name, const TileNames &names)
{
    files.ensureFolder();
    files.writeComposite(name, colourComposite());
    files.writeNames(name, names);
}

bool near(QColor actual, QColor expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

void writeJpeg(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "jpg", 95);
}

QByteArray withExtraScans(const QImage &picture, int extraScans)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    const qsizetype end = jpeg.lastIndexOf("\xFF\xD9");
    // An AC table whose only code, one bit long, means "the next 2^14 or more blocks hold nothing"
    // (EOB14), so that a single code covers every block of a picture up to 4096 by 4096.
    const QByteArray table = QByteArray("\xFF\xC4\x00\x14\x11\x01", 6) + QByteArray(15, '\0') + "\xE0";
    // Component 1, AC table 1, coefficients 1 to 63, no successive approximation; then the code
    // with fourteen zero bits, padded with ones.
    const QByteArray scan("\xFF\xDA\x00\x08\x01\x01\x01\x01\x3F\x00\x00\x01", 12);
    QByteArray scans;
    scans.reserve(scan.size() * extraScans);
    for (int i = 0; i < extraScans; ++i)
        scans += scan;
    return jpeg.left(end) + table + scans + jpeg.mid(end);
}

}
