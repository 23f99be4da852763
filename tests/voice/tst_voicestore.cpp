/*
 * Checks how recordings are kept on disk. WaveFile writes a clip as a WAV file and reads back only
 * 16-bit PCM files within set limits. VoiceStore keeps one such file for each tile in a folder
 * named after the set, and VoiceBank serves a set's clips while following later changes on disk.
 * Each test starts in a new temporary folder holding an empty Game Sets folder made by init. The
 * hand-built Wave struct lets single header fields be spoilt, and the removal tests check that
 * only the store's own files go, never a user's file or a link's target.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "VoiceSamples.h"
#include "data/GameSetFiles.h"
#include "voice/VoiceBank.h"
#include "voice/VoiceStore.h"
#include "voice/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

using namespace VoiceSamples;

namespace {
// A WAV file written the way sound programs write them, field by field, so that single fields
// can be spoilt.
struct Wave
{
    // The defaults make a playable file: mono, 16-bit, 16000 samples a second, with 3200 bytes of
    // data, which is 1600 samples or 0.1 s.
    QByteArray riff = "RIFF";
    QByteArray wave = "WAVE";
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 16000;
    quint16 bits = 16;
    int blockAlign = -1;   // as the format says when negative
    QByteArray before;     // chunks between the format and the data
    QByteArray samples = QByteArray(3200, '\x01');
    // Added to the data size the header declares, without changing the bytes that follow.
    int dataSizeChange = 0;
    QByteArray after;
    // Puts the data chunk, and anything in before, ahead of the format chunk.
    bool formatAfterData = false;

    static QByteArray le16(quint16 value)
    {
        QByteArray out(2, '\0');
        qToLittleEndian(value, out.data());
        return out;
    }
    static QByteArray le32(quint32 value)
    {
        QByteArray out(4, '\0');
        qToLittleEndian(value, out.data());
        return out;
    }
    QByteArray bytes() const
    {
        // A negative blockAlign gives the consistent frame size, channels × bits / 8, here 1 × 16
        // / 8 = 2 bytes. Any other value is written as given, even when it contradicts channels
        // and bits.
        const quint16 align = blockAlign < 0 ? quint16(channels * bits / 8) : quint16(blockAlign);
        const QByteArray format =
            "fmt " + le32(16) + le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
        const QByteArray data = "data" + le32(quint32(int(samples.size()) + dataSizeChange)) + samples;
        const QByteArray body = wave + (formatAfterData ? before + data + format : format + before + data) + after;
        // The RIFF size counts every byte after itself, the body from WAVE on, so the outer header
        // stays consistent however the inner fields are spoilt.
        return riff + le32(quint32(body.size())) + body;
    }
};

// Gives empty content when the file cannot be opened, so a missing file compares as empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first. On failure, QVERIFY and QCOMPARE end only this helper: the
// test is marked failed, but its caller carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}
}

// Recordings on disk: their file, where a set keeps them, and how they follow the set.
class TestVoiceStore : public QObject
{
    Q_OBJECT

private:
    // Replaced in each init, which deletes the previous test's temporary folder, so no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder's name has a space in it, so every store path in these tests contains one.
    QString m_folder;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/Game Sets");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void aRecordingReadsBackAsItWasWritten()
    {
        const VoiceClip clip = take(0.2, name(-12, 0.4, 22050), 0.1);
        const QByteArray file = WaveFile::encode(clip);
        // A plain header is 44 bytes (12 for RIFF, 24 for the format chunk, 8 for the data
        // header), followed by two bytes for each mono sample.
        QCOMPARE(file.size(), 44 + clip.samples.size() * 2);
        QCOMPARE(file.left(4), QByteArray("RIFF"));
        const std::optional<VoiceClip> read = WaveFile::decode(file);
        QVERIFY(read);
        QCOMPARE(*read, clip);
    }

    // Files from other sound programs are played when they hold a name in a plain form, and
    // skipped (the name is spoken instead) when they are damaged or anything else.
    void wavFilesOfOtherProgramsAndDamagedOnes_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("playable");

        QTest::newRow("plain mono") << Wave{}.bytes() << true;
        QTest::newRow("stereo") << [] {
            Wave w;
            w.channels = 2;
            return w.bytes();
        }() << true;
        // The LIST chunk declares 5 bytes and is followed by one pad byte, because RIFF pads
        // chunks of odd size to an even length. Reading past it needs the pad skipped, or the next
        // chunk header is misread.
        QTest::newRow("tags of odd length before the data are skipped") << [] {
            Wave w;
            w.before = "LIST" + Wave::le32(5) + QByteArray("INFOa") + QByteArray(1, '\0');
            return w.bytes();
        }() << true;
        QTest::newRow("chunks after the data are ignored") << [] {
            Wave w;
            w.after = "cue " + Wave::le32(4) + QByteArray(4, '\0');
            return w.bytes();
        }() << true;
        // Only the rate changes, so 8000 here and 48000 in the next row mark the ends of the
        // accepted range; 4000 and 96000 below are refused.
        QTest::newRow("lowest and highest rates") << [] {
            Wave w;
            w.rate = 8000;
            return w.bytes();
        }() << true;
        QTest::newRow("48 kHz") << [] {
            Wave w;
            w.rate = 48000;
            return w.bytes();
        }() << true;

        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("a JPEG renamed") << QByteArray::fromHex("ffd8ffe000104a46494600010100") << false;
        QTest::newRow("not RIFF") << [] {
            Wave w;
            w.riff = "RIFX";
            return w.bytes();
        }() << false;
        QTest::newRow("not WAVE") << [] {
            Wave w;
            w.wave = "AVI ";
            return w.bytes();
        }() << false;
        // Dropping the last 100 bytes leaves the data chunk declaring 3200 bytes but holding 3100.
        QTest::newRow("cut short in the data") << Wave{}.bytes().chopped(100) << false;
        QTest::newRow("data claims more than the file holds") << [] {
            Wave w;
            w.dataSizeChange = 1000000;
            return w.bytes();
        }() << false;
        QTest::newRow("no data") << [] {
            Wave w;
            w.samples.clear();
            return w.bytes();
        }() << false;
        QTest::newRow("data before its format") << [] {
            Wave w;
            w.formatAfterData = true;
            return w.bytes();
        }() << false;
        QTest::newRow("compressed") << [] {
            Wave w;
            w.tag = 0x55;
            return w.bytes();
        }() << false;
        QTest::newRow("floating point") << [] {
            Wave w;
            w.tag = 3;
            w.bits = 32;
            return w.bytes();
        }() << false;
        QTest::newRow("8 bits") << [] {
            Wave w;
            w.bits = 8;
            return w.bytes();
        }() << false;
        QTest::newRow("surround") << [] {
            Wave w;
            w.channels = 6;
            return w.bytes();
        }() << false;
        // blockAlign is set to 2 so that only the channel count is wrong.
        QTest::newRow("no channels") << [] {
            Wave w;
            w.channels = 0;
            w.blockAlign = 2;
            return w.bytes();
        }() << false;
        // 3 bytes for each frame, against the 2 that mono 16-bit needs.
        QTest::newRow("frame size that does not fit the format") << [] {
            Wave w;
            w.blockAlign = 3;
            return w.bytes();
        }() << false;
        QTest::newRow("rate too low") << [] {
            Wave w;
            w.rate = 4000;
            return w.bytes();
        }() << false;
        QTest::newRow("rate too high") << [] {
            Wave w;
            w.rate = 96000;
            return w.bytes();
        }() << false;
        // 2 × 8000 × 11 bytes hold 11 s of mono 16-bit sound at 8000 samples a second.
        QTest::newRow("longer than a name") << [] {
            Wave w;
            w.rate = 8000;
            w.samples = QByteArray(2 * 8000 * 11, '\x01');
            return w.bytes();
        }() << false;
        QTest::newRow("larger than any recording") << [] {
            Wave w;
            // The data alone is MaxBytes long, so the file is larger than that by its 44 header
            // bytes.
            w.samples = QByteArray(int(WaveFile::MaxBytes), '\x01');
            return w.bytes();
        }() << false;
    }
    void wavFilesOfOtherProgramsAndDamagedOnes()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, playable);
        QCOMPARE(WaveFile::decode(file).has_value(), playable);

        // The same through the store, as a tile's file.
        const VoiceStore store(m_folder);
        // Tile 3 is stored as tile-04.wav. has agrees with load in every row, so a file that
        // exists but does not decode counts as no recording.
        writeFile(store.filePath(QStringLiteral("Zoo"), 3), file);
        QCOMPARE(store.load(QStringLiteral("Zoo"), 3).has_value(), playable);
        QCOMPARE(store.has(QStringLiteral("Zoo"), 3), playable);
    }

    void stereoIsMixedDownToMono()
    {
        Wave w;
        w.channels = 2;
        // quint16(-2000) writes the two's-complement bytes of a negative sample; frames are then
        // averaged: (1000 + 3000)/2 and (-2000 + 0)/2.
        w.samples = Wave::le16(1000) + Wave::le16(3000) + Wave::le16(quint16(-2000)) + Wave::le16(0);
        const std::optional<VoiceClip> clip = WaveFile::decode(w.bytes());
        QVERIFY(clip);
        QCOMPARE(clip->samples, (QList<qint16>{2000, -1000}));
    }

    void eachTileHasItsFileInTheSetsFolder()
    {
        const VoiceStore store(m_folder);
        // Tiles are numbered from 0 in code but from 01 in file names, always two digits: tile 0
        // is tile-01.wav and tile 23 is tile-24.wav.
        QCOMPARE(store.folderPath(QStringLiteral("Zoo")), m_folder + QStringLiteral("/Zoo.voices"));
        QCOMPARE(store.filePath(QStringLiteral("Zoo"), 0), m_folder + QStringLiteral("/Zoo.voices/tile-01.wav"));
        QCOMPARE(store.filePath(QStringLiteral("Zoo"), 23), m_folder + QStringLiteral("/Zoo.voices/tile-24.wav"));

        const VoiceClip lion = name(-12, 0.5);
        const VoiceClip tiger = name(-12, 0.7);
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, lion));
        QVERIFY(store.save(QStringLiteral("Zoo"), 23, tiger));
        QCOMPARE(store.load(QStringLiteral("Zoo"), 0), lion);
        QCOMPARE(store.load(QStringLiteral("Zoo"), 23), tiger);
        QVERIFY(!store.has(QStringLiteral("Zoo"), 1));
        QVERIFY(!store.has(QStringLiteral("Farm"), 0));
        // Hidden files are listed too, so a temporary file left by save would show up here; only
        // the two recordings may be present.
        QCOMPARE(QDir(store.folderPath(QStringLiteral("Zoo"))).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("tile-01.wav"), QStringLiteral("tile-24.wav")}));

        // Recorded again: the new recording replaces the old one.
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, tiger));
        QCOMPARE(store.load(QStringLiteral("Zoo"), 0), tiger);
    }

    void theSetListingsNeverShowTheRecordings()
    {
        const GameSetFiles files(m_folder);
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        const VoiceStore store(m_folder);
        // Saving creates Zoo.voices in the same folder as the set, and none of the three listings
        // may count it as a set.
        QVERIFY(store.save(QStringLiteral("Zoo"), 4, name(-12)));
        for (const auto listing :
             {GameSetFiles::Listing::All, GameSetFiles::Listing::UserSets, GameSetFiles::Listing::Complete})
            QCOMPARE(files.list(listing), QStringList{QStringLiteral("Zoo")});
    }

    void whatCannotBeSavedIsReported_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("tile");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("empty");
        // Four ways a save fails: a plain file named like the set's folder, a set name with ..
        // that would put the folder outside the sets' folder, a tile index past the last (24, with
        // tiles 0 to 23), and an empty clip.
        QTest::newRow("a file where the folder should be") << QStringLiteral("Zoo") << 0 << true << false;
        QTest::newRow("a set name that leaves the folder") << QStringLiteral("../Zoo") << 0 << false << false;
        QTest::newRow("no such tile") << QStringLiteral("Zoo") << 24 << false << false;
        QTest::newRow("nothing recorded") << QStringLiteral("Zoo") << 0 << false << true;
    }
    void whatCannotBeSavedIsReported()
    {
        QFETCH(QString, set);
        QFETCH(int, tile);
        QFETCH(bool, blocked);
        QFETCH(bool, empty);
        const VoiceStore store(m_folder);
        if (blocked)
            writeFile(store.folderPath(set), "mine");
        QVERIFY(!store.save(set, tile, empty ? VoiceClip{} : name(-12)));
        if (blocked)
            QCOMPARE(contentOf(store.folderPath(set)), QByteArray("mine"));
        // In every row, nothing may appear one level up, where ../Zoo would put its folder.
        QVERIFY(!QFileInfo::exists(m_dir->path() + QStringLiteral("/Zoo.voices")));
    }

    void aPipeInPlaceOfARecordingIsSkippedWithoutWaiting()
    {
        const VoiceStore store(m_folder);
        QVERIFY(QDir().mkpath(store.folderPath(QStringLiteral("Zoo"))));
        // A FIFO opened for reading in the usual blocking way waits for a writer, so load would
        // hang here instead of returning nothing.
        QCOMPARE(::mkfifo(QFile::encodeName(store.filePath(QStringLiteral("Zoo"), 2)).constData(), 0600), 0);
        QVERIFY(!store.load(QStringLiteral("Zoo"), 2));
    }

    void deletingATileRecordingLeavesTheOthers()
    {
        const VoiceStore store(m_folder);
        QVERIFY(store.save(QStringLiteral("Zoo"), 2, name(-12)));
        QVERIFY(store.save(QStringLiteral("Zoo"), 3, name(-12)));
        QVERIFY(store.remove(QStringLiteral("Zoo"), 2));
        QVERIFY(!store.has(QStringLiteral("Zoo"), 2));
        QVERIFY(store.has(QStringLiteral("Zoo"), 3));
        // A tile that never had one counts as done.
        QVERIFY(store.remove(QStringLiteral("Zoo"), 9));
        // Also true when the set has no folder at all.
        QVERIFY(store.remove(QStringLiteral("Farm"), 9));
    }

    void deletingASetRemovesAllItsRecordingsAndOnlyThose()
    {
        const VoiceStore store(m_folder);
        for (const int tile : {0, 5, 23})
            QVERIFY(store.save(QStringLiteral("Zoo"), tile, name(-12)));
        QVERIFY(store.save(QStringLiteral("Zoo2"), 0, name(-12)));
        // What a save cut off by a crash left behind goes too.
        writeFile(store.folderPath(QStringLiteral("Zoo")) + QStringLiteral("/.tile-06.wav.marvelo-a1B2c3"), "half");

        QVERIFY(store.removeAll(QStringLiteral("Zoo")));
        // The hidden leftover is removed with the recordings, which lets the folder itself go.
        QVERIFY(!QFileInfo::exists(store.folderPath(QStringLiteral("Zoo"))));
        // Zoo2 starts with Zoo, yet its recordings stay.
        QVERIFY(store.has(QStringLiteral("Zoo2"), 0));
        // A set without recordings.
        QVERIFY(store.removeAll(QStringLiteral("Farm")));
    }

    void deletingASetKeepsTheUsersOwnFiles()
    {
        const VoiceStore store(m_folder);
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, name(-12)));
        const QString own = store.folderPath(QStringLiteral("Zoo")) + QStringLiteral("/notes.txt");
        writeFile(own, "keep me");
        // removeAll still reports success, even though the folder has to stay for the user's file.
        QVERIFY(store.removeAll(QStringLiteral("Zoo")));
        QVERIFY(!store.has(QStringLiteral("Zoo"), 0));
        QCOMPARE(contentOf(own), QByteArray("keep me"));
    }

    void deletingASetWhoseFolderIsALinkRemovesOnlyTheLink()
    {
        const VoiceStore store(m_folder);
        const QString elsewhere = m_dir->path() + QStringLiteral("/elsewhere");
        writeFile(elsewhere + QStringLiteral("/tile-01.wav"), WaveFile::encode(name(-12)));
        // The set's folder is a symbolic link to a folder outside the sets' folder, and has reads
        // through it.
        QVERIFY(QFile::link(elsewhere, store.folderPath(QStringLiteral("Zoo"))));
        QVERIFY(store.has(QStringLiteral("Zoo"), 0));

        QVERIFY(store.removeAll(QStringLiteral("Zoo")));
        // The link is gone while the recording it pointed at stays.
        QVERIFY(!QFileInfo(store.folderPath(QStringLiteral("Zoo"))).isSymLink());
        QVERIFY(QFileInfo::exists(elsewhere + QStringLiteral("/tile-01.wav")));
    }

    void theBankNoticesRecordingsChangedAfterItRead()
    {
        const VoiceStore store(m_folder);
        const VoiceClip lion = name(-12, 0.5);
        const VoiceClip tiger = name(-12, 0.7);
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, lion));
        QVERIFY(store.save(QStringLiteral("Zoo"), 1, lion));
        // Tile 2 holds a file that is not WAV, so the bank must have no clip for it.
        writeFile(store.filePath(QStringLiteral("Zoo"), 2), "damaged");

        VoiceBank bank(m_folder);
        bank.load(QStringLiteral("Zoo"));
        QCOMPARE(bank.setName(), QStringLiteral("Zoo"));
        QVERIFY(bank.clip(0) && *bank.clip(0) == lion);
        QVERIFY(!bank.clip(2));
        QVERIFY(!bank.clip(3));
        // Indexes outside 0 to 23 give no clip rather than failing.
        QVERIFY(!bank.clip(-1));
        QVERIFY(!bank.clip(24));

        // Recorded again, deleted, recorded for the first time, mended: each seen at the next look.
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, tiger));
        QVERIFY(store.remove(QStringLiteral("Zoo"), 1));
        QVERIFY(store.save(QStringLiteral("Zoo"), 3, tiger));
        QVERIFY(store.save(QStringLiteral("Zoo"), 2, lion));
        // load is not called again, so clip reports the files as they are now, not as load found
        // them.
        QVERIFY(bank.clip(0) && *bank.clip(0) == tiger);
        QVERIFY(!bank.clip(1));
        QVERIFY(bank.clip(2) && *bank.clip(2) == lion);
        QVERIFY(bank.clip(3) && *bank.clip(3) == tiger);

        // Another set: only its own recordings.
        bank.load(QStringLiteral("Farm"));
        // Farm has no folder, so every tile from 0 to TileGrid::Count - 1 is empty and none of
        // Zoo's clips carry over.
        for (int tile = 0; tile < TileGrid::Count; ++tile)
            QVERIFY(!bank.clip(tile));
    }
};

MARVELO_TEST_MAIN(TestVoiceStore)
#include "tst_voicestore.moc"
