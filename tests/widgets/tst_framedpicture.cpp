#include "TestMain.h"
#include "data/TileGrid.h"
#include "widgets/BorderFrame.h"
#include "widgets/PictureCanvas.h"

#include <QPainter>
#include <QRandomGenerator>

#include <array>
#include <cmath>

namespace {
// Two frames that touch, as on a board row, each with its canvas one pixel inside.
struct Row
{
    QWidget parent;
    std::array<BorderFrame *, 2> frames{};
    std::array<PictureCanvas *, 2> canvases{};

    Row()
    {
        parent.resize(240, 140);
        for (int i = 0; i < 2; ++i) {
            frames[i] = new BorderFrame(&parent);
            frames[i]->setGeometry(20 + 95 * i, 21, 95, 95);
            canvases[i] = new PictureCanvas(&parent);
            canvases[i]->setGeometry(21 + 95 * i, 22, 93, 93);
            frames[i]->holdCanvas(canvases[i]);
        }
    }

    // What a screen with this many pixels per logical pixel shows of the row.
    QImage shownAt(qreal scale)
    {
        QImage image((QSizeF(parent.size()) * scale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::gray);
        parent.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }
};

int boundary(qreal position)
{
    return int(std::floor(position + 0.5));
}

bool isBlack(QRgb pixel)
{
    return qGray(pixel) < 40;
}

QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
    }
    return image;
}

QImage filled(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}
}

class TestFramedPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scales_data()
    {
        QTest::addColumn<qreal>("scale");
        for (qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0})
            QTest::addRow("%g", scale) << scale;
    }

    // Each frame keeps a whole black line on each of its four sides, on its own pixels: where two
    // frames touch, both lines are there, one either side of the boundary.
    void framesKeepTheirFourEdges_data() { scales_data(); }
    void framesKeepTheirFourEdges()
    {
        QFETCH(qreal, scale);
        Row row;
        row.canvases[0]->setPicture(filled(93, Qt::yellow));
        const QImage image = row.shownAt(scale);
        for (int i = 0; i < 2; ++i) {
            const QRectF place(QPointF(row.frames[i]->pos()) * scale, QSizeF(row.frames[i]->size()) * scale);
            const int left = boundary(place.left());
            const int right = boundary(place.right()) - 1;
            const int top = boundary(place.top());
            const int bottom = boundary(place.bottom()) - 1;
            for (int along = top + 2; along <= bottom - 2; ++along) {
                QVERIFY2(isBlack(image.pixel(left, along)),
                         qPrintable(QStringLiteral("left of %1 at %2").arg(i).arg(along)));
                QVERIFY2(isBlack(image.pixel(right, along)),
                         qPrintable(QStringLiteral("right of %1 at %2").arg(i).arg(along)));
                QVERIFY(!isBlack(image.pixel(left + std::max(1, boundary(scale)), along)));
                QVERIFY(!isBlack(image.pixel(right - std::max(1, boundary(scale)), along)));
            }
            for (int along = left + 2; along <= right - 2; ++along) {
                QVERIFY2(isBlack(image.pixel(along, top)),
                         qPrintable(QStringLiteral("top of %1 at %2").arg(i).arg(along)));
                QVERIFY2(isBlack(image.pixel(along, bottom)),
                         qPrintable(QStringLiteral("bottom of %1 at %2").arg(i).arg(along)));
            }
        }
        // The shared boundary: the first frame's right edge and the second's left edge.
        const int shared = boundary(115 * scale);
        QVERIFY(isBlack(image.pixel(shared - 1, boundary(60 * scale))));
        QVERIFY(isBlack(image.pixel(shared, boundary(60 * scale))));
        // Inside: the picture and the white of the empty frame.
        QCOMPARE(QColor(image.pixel(boundary(60 * scale), boundary(60 * scale))), QColor(Qt::yellow));
        QCOMPARE(QColor(image.pixel(boundary(160 * scale), boundary(60 * scale))), QColor(Qt::white));
    }

    // Where the screen has more pixels than the thumbnail, the picture comes from the full tile.
    void picturesComeFromTheTileAtTheScreensPixels_data() { scales_data(); }
    void picturesComeFromTheTileAtTheScreensPixels()
    {
        QFETCH(qreal, scale);
        Row row;
        // A thumbnail and a tile that can be told apart.
        row.canvases[0]->setPicture(filled(93, Qt::green), filled(200, Qt::blue));
        const QImage image = row.shownAt(scale);
        const QColor shown = image.pixelColor(boundary(60 * scale), boundary(60 * scale));
        QCOMPARE(shown, scale == 1.0 ? QColor(Qt::green) : QColor(Qt::blue));
    }

    void picturesAreSmoothNotPixelDoubled()
    {
        Row row;
        const QImage tile = noise(200);
        row.canvases[0]->setPicture(TileGrid::thumbnail(tile), tile);
        const QImage image = row.shownAt(2.0);
        // Doubled pixels come in equal pairs; from the tile, neighbours differ across the picture.
        int equalPairs = 0;
        int pairs = 0;
        for (int y = 50; y < 220; y += 3) {
            for (int x = 50; x < 220; x += 2) {
                ++pairs;
                if (image.pixel(x, y) == image.pixel(x + 1, y))
                    ++equalPairs;
            }
        }
        QVERIFY2(equalPairs * 4 < pairs, qPrintable(QStringLiteral("%1 of %2 pairs equal").arg(equalPairs).arg(pairs)));
    }

    void thumbnailIsTheTileScaledSmoothly()
    {
        const QImage tile = filled(200, Qt::red);
        const QImage small = TileGrid::thumbnail(tile);
        QCOMPARE(small.size(), QSize(93, 93));
        QCOMPARE(small.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(small.pixelColor(92, 92), QColor(Qt::red));
        QCOMPARE(TileGrid::drawnAt(tile, QSize(372, 372)).pixelColor(371, 0), QColor(Qt::red));
        // No tile: a white cell.
        QCOMPARE(TileGrid::thumbnail(QImage()).pixelColor(46, 46), QColor(Qt::white));
    }
};

MARVELO_TEST_MAIN(TestFramedPicture)

#include "tst_framedpicture.moc"
