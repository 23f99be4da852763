// Only regular files are ever opened for reading, and opening never waits: a FIFO, a device or a
// socket where a file is expected counts as a file that is missing.
#include "TestMain.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/RegularFile.h"
#include "data/SetContents.h"
#include "data/prefModule.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <atomic>
#include <map>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// QVERIFY returns only from this helper on failure, so the calling test goes on with the failure
// already recorded; the file is closed when it goes out of scope, before the caller reads it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// mkfifo fails when the path already exists, which is why every row builds its own name from its
// data tag; 0600 gives the owner read and write only.
void makeFifo(const QString &path)
{
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}
}

// Lets the status enum be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(RegularFile::Whole::Status)

class TestRegularFile : public QObject
{
    Q_OBJECT

private:
    // One folder for every test function and row, removed with the test object; entries made by
    // earlier rows stay in it.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

private Q_SLOTS:
    // Only two rows expect a regular file: the file itself and a link to one. A link is judged by
    // what it reaches, and a link that reaches nothing, or only itself, counts as missing.
    void onlyRegularFilesAreOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("regular");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link" << true;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("FIFO") << "fifo" << false;
        QTest::newRow("link to a FIFO") << "fifo link" << false;
        QTest::newRow("endless device") << "device" << false;
        QTest::newRow("local socket") << "socket" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("link loop") << "loop" << false;
        QTest::newRow("nothing") << "none" << false;
    }

    void onlyRegularFilesAreOpened()
    {
        QFETCH(QString, kind);
        QFETCH(bool, regular);
        // Row names become file names, so rows never meet in the shared folder: the row "FIFO"
        // uses "FIFO", and the linked rows also use "target of FIFO" and the like.
        const QString target = path(QStringLiteral("target of ") + QString::fromLatin1(QTest::currentDataTag()));
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()));
        // Declared outside the branches so that, in the socket row, the socket keeps listening and
        // its entry stays in place until the checks below are done.
        QLocalServer server;
        if (kind == QLatin1String("file")) {
            writeFile(file, "line\n");
        } else if (kind == QLatin1String("link")) {
            writeFile(target, "line\n");
            QVERIFY(QFile::link(target, file));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == QLatin1String("fifo")) {
            makeFifo(file);
        } else if (kind == QLatin1String("fifo link")) {
            makeFifo(target);
            QVERIFY(QFile::link(target, file));
        } else if (kind == QLatin1String("device")) {
            // A link to a device that yields bytes without end; a reader that took it for a file
            // would never reach the end.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else if (kind == QLatin1String("socket")) {
            QVERIFY(server.listen(file));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(path(QStringLiteral("gone")), file));
        } else if (kind == QLatin1String("loop")) {
            // Each link leads to the other, so resolving either never ends; the first is made
            // while its target does not yet exist.
            QVERIFY(QFile::link(file + QStringLiteral(".other"), file));
            QVERIFY(QFile::link(file, file + QStringLiteral(".other")));
        }

        // The row "none" takes no branch above, so nothing exists at the path; all four entry
        // points must agree with the row.
        QCOMPARE(RegularFile::isRegular(file), regular);
        QFile opened;
        QCOMPARE(RegularFile::open(opened, file), regular);
        QCOMPARE(opened.isOpen(), regular);
        // Starts opposite to the expected result, so the comparison below proves read set the flag
        // rather than leaving it as it was.
        bool ok = !regular;
        // A limit of 100 lies far above the five bytes written, so a regular file is read whole.
        QCOMPARE(RegularFile::read(file, 100, &ok), regular ? QByteArray("line\n") : QByteArray());
        QCOMPARE(ok, regular);
        const RegularFile::Whole whole = RegularFile::readWhole(file, 100);
        // Anything that is not a regular file reports Unreadable, the same status as a path where
        // nothing exists, and carries no bytes.
        QCOMPARE(whole.status, regular ? RegularFile::Whole::Status::Read : RegularFile::Whole::Status::Unreadable);
        QCOMPARE(whole.bytes, regular ? QByteArray("line\n") : QByteArray());
    }

    // The limit is inclusive: a file of exactly the limit is read, one byte more is refused, and
    // an empty file is a successful read rather than an error.
    void aWholeFileIsReadUpToTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<RegularFile::Whole::Status>("status");
        QTest::newRow("empty") << 0 << 10 << RegularFile::Whole::Status::Read;
        QTest::newRow("at the limit") << 10 << 10 << RegularFile::Whole::Status::Read;
        QTest::newRow("a byte beyond") << 11 << 10 << RegularFile::Whole::Status::TooLarge;
        QTest::newRow("larger than a read buffer") << 300000 << 300000 << RegularFile::Whole::Status::Read;
    }

    void aWholeFileIsReadUpToTheLimit()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(RegularFile::Whole::Status, status);
        // Each byte is i * 7 cut to a char, e.g. 0, 7, 14, and 3 at index 37 (259 wrapped), so a
        // shifted, repeated or cut-short read cannot compare equal by chance as it could with
        // zeros.
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        const QString file = path(QStringLiteral("whole"));
        writeFile(file, bytes);
        const RegularFile::Whole whole = RegularFile::readWhole(file, limit);
        QCOMPARE(whole.status, status);
        // On any status but Read the bytes must be empty: a file beyond the limit gives no partial
        // content.
        QCOMPARE(whole.bytes, status == RegularFile::Whole::Status::Read ? bytes : QByteArray());
    }

    // Its owner cuts the file to half and writes the rest back, again and again, while it is
    // read (a file on a shared folder): every read gives one state of the file whole, or says
    // the file changed; never the start of one state with the end of another, never a crash.
    void aFileCutShortWhileReadIsReadWholeOrNotAtAll()
    {
        // 4 << 20 is 4 MiB, so half is 2 MiB; (i * 131) >> 8 rises by one about every other index
        // (indices 0 and 1 give 0, 2 and 3 give 1), so a wrong offset shows.
        QByteArray full(4 << 20, '\0');
        for (qsizetype i = 0; i < full.size(); ++i)
            full[i] = char((i * 131) >> 8);
        const QByteArray half = full.left(full.size() / 2);
        const QString file = path(QStringLiteral("shared"));
        writeFile(file, full);
        std::atomic<bool> stop{false};
        // The owner cuts the file to its first half, then writes the second half back at its own
        // offset, so the file swings between the two states while its first 2 MiB never change;
        // pwrite leaves the descriptor's offset alone.
        std::thread owner([&] {
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY);
            while (!stop) {
                [[maybe_unused]] const int cut = ::ftruncate(fd, half.size());
                [[maybe_unused]] const ssize_t written =
                    ::pwrite(fd, full.constData() + half.size(), size_t(full.size() - half.size()), half.size());
            }
            ::close(fd);
        });
        // Counts only feed the log line; no outcome is required, so the test passes even if every
        // read reports a change.
        std::map<QString, int> outcomes;
        for (int round = 0; round < 200; ++round) {
            // The limit equals the full size, so even the full state is never TooLarge.
            const RegularFile::Whole whole = RegularFile::readWhole(file, full.size());
            // A read that notices the change is an allowed answer and needs no further check.
            if (whole.status == RegularFile::Whole::Status::Changed) {
                ++outcomes["changed"];
                continue;
            }
            QCOMPARE(whole.status, RegularFile::Whole::Status::Read);
            // Exactly one of the two states, byte for byte; any mix of the two fails here.
            QVERIFY(whole.bytes == full || whole.bytes == half);
            ++outcomes[whole.bytes == full ? "whole" : "half"];
        }
        // The owner loop tests the flag on every pass, so setting it before join lets the thread
        // end.
        stop = true;
        owner.join();
        // operator[] inserts a zero for an outcome never seen, so each count prints as 0.
        qInfo("200 reads: %d whole, %d the half, %d changed while read", outcomes["whole"], outcomes["half"],
              outcomes["changed"]);
    }

    // Every reader of the program's files goes through the check: the names file, the
    // composite picture, the preferences; and a listing never offers such an entry.
    void readersTreatAFifoAsMissing()
    {
        // Pipe gets a FIFO for its names and a real picture, Tunnel a FIFO for its picture and
        // real names; the preferences file is a FIFO as well.
        const QString folder = path(QStringLiteral("Game Sets"));
        QVERIFY(QDir().mkpath(folder));
        const GameSetFiles files(folder);
        makeFifo(files.namesPath(QStringLiteral("Pipe")));
        writeFile(files.picturePath(QStringLiteral("Pipe")), "not read");
        makeFifo(folder + QStringLiteral("/Tunnel.jpg"));
        writeFile(files.namesPath(QStringLiteral("Tunnel")), BuiltInNames::AdultNames.toUtf8());
        makeFifo(path(QStringLiteral("marvelo.txt")));

        // Starts true so !ok shows readFirstLine cleared it; opening a FIFO for reading in the
        // usual blocking way would instead wait here for a writer.
        bool ok = true;
        QCOMPARE(GameSetFiles::readFirstLine(files.namesPath(QStringLiteral("Pipe")), &ok), QString());
        QVERIFY(!ok);
        QVERIFY(!files.isComplete(QStringLiteral("Pipe")));
        QVERIFY(!files.exists(QStringLiteral("Pipe")));
        // Neither set exists, although each has one regular file of its pair.
        QVERIFY(!files.exists(QStringLiteral("Tunnel")));
        QVERIFY(GameSetFiles::loadPicture(folder + QStringLiteral("/Tunnel.jpg")).isNull());
        // The listing offers Pipe, whose picture is regular, but not Tunnel, whose picture is a
        // FIFO; neither counts as complete.
        QCOMPARE(files.list(GameSetFiles::Listing::All), QStringList{QStringLiteral("Pipe")});
        QVERIFY(files.list(GameSetFiles::Listing::Complete).isEmpty());

        prefModule prefs;
        // Loading from a FIFO must not block, and leaves the defaults in place: the set "Default
        // Adult" and a batch size of 1.
        prefs.loadPrefs(path(QStringLiteral("marvelo.txt")));
        QCOMPARE(prefs.CurrentGameSet, QStringLiteral("Default Adult"));
        QCOMPARE(prefs.PrintBatchSize, 1);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in this .cpp file.
MARVELO_TEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
