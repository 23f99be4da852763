/*
 * Checks the voice pipeline from the outside. VoiceProcessing::process either refuses a take or
 * returns it trimmed to the name, faded at its edges and levelled; meterLevel, VoiceTake and
 * SampleConversion::toMono16 are checked on their own. Takes are built with the VoiceSamples
 * helpers, so each row states its sound as levels in decibels and lengths in seconds. VoiceTake's
 * begin is called before its first add.
 */
#include "TestMain.h"
#include "VoiceSamples.h"
#include "voice/SampleConversion.h"
#include "voice/VoiceProcessing.h"
#include "voice/VoiceTake.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace VoiceSamples;

// What a take becomes before it is kept: the name without the quiet around it, at one loudness
// for every name, and nothing at all when no name was said.
class TestVoiceProcessing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesWithoutANameAreRefused_data()
    {
        QTest::addColumn<VoiceClip>("take");
        // Each row fails in a different way: nothing at all or digital zero, steady sound at any
        // level (hiss at -55 dB, hum as loud as -20 dB), a burst only 0.03 s long, and speech 6 dB
        // under the hiss around it. A -20 dB hum is refused while a -38 dB name is kept, so
        // loudness alone does not decide.
        QTest::newRow("nothing at all") << VoiceClip{};
        QTest::newRow("digital silence from a muted microphone") << silence(3.0);
        QTest::newRow("a microphone's own hiss") << hiss(-55, 3.0);
        QTest::newRow("loud steady hum with nobody speaking") << hum(-20, 3.0);
        QTest::newRow("a click on the desk") << take(1.0, name(-10, 0.03), 1.0);
        QTest::newRow("a name below the hiss of a far-off microphone")
            << mixed(hiss(-50, 3.0), take(1.0, name(-56), 1.4));
    }
    void takesWithoutANameAreRefused()
    {
        QFETCH(VoiceClip, take);
        QVERIFY(!VoiceProcessing::process(take));
    }

    // Where the name lies in the take, and what is kept of the quiet around it: a little before
    // and a little more after, so that it starts and fades out naturally.
    void quietAtBothEndsIsTrimmed_data()
    {
        QTest::addColumn<VoiceClip>("take");
        QTest::addColumn<double>("spoken");
        QTest::addColumn<double>("shortest");
        QTest::addColumn<double>("longest");
        // As the row names show, the outer numbers of take are seconds of quiet before and after
        // the name. Here a take of 1.2 + 0.6 + 2.0 s is cut to between 0.58 and 0.78 s. The rows
        // with no quiet on one side bound each side: at most 0.05 s kept before the name and 0.14
        // s after it.
        QTest::newRow("name in the middle") << take(1.2, name(-12, 0.6), 2.0) << 0.6 << 0.6 << 0.78;
        QTest::newRow("name from the first moment") << take(0.0, name(-12, 0.6), 2.0) << 0.6 << 0.6 << 0.74;
        QTest::newRow("name cut off by the end of the take") << take(3.0, name(-12, 0.6), 0.0) << 0.6 << 0.6 << 0.65;
        // A faint name may lose a little of its soft start or end, so its shortest is 0.78 s for
        // 0.8 s spoken.
        QTest::newRow("quiet name at arm's length") << take(1.0, name(-38, 0.8), 1.5) << 0.8 << 0.78 << 0.98;
        QTest::newRow("name over a noisy background")
            << mixed(hiss(-45, 3.0), take(1.0, name(-10, 0.7), 1.3)) << 0.7 << 0.65 << 0.9;
        // The 0.3 s pause lies inside the name, so shortest is the whole 0.4 + 0.3 + 0.5 = 1.2 s,
        // and a gap between words must not shorten what is kept.
        QTest::newRow("two words with a pause between them")
            << take(0.8, joined({name(-12, 0.4), silence(0.3), name(-15, 0.5)}), 1.0) << 1.2 << 1.2 << 1.38;
        // The bounds are the same as in the first row, so the margins are measured in seconds, not
        // in samples.
        QTest::newRow("at the desktop's usual rate") << take(1.0, name(-12, 0.6, 48000), 1.0) << 0.6 << 0.6 << 0.78;
    }
    void quietAtBothEndsIsTrimmed()
    {
        QFETCH(VoiceClip, take);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        const std::optional<VoiceClip> kept = VoiceProcessing::process(take);
        QVERIFY(kept);
        // Trimming keeps the take's rate.
        QCOMPARE(kept->sampleRate, take.sampleRate);
        QVERIFY2(kept->seconds() >= shortest - 0.02 && kept->seconds() <= longest,
                 qPrintable(QStringLiteral("kept %1 s").arg(kept->seconds())));
        // The cut edges fade, so that the name does not start or end with a click.
        QVERIFY(std::abs(kept->samples.constFirst()) < 200);
        QVERIFY(std::abs(kept->samples.constLast()) < 200);
    }

    void everyNameEndsUpEquallyLoud_data()
    {
        QTest::addColumn<VoiceClip>("take");
        // The take levels run from -1 dB down to -40 dB, so processing has to cut by up to 17 dB
        // or raise by up to 22 dB to land at -18 dB.
        QTest::newRow("shouted into the microphone") << take(1.0, name(-1), 1.0);
        QTest::newRow("spoken at a normal distance") << take(1.0, name(-20), 1.0);
        QTest::newRow("whispered from across the room") << take(1.0, name(-40), 1.0, -80);
        QTest::newRow("long name") << take(0.5, joined({name(-15, 0.5), name(-18, 0.5), name(-16, 0.6)}), 0.5);
        QTest::newRow("short name") << take(1.0, name(-25, 0.25), 1.0);
    }
    void everyNameEndsUpEquallyLoud()
    {
        QFETCH(VoiceClip, take);
        const std::optional<VoiceClip> kept = VoiceProcessing::process(take);
        QVERIFY(kept);
        const double level = VoiceProcessing::speechLevelDb(*kept);
        // The same loudness within a decibel, whatever the take's own.
        QVERIFY2(std::abs(level - -18.0) <= 1.0, qPrintable(QStringLiteral("levelled to %1 dB").arg(level)));
        // The ceiling is -1 dB below full scale: 10^(-1/20) ≈ 0.891 of full scale, plus 0.001 for
        // rounding. peak therefore gives a fraction of full scale.
        QVERIFY(peak(*kept) <= std::pow(10.0, -1.0 / 20.0) + 0.001);
    }

    void aSharpPeakIsNotDrivenIntoDistortion()
    {
        // Mostly quiet speech with one loud plosive: raising the speech to the common loudness
        // would push the plosive past full scale, so the gain stops at the ceiling instead.
        VoiceClip spoken = name(-30, 0.6);
        // One sample of 30000 sits a quarter of the way in, and 30000/32768 ≈ 0.916 is already
        // above the 0.891 ceiling.
        spoken.samples[qsizetype(spoken.samples.size() / 4)] = 30000;
        const std::optional<VoiceClip> kept = VoiceProcessing::process(take(1.0, spoken, 1.0));
        QVERIFY(kept);
        QVERIFY(peak(*kept) <= std::pow(10.0, -1.0 / 20.0) + 0.001);
        // With that peak the gain ends slightly below one (0.891/0.916 ≈ 0.97), so the -30 dB
        // speech is even turned down a little. The lower bound shows the gain is held no lower
        // than the ceiling requires.
        QVERIFY(peak(*kept) >= std::pow(10.0, -1.0 / 20.0) - 0.01);
    }

    void meterFollowsTheLoudestSample_data()
    {
        QTest::addColumn<QList<qint16>>("samples");
        QTest::addColumn<double>("level");
        QTest::newRow("nothing") << QList<qint16>{} << 0.0;
        QTest::newRow("silence") << QList<qint16>{0, 0, 0} << 0.0;
        QTest::newRow("60 dB down or less shows nothing") << QList<qint16>{0, 30, -20} << 0.0;
        QTest::newRow("full scale fills the meter") << QList<qint16>{0, -32768, 100} << 1.0;
        // The rows fit a meter that maps 0 to -60 dB below full scale straight onto 1 to 0. 3277
        // is a tenth of 32768, so -20 dB gives 1 - 20/60 = 2/3, and 30 is about -61 dB, which
        // gives 0.
        QTest::newRow("20 dB down") << QList<qint16>{3277, -100} << 2.0 / 3.0;
        QTest::newRow("the negative peak counts as much") << QList<qint16>{100, -3277} << 2.0 / 3.0;
    }
    void meterFollowsTheLoudestSample()
    {
        QFETCH(QList<qint16>, samples);
        QFETCH(double, level);
        QVERIFY(std::abs(VoiceProcessing::meterLevel(samples) - level) < 0.01);
    }

    void aTakeStopsAtItsLimitWhateverTheChunks()
    {
        VoiceTake recording(VoiceProcessing::MaxTakeSeconds);
        recording.begin(8000);
        // Devices hand sound over in chunks of any size; the take ends at 5 s exactly.
        const QList<qint16> chunk(3000, 1000);
        int chunks = 0;
        // add returns true once the take is full. Thirteen chunks bring 39000 samples and each
        // returns false. The fourteenth would make 42000, so only 1000 of it is kept, add returns
        // true and the loop ends with chunks at 13.
        while (!recording.add(chunk))
            ++chunks;
        QCOMPARE(chunks, 13);
        QCOMPARE(recording.clip().samples.size(), qsizetype(40000));
        QCOMPARE(recording.seconds(), 5.0);
        QVERIFY(recording.isFull());
        QVERIFY(recording.add(chunk));
        QCOMPARE(recording.clip().samples.size(), qsizetype(40000));
        // The last chunk was 30 dB below full scale.
        QVERIFY(std::abs(recording.level() - 0.5) < 0.01);

        // A new take starts empty, at the new rate.
        recording.begin(16000);
        QVERIFY(!recording.isFull());
        QCOMPARE(recording.clip().sampleRate, 16000);
        QVERIFY(recording.clip().samples.isEmpty());
        QCOMPARE(recording.level(), 0.0);
    }

    // Whatever the device delivers becomes mono 16-bit samples.
    void deviceFormatsBecomeMono16_data()
    {
        QTest::addColumn<QByteArray>("interleaved");
        QTest::addColumn<SampleConversion::Type>("type");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<qint16>>("mono");

        // Copies the array's bytes as they lie in memory, so multi-byte samples arrive in host
        // byte order.
        const auto bytesOf = [](const auto &values) {
            return QByteArray(reinterpret_cast<const char *>(values.data()), qsizetype(sizeof values));
        };
        QTest::newRow("16-bit mono as it is") << bytesOf(std::array<qint16, 3>{0, 1000, -32768})
                                              << SampleConversion::Type::Int16 << 1 << QList<qint16>{0, 1000, -32768};
        // Each output sample is the mean of one frame: (1000 + 3000)/2 = 2000 and (-2000 + 0)/2 =
        // -1000.
        QTest::newRow("16-bit stereo: both channels averaged")
            << bytesOf(std::array<qint16, 4>{1000, 3000, -2000, 0}) << SampleConversion::Type::Int16 << 2
            << QList<qint16>{2000, -1000};
        // Three samples over two channels make one full frame, (100 + 300)/2 = 200; the lone 999
        // is dropped.
        QTest::newRow("a partial frame at the end is left out")
            << bytesOf(std::array<qint16, 3>{100, 300, 999}) << SampleConversion::Type::Int16 << 2
            << QList<qint16>{200};
        // 128 is silence and each step is 256: (255 - 128) × 256 = 32512 and (0 - 128) × 256 =
        // -32768.
        QTest::newRow("unsigned 8-bit around its middle")
            << bytesOf(std::array<quint8, 3>{128, 255, 0}) << SampleConversion::Type::UInt8 << 1
            << QList<qint16>{0, 32512, -32768};
        // The top 16 bits are kept: 65536000 / 65536 = 1000, and the 32-bit minimum becomes
        // -32768.
        QTest::newRow("32-bit") << bytesOf(std::array<qint32, 2>{65536 * 1000, std::numeric_limits<qint32>::min()})
                                << SampleConversion::Type::Int32 << 1 << QList<qint16>{1000, -32768};
        // 0.5 gives half of full scale. Values beyond ±1.0 are clamped to the 16-bit ends, and NaN
        // becomes silence.
        QTest::newRow("float, beyond full scale and not a number")
            << bytesOf(std::array<float, 4>{0.5f, 2.0f, -3.0f, std::nanf("")}) << SampleConversion::Type::Float << 1
            << QList<qint16>{16384, 32767, -32768, 0};
        QTest::newRow("no channels gives nothing")
            << bytesOf(std::array<qint16, 2>{1, 2}) << SampleConversion::Type::Int16 << 0 << QList<qint16>{};
    }
    void deviceFormatsBecomeMono16()
    {
        QFETCH(QByteArray, interleaved);
        QFETCH(SampleConversion::Type, type);
        QFETCH(int, channels);
        QFETCH(QList<qint16>, mono);
        QCOMPARE(SampleConversion::toMono16(interleaved, type, channels), mono);
    }
};

MARVELO_TEST_MAIN(TestVoiceProcessing)
#include "tst_voiceprocessing.moc"
