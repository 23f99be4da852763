// The file that keeps the game in play for a launch after an unclean end: its format, read as
// hostile input; the fingerprint that tells whether a set's files are still those the game was
// played with; and the writer that keeps the file up to date off the user-interface thread.
#include "Fixtures.h"
#include "TestMain.h"
#include "data/GameFileWriter.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/SetFingerprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
// Missing and empty files both give an empty array, so tests that must tell them apart check
// QFileInfo::exists instead.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates, since several tests write shorter content over an existing file; the byte count must
// match, and a failed check returns from this helper only.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sixty-four lowercase hex digits, a well-formed fingerprint; the rows below change one property
// of it at a time: its length, its letter case, its alphabet.
const QByteArray Fingerprint(64, 'a');

// Seven cells called out of twenty-four: the order names each tile from 0 to 23 exactly once, and
// shownCell 6 is the last called cell. review and namedFrom keep their defaults, which the file
// below writes as False and 0.
SavedGame sevenCalls()
{
    SavedGame game;
    game.setName = QStringLiteral("Zoo");
    game.fingerprint = QByteArray("0123456789abcdef").repeated(4);
    game.order = {5, 17, 0, 23, 3, 11, 8, 1, 2, 4, 6, 7, 9, 10, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22};
    game.calls = 7;
    game.shownCell = 6;
    return game;
}

// The file exactly as the program writes the game above.
QByteArray sevenCallsFile()
{
    // Eight lines in a fixed order, each a key, one space and a value, with a line end after every
    // line, the last included.
    return "#MarveloGame 1\n#Set Zoo\n#Fingerprint " + QByteArray("0123456789abcdef").repeated(4)
           + "\n#Order 5,17,0,23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22\n#Calls 7\n#Shown 6\n"
             "#Review False\n#Named 0\n";
}

// Each line is UTF-8 and ends with '\n', the last one too, as the format requires.
QByteArray joined(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

// The valid file with one line replaced.
QByteArray withLine(int index, const QByteArray &line)
{
    // chopped(1) drops the final line end, so the split gives eight lines rather than a ninth
    // empty one: index 0 is the version, 1 the set, 2 the fingerprint, 3 the order, 4 calls, 5
    // shown, 6 review, 7 named.
    QList<QByteArray> lines = sevenCallsFile().chopped(1).split('\n');
    lines[index] = line;
    return lines.join('\n') + '\n';
}
}

// Lets SavedGame be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(SavedGame)

class TestSavedGame : public QObject
{
    Q_OBJECT

private:
    // Shared by every row of anythingElseIsNoGame, which writes the same game.txt again each time.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Each row moves sevenCalls to an edge the reader must still accept: a called cell shown again
    // under review, shownCell -1, namedFrom equal to calls, the fewest and most calls (1 and 23),
    // and a name whose comma, non-ASCII letters, hash and trailing space must survive unchanged.
    void writtenGamesReadBackAsWritten_data()
    {
        QTest::addColumn<SavedGame>("game");
        QTest::newRow("seven calls, the seventh shown") << sevenCalls();
        SavedGame game = sevenCalls();
        game.shownCell = 2;
        game.review = true;
        QTest::newRow("a called cell clicked again") << game;
        game = sevenCalls();
        game.shownCell = -1;
        QTest::newRow("nothing shown large") << game;
        game = sevenCalls();
        game.namedFrom = 7;
        QTest::newRow("every name cleared by a reload") << game;
        game = sevenCalls();
        game.calls = 1;
        game.shownCell = 0;
        QTest::newRow("one call") << game;
        game = sevenCalls();
        game.calls = 23;
        QTest::newRow("23 calls") << game;
        game = sevenCalls();
        game.setName = QStringLiteral("Tiere, große & kleine #1 ");
        QTest::newRow("a name with commas, UTF-8, a hash and a trailing space") << game;
    }

    void writtenGamesReadBackAsWritten()
    {
        QFETCH(SavedGame, game);
        // Checked first so a row that is itself invalid fails here rather than in the parse.
        QVERIFY(game.isValid());
        const std::optional<SavedGame> parsed = SavedGame::parse(joined(game.lines()));
        QVERIFY(parsed);
        QCOMPARE(*parsed, game);
    }

    void theFormatIsEightKnownLines()
    {
        // The writer's lines must match the fixture byte for byte.
        QCOMPARE(joined(sevenCalls().lines()), sevenCallsFile());
        // As written on Windows.
        QByteArray crlf = sevenCallsFile();
        crlf.replace("\n", "\r\n");
        QVERIFY(SavedGame::parse(crlf) == sevenCalls());
    }

