#include "FakeVoicePlayer.h"
#include "TestMain.h"
#include "VoiceSamples.h"
#include "game/RecordedNames.h"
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
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + QStringLiteral("/Game Sets"); }

    void writeFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

private Q_SLOTS:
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
        QVERIFY(!names.play(QStringLiteral("Barn"), 0));
        QCOMPARE(player.played, (QList<VoiceClip>{zoo, farm}));

        // Recorded again during the game: the next call plays the new recording.
        const VoiceClip again = name(-18, 0.9);
        QVERIFY(store.save(QStringLiteral("Farm"), 0, again));
        QVERIFY(names.play(QStringLiteral("Farm"), 0));
        QCOMPARE(player.played.constLast(), again);
        QVERIFY(QDir(m_dir.path()).removeRecursively());
    }
};

MARVELO_TEST_MAIN(TestRecordedNames)
#include "tst_recordednames.moc"
