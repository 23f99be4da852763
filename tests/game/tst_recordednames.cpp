/*
 * Tests when a call plays a recording of the tile's name and when the name is left to speech.
 * RecordedNames is first checked alone, against files in a temporary folder and a FakeVoicePlayer:
 * which files count as playable, that each set is looked up by its own name even when it was not
 * prepared, and that a recording saved during the game is the one played next. The other tests
 * drive the Game Window through GameWindowFixture, whose platform records every clip the voice
 * player got and every text handed to speech, checking the sound switch, reviews, the automatic
 * pace, unplayable files, the missing-set message and a set chosen during a game.
 */
#include "FakeVoicePlayer.h"
#include "Fixtures.h"
#include "GameWindowFixture.h"
#include "TestMain.h"
#include "VoiceSamples.h"
#include "game/CallAnnouncer.h"
#include "game/RecordedNames.h"
#include "model/AutoCaller.h"
#include "voice/VoiceStore.h"
#include "voice/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace VoiceSamples;

// A call plays the tile's recording when the set in play has one for it, and otherwise leaves
// the name to speech.
class TestRecordedNames : public QObject
{
    Q_OBJECT

private:
    // Holds the recordings of the RecordedNames tests; each of those tests removes the whole
    // folder at its end, so the next data row starts with no recordings.
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + QStringLiteral("/Game Sets"); }

    // Creates any missing parent folders and writes raw bytes, so a test can place files that
    // VoiceStore::save would never write: cut short, oversized or not audio at all.
    void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
    // Only the whole, well-formed short clip is played; the header cut to 30 bytes, the long clip
    // and the HTML text must each make play return false.
    void aRecordedTileIsPlayedAndTheOthersAreLeftToSpeech_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("played");
        QTest::newRow("a recording") << WaveFile::encode(name(-18)) << true;
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("a damaged file") << WaveFile::encode(name(-18)).left(30) << false;
        QTest::newRow("a file longer than any name") << WaveFile::encode(name(-18, 12.0, 8000)) << false;
        QTest::newRow("not a recording at all") << QByteArray("<html>not found</html>") << false;
    }
    void aRecordedTileIsPlayedAndTheOthersAreLeftToSpeech()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, played);
        const VoiceStore store(folder());
        // The "no file" row writes nothing, so tile 7 of "Zoo" has no recording at all.
        if (!file.isEmpty())
            writeFile(store.filePath(QStringLiteral("Zoo"), 7), file);
        FakeVoicePlayer player;
        RecordedNames names(folder(), player);
        names.prepare(QStringLiteral("Zoo"));
        QCOMPARE(names.play(QStringLiteral("Zoo"), 7), played);
        QCOMPARE(player.played.size(), played ? 1 : 0);
        if (played)
            QCOMPARE(player.played.constFirst(), *WaveFile::decode(file));
        QVERIFY(QDir(m_dir.path()).removeRecursively());
    }

    void eachSetCallsInItsOwnVoice()
    {
        const VoiceStore store(folder());
        // The two clips differ in length, so the played list shows which set each came from.
        const VoiceClip zoo = name(-18, 0.5);
        const VoiceClip farm = name(-18, 0.7);
        QVERIFY(store.save(QStringLiteral("Zoo"), 0, zoo));
        QVERIFY(store.save(QStringLiteral("Farm"), 0, farm));
        FakeVoicePlayer player;
        RecordedNames names(folder(), player);
        names.prepare(QStringLiteral("Zoo"));
        QVERIFY(names.play(QStringLiteral("Zoo"), 0));
        // Another set came into play without being prepared first.
        QVERIFY(names.play(QStringLiteral("Farm"), 0));
        // "Barn" has no recordings, so play returns false and hands nothing to the player.
        QVERIFY(!names.play(QStringLiteral("Barn"), 0));
        QCOMPARE(player.played, (QList<VoiceClip>{zoo, farm}));

        // Recorded again during the game: the next call plays the new recording.
        const VoiceClip again = name(-18, 0.9);
        // Saving again replaces Farm's tile 0; the next call must play the new clip, not the one
        // played before.
        QVERIFY(store.save(QStringLiteral("Farm"), 0, again));
        QVERIFY(names.play(QStringLiteral("Farm"), 0));
        QCOMPARE(player.played.constLast(), again);
        QVERIFY(QDir(m_dir.path()).removeRecursively());
    }

    // The Game Window calls a recorded tile in the host's voice and speaks the others, while
    // sound is on; a review is silent, and the missing-set message is always spoken.
    void theGameWindowCallsRecordedTilesInTheHostsVoice_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void theGameWindowCallsRecordedTilesInTheHostsVoice()
    {
        QFETCH(bool, soundOn);
        GameWindowFixture f;
        const VoiceStore store(f.files.folder());
        // Every even tile recorded, each recording of its own length.
        QList<VoiceClip> recordings;
        for (int tile = 0; tile < TileGrid::Count; ++tile) {
            // Each tile's clip is 0.01 longer than the one before, so a comparison tells which
            // tile's recording was played; only even tiles are saved to "Colours".
            recordings << name(-18, 0.3 + 0.01 * tile);
            if (tile % 2 == 0)
                QVERIFY(store.save(QStringLiteral("Colours"), tile, recordings.constLast()));
        }
        f.prefs.SoundIsOn = soundOn;
        Window1 &w = f.open();

        QList<VoiceClip> expectedPlayed;
        QStringList expectedSpoken;
        // After each of six calls an even tile adds its recording and an odd tile adds its name to
        // speech; with sound off neither list grows.
        for (int k = 0; k < 6; ++k) {
            w.NextCall_Action();
            const int tile = f.game.order()[k];
            if (soundOn && tile % 2 == 0)
                expectedPlayed << recordings[tile];
            else if (soundOn)
                expectedSpoken << f.game.names()[tile];
            QCOMPARE(f.platform.voicePlayer.played, expectedPlayed);
            QCOMPARE(f.platform.speech.spoken, expectedSpoken);
            w.Timer1_Action();
        }
        // Reviewing the six called cells must add nothing to either list.
        for (int cell = 0; cell < 6; ++cell)
            w.reviewCell(cell);
        QCOMPARE(f.platform.voicePlayer.played, expectedPlayed);
        QCOMPARE(f.platform.speech.spoken, expectedSpoken);
    }

    // Calling at a set pace waits for a recorded name to be heard out, as it does for speech.
    void thePaceWaitsWhileARecordingPlays()
    {
        GameWindowFixture f;
        const VoiceStore store(f.files.folder());
        for (int tile = 0; tile < TileGrid::Count; ++tile)
            QVERIFY(store.save(QStringLiteral("Colours"), tile, name(-18)));
        Window1 &w = f.open();
        AutoCaller &pace = w.autoCaller();
        pace.start(AutoCaller::Paces[0]);
        w.NextCall_Action();
        w.Timer1_Action();
        // Marking the player as still playing must hold back the next call even after a whole
        // interval at the first pace.
        f.platform.voicePlayer.playing = true;
        pace.advance(AutoCaller::Paces[0] * 1000);
        QCOMPARE(f.game.playNumber(), 0);
        f.platform.voicePlayer.playing = false;
        // Once playing stops, one more tick is enough for the next call, which plays the second
        // clip.
        pace.advance(AutoCaller::TickMs);
        QCOMPARE(f.game.playNumber(), 1);
        QCOMPARE(f.platform.voicePlayer.played.size(), 2);
    }

    void aRecordingThatCannotBePlayedIsSpokenInstead()
    {
        GameWindowFixture f;
        const VoiceStore store(f.files.folder());
        for (int tile = 0; tile < TileGrid::Count; ++tile)
            writeFile(store.filePath(QStringLiteral("Colours"), tile),
                      tile % 2 ? QByteArray("RIFF") : QByteArray(3 * 1024 * 1024, 'x'));
        Window1 &w = f.open();
        w.NextCall_Action();
        QVERIFY(f.platform.voicePlayer.played.isEmpty());
        QCOMPARE(f.platform.speech.spoken, QStringList{f.game.names()[f.game.order()[0]]});
    }

    void theMissingSetMessageIsSpokenWhateverWasRecorded()
    {
        GameWindowFixture f;
        const VoiceStore store(f.files.folder());
        for (int tile = 0; tile < TileGrid::Count; ++tile)
            QVERIFY(store.save(QStringLiteral("Default Adult"), tile, name(-18)));
        // "Lost" has no files, so opening falls back to "Default Adult" and speaks the fallback
        // message although every tile of that set is recorded.
        f.prefs.CurrentGameSet = QStringLiteral("Lost");
        Window1 &w = f.open();
        QCOMPARE(f.platform.speech.spoken, QStringList{CallAnnouncer::FallbackMessage});
        // The built-in set it falls back to is called in the recorded voice.
        w.NextCall_Action();
        QCOMPARE(f.platform.voicePlayer.played.size(), 1);
        // The call played a recording, so speech still holds only the fallback message.
        QCOMPARE(f.platform.speech.spoken.size(), 1);
    }

    void aSetChosenForPlayIsCalledInItsOwnVoice()
    {
        GameWindowFixture f;
        Fixtures::writeSet(f.files, QStringLiteral("Farm"));
        const VoiceStore store(f.files.folder());
        const VoiceClip colours = name(-18, 0.4);
        const VoiceClip farm = name(-18, 0.6);
        for (int tile = 0; tile < TileGrid::Count; ++tile) {
            QVERIFY(store.save(QStringLiteral("Colours"), tile, colours));
            QVERIFY(store.save(QStringLiteral("Farm"), tile, farm));
        }
        Window1 &w = f.open();
        w.NextCall_Action();
        // After one call on "Colours", play switches to "Farm", and its next call must play Farm's
        // clip with nothing spoken.
        w.playSet(QStringLiteral("Farm"));
        w.NextCall_Action();
        QCOMPARE(f.platform.voicePlayer.played, (QList<VoiceClip>{colours, farm}));
        QVERIFY(f.platform.speech.spoken.isEmpty());
    }
};

MARVELO_TEST_MAIN(TestRecordedNames)
#include "tst_recordednames.moc"