    // Anything but the eight lines of a game that can be put back exactly is no game.
    void anythingElseIsNoGame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray valid = sevenCallsFile();
        QTest::newRow("empty") << QByteArray();
        // The last line end is required: a file without it, or with an empty line after it, is
        // refused.
        QTest::newRow("without its last line end") << valid.chopped(1);
        QTest::newRow("cut before the last line") << valid.left(valid.lastIndexOf("#Named"));
        QTest::newRow("cut in the middle of the order") << valid.left(valid.indexOf("11,8"));
        QTest::newRow("a ninth line") << valid + "#Extra 1\n";
        QTest::newRow("an empty line at the end") << valid + "\n";
        // A lone CR inside a line is refused, though CR LF as a line end is accepted.
        QTest::newRow("a bare carriage return") << QByteArray(valid).replace("#Calls 7\n", "#Calls 7\r#x\n");
        // Valid content followed by MaxFileBytes more bytes, so the whole lies beyond the limit by
        // the full length of the valid file.
        QTest::newRow("oversized") << valid + QByteArray(SavedGame::MaxFileBytes, '#');
        QTest::newRow("NUL bytes") << QByteArray(200, '\0');
        QTest::newRow("binary junk") << QByteArray::fromHex("fffe00d8ff7f80") + valid;
        QTest::newRow("lines swapped") << withLine(4, "#Shown 6").replace("#Shown 6\n#Shown 6", "#Shown 6\n#Calls 7");
        QTest::newRow("key in another letter case") << withLine(4, "#calls 7");
        QTest::newRow("a newer version") << withLine(0, "#MarveloGame 2");
        // The version must be written exactly: a leading zero refuses the file although the number
        // is 1.
        QTest::newRow("version with a leading zero") << withLine(0, "#MarveloGame 01");
        QTest::newRow("no version") << withLine(0, "#MarveloGame ");
        QTest::newRow("no set name") << withLine(1, "#Set ");
        // A set name must be a plain name: no path, no slash, no leading dot, no control
        // character, and valid UTF-8.
        QTest::newRow("a set name with a path") << withLine(1, "#Set ../../elsewhere/Zoo");
        QTest::newRow("a set name with a slash") << withLine(1, "#Set Zoo/Lions");
        QTest::newRow("a hidden set name") << withLine(1, "#Set .Zoo");
        QTest::newRow("a set name with a control character") << withLine(1, "#Set Zoo\x01");
        QTest::newRow("a set name of invalid UTF-8") << withLine(1, "#Set Zoo\xff\xfe");
        // The fingerprint must be exactly 64 lowercase hex digits: 63 of them, upper case or
        // letters past f are refused.
        QTest::newRow("a short fingerprint") << withLine(2, "#Fingerprint " + Fingerprint.left(63));
        QTest::newRow("an upper-case fingerprint") << withLine(2, "#Fingerprint " + Fingerprint.toUpper());
        QTest::newRow("a fingerprint of other letters") << withLine(2, "#Fingerprint " + QByteArray(64, 'g'));
        // The order must name each tile from 0 to 23 once: 23 or 25 entries, a duplicate, tile 24
        // or a negative tile are refused.
        QTest::newRow("23 tiles in the order")
            << withLine(3, "#Order 5,17,0,23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21");
        QTest::newRow("25 tiles in the order")
            << withLine(3, "#Order 5,17,0,23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22,22");
        QTest::newRow("a tile twice") << withLine(
            3, "#Order 5,17,0,23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,21");
        QTest::newRow("tile 24") << withLine(3, "#Order 5,17,0,24,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        QTest::newRow("a negative tile") << withLine(
            3, "#Order 5,17,0,-1,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        // Number syntax is strict: no plus sign and no space before a number.
        QTest::newRow("a tile with a plus sign")
            << withLine(3, "#Order 5,17,0,+23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        QTest::newRow("a tile with a space")
            << withLine(3, "#Order 5,17,0, 23,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        // 4294967319 is 2^32 + 23; cut to 32 bits it would read as 23 and complete a valid order,
        // so the number must be refused as written.
        QTest::newRow("a tile beyond 32 bits")
            << withLine(3, "#Order 5,17,0,4294967319,3,11,8,1,2,4,6,7,9,10,12,13,14,15,16,18,19,20,21,22");
        // Shown is set to -1 as well, so only the zero calls are wrong: a game with no call has
        // nothing to put back.
        QTest::newRow("no call: nothing to offer") << withLine(4, "#Calls 0").replace("#Shown 6", "#Shown -1");
        // With 24 calls every tile was called; 23 is the most a saved game may hold.
        QTest::newRow("24 calls: the game was over") << withLine(4, "#Calls 24");
        QTest::newRow("a negative number of calls") << withLine(4, "#Calls -7");
        QTest::newRow("calls as a word") << withLine(4, "#Calls seven");
        // With 7 calls cells 0 to 6 are called, so showing cell 7 is refused, as is any value
        // below -1.
        QTest::newRow("a cell not yet called shown") << withLine(5, "#Shown 7");
        QTest::newRow("shown below -1") << withLine(5, "#Shown -2");
        // Review needs a shown cell, and its value must be spelled True or False exactly.
        QTest::newRow("a review of nothing") << withLine(5, "#Shown -1").replace("#Review False", "#Review True");
        QTest::newRow("review neither True nor False") << withLine(6, "#Review true");
        // namedFrom runs from 0 to the number of calls: 7 is accepted in the rows above, 8 and -1
        // are not.
        QTest::newRow("names cleared beyond the calls") << withLine(7, "#Named 8");
        QTest::newRow("names cleared from before the first cell") << withLine(7, "#Named -1");
    }

    void anythingElseIsNoGame()
    {
        QFETCH(QByteArray, bytes);
        // Refused by parse on the bytes and by read through a file alike.
        QVERIFY(!SavedGame::parse(bytes));
        const QString path = m_dir.filePath(QStringLiteral("game.txt"));
        writeFile(path, bytes);
        QVERIFY(!SavedGame::read(path));
    }

    // What stands in the file's place is never opened in a way that could wait, nor followed.
    void onlyARegularFileOfItsOwnIsRead()
    {
        const QString valid = m_dir.filePath(QStringLiteral("valid.txt"));
        writeFile(valid, sevenCallsFile());
        // SavedGame::read takes only a regular file at the path itself: unlike
        // RegularFile::isRegular, it refuses even a link to this valid file.
        QVERIFY(SavedGame::read(valid) == sevenCalls());

        QVERIFY(!SavedGame::read(m_dir.filePath(QStringLiteral("missing.txt"))));
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!SavedGame::read(fifo));
        const QString link = m_dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(valid, link));
        QVERIFY(!SavedGame::read(link));
        const QString device = m_dir.filePath(QStringLiteral("device.txt"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), device));
        QVERIFY(!SavedGame::read(device));
        const QString folder = m_dir.filePath(QStringLiteral("folder.txt"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!SavedGame::read(folder));
    }

