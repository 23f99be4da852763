/*
 * Tests ImageImport, which turns JPEG bytes or a JPEG file into a 200×200 RGB32 tile or a Failure
 * code. Each row builds its JPEG in memory with JpegSamples, sometimes stamping an orientation or
 * patching the frame size, then checks the result. For good input the test probes the tile's
 * colours to show that it is stretched to the full square and turned upright. For bad input it
 * checks that the failure code is the expected one and that no picture comes back.
 */
#include "Fixtures.h"
#include "JpegSamples.h"
#include "TestMain.h"
#include "maintenance/ImageImport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

using ImageImport::Failure;

class TestImageImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row's quarters list follows the probe order used below: top-left, top-right,
    // bottom-left, bottom-right. For the "turned 180" row, the tile's top-left quarter must show
    // the source's BottomRight colour.
    void picturesBecomeUprightTiles_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation");
        // Colours expected in the top-left, top-right, bottom-left and bottom-right quarters.
        QTest::addColumn<QList<QColor>>("quarters");

        using namespace JpegSamples;
        const QList<QColor> upright{TopLeft, TopRight, BottomLeft, BottomRight};
        QTest::newRow("square") << QSize(400, 400) << 1 << upright;
        QTest::newRow("wide, squeezed") << QSize(400, 200) << 1 << upright;
        QTest::newRow("smaller than a tile") << QSize(60, 40) << 1 << upright;
        QTest::newRow("12 megapixels") << QSize(4000, 3000) << 1 << upright;
        QTest::newRow("turned 180") << QSize(400, 400) << 3
                                    << QList<QColor>{BottomRight, BottomLeft, TopRight, TopLeft};
        QTest::newRow("turned 90 clockwise")
            << QSize(400, 400) << 6 << QList<QColor>{BottomLeft, TopLeft, BottomRight, TopRight};
        QTest::newRow("turned 90 anticlockwise")
            << QSize(400, 400) << 8 << QList<QColor>{TopRight, BottomRight, TopLeft, BottomLeft};
        QTest::newRow("mirrored") << QSize(400, 400) << 2 << QList<QColor>{TopRight, TopLeft, BottomRight, BottomLeft};
        QTest::newRow("wide phone photo turned clockwise")
            << QSize(4000, 3000) << 6 << QList<QColor>{BottomLeft, TopLeft, BottomRight, TopRight};
    }

    // The JPEG stays as the encoder wrote it when the orientation is 1, so the upright rows read a
    // file with no stamped orientation.
    void picturesBecomeUprightTiles()
    {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        QFETCH(QList<QColor>, quarters);
        QByteArray jpeg = JpegSamples::encode(JpegSamples::quadrants(size));
        if (orientation != 1)
            jpeg = JpegSamples::withOrientation(jpeg, orientation);

        const ImageImport::Result result = ImageImport::decode(jpeg);
        QCOMPARE(result.failure, Failure::None);
        // Every size must come out as the same square, from 60×40 up to 4000×3000, so small
        // pictures are enlarged and large ones are reduced.
        QCOMPARE(result.picture.size(), QSize(200, 200));
        QCOMPARE(result.picture.format(), QImage::Format_RGB32);
        // Each probe sits at the centre of a 100×100 quarter, far from the edges where JPEG
        // blurring mixes neighbouring colours. This is also why colours are compared with near
        // rather than for equality.
        const QPoint probes[] = {{50, 50}, {150, 50}, {50, 150}, {150, 150}};
        for (int k = 0; k < 4; ++k) {
            const QColor actual = result.picture.pixelColor(probes[k]);
            QVERIFY2(Fixtures::near(actual, quarters[k]),
                     qPrintable(QStringLiteral("quarter %1 is %2").arg(k).arg(actual.name())));
        }
    }

    // The 400×200 picture has a band 100 columns wide. Stretched to 200×200, the band should cover
    // columns 0 to 49 over the full height. A centre crop would lose the band, so (20,3) would not
    // match. Letterboxing would leave padding at y=3. Keeping the band 100 wide would make
    // (80,100) TopLeft.
    void stretchKeepsNeitherAspectNorCrops()
    {
        // A band along the left quarter of a 2:1 picture stays a band along the left
        // quarter, from the top edge to the bottom edge.
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(JpegSamples::BottomLeft);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 100; ++x)
                picture.setPixelColor(x, y, JpegSamples::TopLeft);
        const QImage tile = ImageImport::decode(JpegSamples::encode(picture, 95)).picture;
        QVERIFY(Fixtures::near(tile.pixelColor(20, 3), JpegSamples::TopLeft));
        QVERIFY(Fixtures::near(tile.pixelColor(20, 196), JpegSamples::TopLeft));
        QVERIFY(Fixtures::near(tile.pixelColor(80, 100), JpegSamples::BottomLeft));
        QVERIFY(Fixtures::near(tile.pixelColor(196, 3), JpegSamples::BottomLeft));
    }

    // There is one row for each way the input can fail. The 2-byte prefix counts as NotJpeg, while
    // the 300-byte prefix counts as Incomplete.
    void incompleteOrForeignBytesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Failure>("failure");

        const QByteArray jpeg = JpegSamples::encode(JpegSamples::photoLike(QSize(300, 200)));
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            JpegSamples::quadrants(QSize(40, 40)).save(&buffer, "png");
        }
        QTest::newRow("empty") << QByteArray() << Failure::Empty;
        QTest::newRow("text") << QByteArray("Lion,Tiger,Bear\n") << Failure::NotJpeg;
        QTest::newRow("PNG picture") << png << Failure::NotJpeg;
        QTest::newRow("start-of-image marker only") << jpeg.left(2) << Failure::NotJpeg;
        QTest::newRow("cut in the headers") << jpeg.left(300) << Failure::Incomplete;
        QTest::newRow("cut in the picture data") << jpeg.left(jpeg.size() / 2) << Failure::Incomplete;
        QTest::newRow("end-of-image marker missing") << jpeg.chopped(2) << Failure::Incomplete;
        // Only the frame size in the header is changed, so the decoder must refuse it as TooLarge
        // or Undecodable from the header alone.
        QTest::newRow("beyond the allocation limit")
            << JpegSamples::withFrameSize(jpeg, QSize(65500, 65500)) << Failure::TooLarge;
        QTest::newRow("no picture size") << JpegSamples::withFrameSize(jpeg, QSize(0, 0)) << Failure::Undecodable;
    }

    void incompleteOrForeignBytesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Failure, failure);
        const ImageImport::Result result = ImageImport::decode(bytes);
        QCOMPARE(result.failure, failure);
        // A refusal never comes with a partial picture.
        QVERIFY(result.picture.isNull());
    }

    // These rows are valid JPEG variants that a strict end-of-data check could wrongly refuse:
    // progressive scans, zero bytes after the end marker, and an EXIF block with orientation 1.
    void unusualButCompleteFilesAreRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QImage picture = JpegSamples::photoLike(QSize(320, 240));
        QByteArray progressive;
        {
            QBuffer buffer(&progressive);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "jpeg");
            writer.setProgressiveScanWrite(true);
            writer.write(picture);
        }
        const QByteArray plain = JpegSamples::encode(picture);
        QTest::newRow("progressive") << progressive;
        QTest::newRow("bytes after the end-of-image marker") << (plain + QByteArray(64, '\0'));
        QTest::newRow("with EXIF block") << JpegSamples::withOrientation(plain, 1);
    }

    void unusualButCompleteFilesAreRead()
    {
        QFETCH(QByteArray, bytes);
        // isCompleteJpeg and decode must agree on each of these inputs.
        QVERIFY(ImageImport::isCompleteJpeg(bytes));
        QCOMPARE(ImageImport::decode(bytes).failure, Failure::None);
    }

    void filesAreReadFromDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(JpegSamples::encode(JpegSamples::quadrants(QSize(300, 300))));
        file.close();
        // load is called twice on the same path, so reading a file leaves it usable for a later
        // load.
        QCOMPARE(ImageImport::load(path).failure, Failure::None);
        QCOMPARE(ImageImport::load(path).picture.size(), QSize(200, 200));
        QCOMPARE(ImageImport::load(dir.filePath(QStringLiteral("missing.jpg"))).failure, Failure::Unreadable);
        // A path to a folder gets the same Unreadable failure as a missing file.
        QCOMPARE(ImageImport::load(dir.path()).failure, Failure::Unreadable);
    }
};

MARVELO_TEST_MAIN(TestImageImport)
#include "tst_imageimport.moc"
