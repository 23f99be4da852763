#include "Fixtures.h"

#include "data/GameSetFiles.h"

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

}