    // The fingerprint changes with any byte of either file and with nothing else.
    void fingerprintFollowsBothFilesExactly()
    {
        QTemporaryDir dir;
        const GameSetFiles files(dir.path());
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        // Sixty-four characters, the same on a second call and the same for a copy under another
        // name: only the bytes count, not the set's name.
        const QByteArray first = SetFingerprint::of(files, QStringLiteral("Zoo"));
        QCOMPARE(first.size(), 64);
        QCOMPARE(SetFingerprint::of(files, QStringLiteral("Zoo")), first);

        // A copy under another name holds the same pictures and names.
        QVERIFY(QFile::copy(files.picturePath(QStringLiteral("Zoo")), dir.filePath(QStringLiteral("Copy.jpg"))));
        QVERIFY(QFile::copy(files.namesPath(QStringLiteral("Zoo")), dir.filePath(QStringLiteral("Copy.txt"))));
        QCOMPARE(SetFingerprint::of(files, QStringLiteral("Copy")), first);

        const QByteArray names = contentOf(files.namesPath(QStringLiteral("Zoo")));
        const QByteArray picture = contentOf(files.picturePath(QStringLiteral("Zoo")));
        QByteArray renamed = names;
        // Changing the first byte of the names changes the fingerprint; writing the old names back
        // restores it exactly.
        renamed[0] = 'X';
        writeFile(files.namesPath(QStringLiteral("Zoo")), renamed);
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Zoo")) != first);
        writeFile(files.namesPath(QStringLiteral("Zoo")), names);
        QCOMPARE(SetFingerprint::of(files, QStringLiteral("Zoo")), first);

        QByteArray retouched = picture;
        // Flips the lowest bit of the middle byte, e.g. byte 500 of a 1000-byte picture, so a
        // change away from either end of the file counts too.
        retouched[retouched.size() / 2] = char(retouched[retouched.size() / 2] ^ 1);
        writeFile(files.picturePath(QStringLiteral("Zoo")), retouched);
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Zoo")) != first);

        // The last byte of the picture moved to the start of the names file: the same bytes in all.
        writeFile(files.picturePath(QStringLiteral("Zoo")), picture.chopped(1));
        // Read as the picture followed directly by the names, the bytes would be unchanged; the
        // fingerprint must still differ, so it keeps the boundary between the two files.
        writeFile(files.namesPath(QStringLiteral("Zoo")), picture.right(1) + names);
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Zoo")) != first);
    }

