// A picture is decoded within bounds whatever its bytes say: a JPEG with more scans than real
// ones have is refused before decoding, a decode that runs out of time or meets the program's
// ending gives up, and the decoder runs on any thread.
#include "Fixtures.h"
#include "TestMain.h"
#include "data/Interruption.h"
#include "data/PictureDecoder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>

#include <atomic>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using PictureDecoder::Outcome;

namespace {
// An RGB32 picture of a single colour; such a picture compresses to few bytes and decodes quickly.
QImage flat(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes into memory in the given format. progressive asks the JPEG writer for a picture spread
// over several scans instead of one.
QByteArray encode(const QImage &image, const char *format = "jpg", bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Atomic because, in the interruption test, another thread sets it while the decode reads it.
std::atomic<bool> endingAsked{false};
// A plain function, so that its address can be handed to Interruption::setCheck.
bool asked()
{
    return endingAsked.load();
}
}

// Lets Outcome be used as a QTest data column.
Q_DECLARE_METATYPE(Outcome)

class TestPictureDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function, so that neither the flag nor the check carries over into the
    // next test.
    void cleanup()
    {
        endingAsked = false;
        Interruption::setCheck(nullptr);
    }

    // The segment walk counts scans however the file ends.
    void scansAreCounted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isJpeg");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("scans");
        const QImage picture = flat(QSize(64, 48), Qt::red);
        const QByteArray baseline = encode(picture);
        QTest::newRow("baseline: one scan") << baseline << true << true << 1;
        // The encoder writes ten scans for a progressive picture, as the row's name records.
        QTest::newRow("progressive: the encoder's ten") << encode(picture, "jpg", true) << true << true << 10;
        // withExtraScans adds to a ten-scan encoding: 10 + 5 = 15.
        QTest::newRow("five extra scans") << Fixtures::withExtraScans(picture, 5) << true << true << 15;
        // Dropping the last ten bytes leaves the scan started, so it is counted, but the file is
        // not complete.
        QTest::newRow("cut off in the scan") << baseline.left(baseline.size() - 10) << true << false << 1;
        // Cut where that marker first appears, the file is still recognised as a JPEG but has no
        // scans.
        QTest::newRow("cut off before the scan") << baseline.left(baseline.indexOf("\xFF\xDA")) << true << false << 0;
        // A PNG is not walked as a JPEG, so it reports no scans.
        QTest::newRow("PNG") << encode(picture, "png") << false << false << 0;
        QTest::newRow("nothing") << QByteArray() << false << false << 0;
    }

