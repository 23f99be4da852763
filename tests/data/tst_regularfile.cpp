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

#include <sys/stat.h>

namespace {
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void makeFifo(const QString &path)
{
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}
}

class TestRegularFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

private Q_SLOTS:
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
        const QString target = path(QStringLiteral("target of ") + QString::fromLatin1(QTest::currentDataTag()));
        const QString file = path(QString::fromLatin1(QTest::currentDataTag()));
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
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else if (kind == QLatin1String("socket")) {
            QVERIFY(server.listen(file));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(path(QStringLiteral("gone")), file));
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(file + QStringLiteral(".other"), file));
            QVERIFY(QFile::link(file, file + QStringLiteral(".other")));
        }

        QCOMPARE(RegularFile::isRegular(file), regular);
        QFile opened;
        QCOMPARE(RegularFile::open(opened, file), regular);
        QCOMPARE(opened.isOpen(), regular);
        bool ok = !regular;
        QCOMPARE(RegularFile::read(file, 100, &ok), regular ? QByteArray("line\n") : QByteArray());
        QCOMPARE(ok, regular);
    }

    // Every reader of the program's files goes through the check: the names file, the
    // composite picture, the preferences; and a listing never offers such an entry.
    void readersTreatAFifoAsMissing()
    {
        const QString folder = path(QStringLiteral("Game Sets"));
        QVERIFY(QDir().mkpath(folder));
        const GameSetFiles files(folder);
        makeFifo(files.namesPath(QStringLiteral("Pipe")));
        writeFile(files.picturePath(QStringLiteral("Pipe")), "not read");
        makeFifo(folder + QStringLiteral("/Tunnel.jpg"));
        writeFile(files.namesPath(QStringLiteral("Tunnel")), BuiltInNames::AdultNames.toUtf8());
        makeFifo(path(QStringLiteral("marvelo.txt")));

        bool ok = true;
        QCOMPARE(GameSetFiles::readFirstLine(files.namesPath(QStringLiteral("Pipe")), &ok), QString());
        QVERIFY(!ok);
        QVERIFY(!files.isComplete(QStringLiteral("Pipe")));
        QVERIFY(!files.exists(QStringLiteral("Pipe")));
        QVERIFY(!files.exists(QStringLiteral("Tunnel")));
        QVERIFY(GameSetFiles::loadPicture(folder + QStringLiteral("/Tunnel.jpg")).isNull());
        QCOMPARE(files.list(GameSetFiles::Listing::All), QStringList{QStringLiteral("Pipe")});
        QVERIFY(files.list(GameSetFiles::Listing::Complete).isEmpty());

        prefModule prefs;
        prefs.loadPrefs(path(QStringLiteral("marvelo.txt")));
        QCOMPARE(prefs.CurrentGameSet, QStringLiteral("Default Adult"));
        QCOMPARE(prefs.PrintBatchSize, 1);
    }
};

MARVELO_TEST_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