    void noFingerprintForFilesThatCannotBeMeasured()
    {
        QTemporaryDir dir;
        const GameSetFiles files(dir.path());
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        // No fingerprint for a set that is missing or whose name reaches outside the folder.
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Missing")).isEmpty());
        QVERIFY(SetFingerprint::of(files, QStringLiteral("../Zoo")).isEmpty());

        QVERIFY(QFile::remove(files.namesPath(QStringLiteral("Zoo"))));
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Zoo")).isEmpty());
        // A FIFO in the names file's place gives no fingerprint, like a missing file.
        QCOMPARE(::mkfifo(QFile::encodeName(files.namesPath(QStringLiteral("Zoo"))).constData(), 0600), 0);
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Zoo")).isEmpty());

        // A file beyond the limit is refused by its size, without reading it.
        Fixtures::writeSet(files, QStringLiteral("Huge"));
        QFile huge(files.picturePath(QStringLiteral("Huge")));
        // One byte over the limit; resize lengthens the file without writing its content.
        QVERIFY(huge.resize(SetFingerprint::MaxFileBytes + 1));
        QVERIFY(SetFingerprint::of(files, QStringLiteral("Huge")).isEmpty());
    }

    void writerKeepsTheLatestRequest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.txt"));
        GameFileWriter writer(path);
        // Two hundred quick requests; once finish returns, only the content of the last one, each
        // line ended by '\n', stands on disk.
        for (int i = 0; i < 200; ++i)
            writer.save({QStringLiteral("#Calls %1").arg(i)});
        writer.finish();
        QCOMPARE(contentOf(path), QByteArray("#Calls 199\n"));

        // A save followed by a remove: the later request wins, so no file remains.
        writer.save({QStringLiteral("#Calls 1")});
        writer.remove();
        writer.finish();
        QVERIFY(!QFileInfo::exists(path));
        // Nothing left beside it either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // Removing when no file exists is no failure.
        writer.remove();
        writer.finish();
        QVERIFY(!writer.hasFailed());
    }

    // A link or a FIFO in the file's place is replaced by the file, and removed as itself; what a
    // link leads to is never touched.
    void writerReplacesWhatStandsInThePlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.txt"));
        const QString outside = dir.filePath(QStringLiteral("outside.txt"));
        writeFile(outside, "the user's own");
        GameFileWriter writer(path);

        QVERIFY(QFile::link(outside, path));
        // Removing takes away the link itself; what it led to is checked further down and must
        // still hold its text.
        writer.remove();
        writer.finish();
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(QFile::link(outside, path));
        // Saving over a link puts a regular file in its place instead of writing through the link.
        writer.save({QStringLiteral("#Calls 3")});
        writer.finish();
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(contentOf(path), QByteArray("#Calls 3\n"));
        QCOMPARE(contentOf(outside), QByteArray("the user's own"));

        QVERIFY(QFile::remove(path));
        // A FIFO in the place is replaced by the file as well, so the save neither waits on it nor
        // writes into it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        writer.save({QStringLiteral("#Calls 4")});
        writer.finish();
        QCOMPARE(contentOf(path), QByteArray("#Calls 4\n"));
        QVERIFY(!writer.hasFailed());
    }

    void writerReportsWhatItCannotWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.txt"));
        // A folder stands where the file should be: the save fails and is reported, the folder
        // stays, and no stray file, hidden or not, is left beside it.
        QVERIFY(QDir().mkpath(path));
        GameFileWriter writer(path);
        writer.save({QStringLiteral("#Calls 3")});
        writer.finish();
        QVERIFY(writer.hasFailed());
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

// Needed for the moc include below, as this .cpp file declares a Q_OBJECT class.
MARVELO_TEST_MAIN(TestSavedGame)
#include "tst_savedgame.moc"