    void scansAreCounted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isJpeg);
        QFETCH(bool, complete);
        QFETCH(int, scans);
        const PictureDecoder::JpegLayout layout = PictureDecoder::walkJpeg(bytes);
        QCOMPARE(layout.isJpeg, isJpeg);
        QCOMPARE(layout.complete, complete);
        QCOMPARE(layout.scans, scans);
    }

    void boundsDecideTheOutcome_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("budgetMs");
        QTest::addColumn<bool>("ending");
        QTest::addColumn<Outcome>("outcome");
        const QImage picture = flat(QSize(320, 240), Qt::blue);
        // The default budget in milliseconds, so that only the "no time left" row changes it.
        const int budget = int(PictureDecoder::Budget.count());
        QTest::newRow("a baseline picture") << encode(picture) << budget << false << Outcome::Decoded;
        QTest::newRow("PNG") << encode(picture, "png") << budget << false << Outcome::Decoded;
        // 10 scans plus MaxJpegScans - 10 extra is exactly MaxJpegScans; the next row has one
        // more, MaxJpegScans + 1.
        QTest::newRow("as many scans as allowed")
            << Fixtures::withExtraScans(picture, PictureDecoder::MaxJpegScans - 10) << budget << false
            << Outcome::Decoded;
        QTest::newRow("one scan too many") << Fixtures::withExtraScans(picture, PictureDecoder::MaxJpegScans - 9)
                                           << budget << false << Outcome::TooManyScans;
        // Refused from the scan count before any decoding, so even a huge count is cheap to
        // reject.
        QTest::newRow("200,000 scans") << Fixtures::withExtraScans(picture, 200000) << budget << false
                                       << Outcome::TooManyScans;
        // A zero budget fails even this small picture, so time is checked at least once.
        QTest::newRow("no time left") << encode(picture) << 0 << false << Outcome::OverBudget;
        // Ending stops only a decode that runs past the grace, so a short decode still finishes.
        QTest::newRow("the program is ending: a short decode still finishes")
            << encode(picture) << budget << true << Outcome::Decoded;
        QTest::newRow("not a picture") << QByteArray("plain text") << budget << false << Outcome::Failed;
    }

    void boundsDecideTheOutcome()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, budgetMs);
        QFETCH(bool, ending);
        QFETCH(Outcome, outcome);
        endingAsked = ending;
        Interruption::setCheck(&asked);
        const PictureDecoder::Result result = PictureDecoder::decode(bytes, {}, std::chrono::milliseconds(budgetMs));
        QCOMPARE(result.outcome, outcome);
        // The image is null exactly when the outcome is not Decoded.
        QCOMPARE(result.image.isNull(), outcome != Outcome::Decoded);
        if (outcome == Outcome::Decoded)
            QCOMPARE(result.image.size(), QSize(320, 240));
    }

    // A long decode gives up once the program is asked to end and the grace has passed: a
    // picture that decodes for a second or more ends soon after the grace.
    void aDecodeUnderWayGivesUpWhenTheProgramEnds()
    {
        // Detail like a photograph's, so that the decoder reads all along the way.
        QImage detailed(QSize(6000, 4000), QImage::Format_RGB32);
        for (int y = 0; y < detailed.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(detailed.scanLine(y));
            // The pattern varies in all three channels from pixel to pixel, which keeps the JPEG
            // large and its decode slow.
            for (int x = 0; x < detailed.width(); ++x)
                line[x] = qRgb((x * 7 + y * 13) & 0xFF, (x * y) & 0xFF, ((x ^ y) * 5) & 0xFF);
        }
        const QByteArray large = encode(detailed, "jpg", true);
        QElapsedTimer whole;
        whole.start();
        // With no check set, since cleanup cleared it, this full decode gives the time to beat.
        QCOMPARE(PictureDecoder::decode(large).outcome, Outcome::Decoded);
        const qint64 wholeMs = whole.elapsed();

        Interruption::setCheck(&asked);
        // Sets the flag 20 ms into the decode from another thread.
        std::thread signal([] {
            std::this_thread::sleep_for(20ms);
            endingAsked = true;
        });
        QElapsedTimer cut;
        cut.start();
        // Clipped to a composite's area, as the sets' pictures are decoded.
        const PictureDecoder::Result result = PictureDecoder::decode(large, [](QImageReader &reader) {
            reader.setClipRect(QRect(0, 0, 1600, 600));
            return true;
        });
        const qint64 cutMs = cut.elapsed();
        // The thread is joined before the checks, so it has finished before the test function
        // returns.
        signal.join();
        QCOMPARE(result.outcome, Outcome::Interrupted);
        QVERIFY(result.image.isNull());
        // The cut decode must take less time than the whole one; both times are printed if it does
        // not.
        QVERIFY2(cutMs < wholeMs, qPrintable(QStringLiteral("%1 ms, %2 ms whole").arg(cutMs).arg(wholeMs)));
        qInfo("a whole decode took %lld ms; asked to end after 20 ms, it gave up after %lld ms", wholeMs, cutMs);
    }

    // The reader is set up before the picture is read, under the same bounds: the import reads
    // the size first and decodes at a reduced one.
    void theReaderIsSetUpFirst()
    {
        QSize stored;
        const PictureDecoder::Result result =
            PictureDecoder::decode(encode(flat(QSize(800, 600), Qt::green)), [&stored](QImageReader &reader) {
                // The callback runs before decoding, so reader.size() still reports the stored 800
                // by 600.
                stored = reader.size();
                // Scaling to 100 by 75 in the reader sets the size of the decoded image.
                reader.setScaledSize(QSize(100, 75));
                return true;
            });
        QCOMPARE(stored, QSize(800, 600));
        QCOMPARE(result.outcome, Outcome::Decoded);
        QCOMPARE(result.image.size(), QSize(100, 75));

        const PictureDecoder::Result refused =
            PictureDecoder::decode(encode(flat(QSize(80, 60), Qt::green)), [](QImageReader &) { return false; });
        QCOMPARE(refused.outcome, Outcome::Failed);
        QVERIFY(refused.image.isNull());
    }

    // Pictures dropped in by the dozen are decoded on worker threads, several at once.
    void decodesOnSeveralThreadsAtOnce()
    {
        // Decoded once on this thread to give the image that every worker's result must match.
        const QByteArray bytes = encode(Fixtures::colourComposite(), "jpg", true);
        const QImage expected = PictureDecoder::decode(bytes).image;
        QVERIFY(!expected.isNull());
        // Atomic because all the workers increment it at the same time.
        std::atomic<int> same{0};
        std::vector<std::thread> workers;
        // Four threads each decode three times, so all 12 decodes must succeed and match.
        for (int i = 0; i < 4; ++i) {
            workers.emplace_back([&] {
                for (int k = 0; k < 3; ++k) {
                    const PictureDecoder::Result result = PictureDecoder::decode(bytes);
                    if (result.outcome == Outcome::Decoded && result.image == expected)
                        ++same;
                }
            });
        }
        for (std::thread &worker : workers)
            worker.join();
        QCOMPARE(same.load(), 12);
    }
};

MARVELO_TEST_MAIN(TestPictureDecoder)
#include "tst_picturedecoder.moc"
