/*
 * Tests CardGeneration's two jobs. makeThumbnails and thumbnailPixelRatio scale each tile to a
 * cell-sized image and crop it. startArrangement and nextCard set up the call order used for cards
 * and shuffle it between cards.
 */
#include "TestMain.h"
#include "printing/CardGeneration.h"

#include <algorithm>
#include <numeric>

class TestCardGeneration : public QObject
{
    Q_OBJECT

private:
    // Red tells the source column and green the source row, so a thumbnail pixel shows
    // which part of the tile landed on it.
    static QImage coordinateTile()
    {
        QImage tile(TileGrid::Side, TileGrid::Side, QImage::Format_RGB32);
        for (int y = 0; y < tile.height(); ++y) {
            for (int x = 0; x < tile.width(); ++x)
                tile.setPixel(x, y, qRgb(x, y, 128));
        }
        return tile;
    }

    static bool isPermutation(const CallOrder &order)
    {
        // Sorted on a copy, so the caller's order stays as it was.
        CallOrder sorted = order;
        std::sort(sorted.begin(), sorted.end());
        CallOrder identity;
        std::iota(identity.begin(), identity.end(), 0);
        return sorted == identity;
    }

private Q_SLOTS:
    void thumbnailsHoldTheTileScaledToTheCellAndCropped_data()
    {
        QTest::addColumn<int>("cellSize");
        // The portrait and landscape cell sizes, as in the card layouts of tst_cardpage.
        QTest::newRow("portrait") << 112;
        QTest::newRow("landscape") << 67;
    }

    void thumbnailsHoldTheTileScaledToTheCellAndCropped()
    {
        QFETCH(int, cellSize);
        TilePictures tiles;
        tiles.fill(coordinateTile());
        tiles[5] = QImage();   // a tile without a picture prints blank

        const CardThumbnails thumbnails = CardGeneration::makeThumbnails(tiles, cellSize);
        // Device pixels per logical unit; a ratio times the cell size of at least the tile side
        // means the thumbnail never has fewer pixels than the tile.
        const int ratio = CardGeneration::thumbnailPixelRatio(cellSize);
        QVERIFY2(ratio * cellSize >= TileGrid::Side, "finer than the tile, so no detail is lost");
        for (const QImage &thumbnail : thumbnails) {
            // Two units smaller than the cell, which leaves a one-unit border inside the cell's
            // frame.
            QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(cellSize - 2, cellSize - 2));
            QCOMPARE(thumbnail.size(), QSize(cellSize - 2, cellSize - 2) * ratio);
        }
        QCOMPARE(thumbnails[5].pixel(thumbnails[5].width() / 2, thumbnails[5].height() / 2), qRgb(255, 255, 255));

        // The tile is scaled by cellSize / 200, so the last pixel shows the tile about two
        // units short of its edge: the right and bottom strips fall off.
        const QImage &thumbnail = thumbnails[0];
        const int last = thumbnail.width() - 1;
        // Tile units per thumbnail pixel when the whole tile maps onto cellSize × ratio pixels.
        // Pixel i's centre then falls at (i + 0.5) × that value − 0.5 in the tile. The thumbnail
        // is two units short of the cell, so its last pixel lands short of the tile's edge.
        const double sourcePerPixel = double(TileGrid::Side) / (cellSize * ratio);
        const double expectedLast = (last + 0.5) * sourcePerPixel - 0.5;
        const double expectedMiddle = (last / 2 + 0.5) * sourcePerPixel - 0.5;
        // Keeps the expected crop clear of the last tile column, so a thumbnail showing the whole
        // tile would fail the checks below.
        QVERIFY2(expectedLast < TileGrid::Side - 3, "the crop is large enough to be told apart");
        const QRgb corner = thumbnail.pixel(last, last);
        QVERIFY2(qAbs(qRed(corner) - expectedLast) <= 1.5, qPrintable(QString::number(qRed(corner))));
        QVERIFY2(qAbs(qGreen(corner) - expectedLast) <= 1.5, qPrintable(QString::number(qGreen(corner))));
        const QRgb middle = thumbnail.pixel(last / 2, last / 2);
        QVERIFY(qAbs(qRed(middle) - expectedMiddle) <= 1.5);
        QVERIFY(qAbs(qGreen(middle) - expectedMiddle) <= 1.5);
        // The left and top edges are not cropped: pixel 0 maps to about source column 0.
        QVERIFY(qRed(thumbnail.pixel(0, 0)) <= 1);
    }

    void arrangementStartsInTileOrderAndShufflesToPermutations()
    {
        CallOrder order;
        // A value outside 0 to 23's usual order, so the check below proves startArrangement writes
        // every entry.
        order.fill(7);
        CardGeneration::startArrangement(order);
        for (int i = 0; i < 24; ++i)
            QCOMPARE(order[i], i);

        const CallOrder identity = order;
        bool moved = false;
        for (int card = 0; card < 10; ++card) {
            const CallOrder before = order;
            CardGeneration::nextCard(order);
            QVERIFY(isPermutation(order));
            // Ten random shuffles may include one that leaves the order unchanged, so only some
            // change is required.
            moved = moved || order != before;
        }
        QVERIFY(moved);
        QVERIFY(order != identity);
    }
};

MARVELO_TEST_MAIN(TestCardGeneration)
#include "tst_cardgeneration.moc"
