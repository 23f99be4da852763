/*
 * Checks AtomicFile's two writers: writeLines replaces a file with the complete new lines, and
 * writeJpeg refuses a null image. A write that fails inside a read-only folder must leave the old
 * names and picture byte for byte, with no extra files, hidden ones included.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "data/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

// A write that fails must leave the previous file exactly as it was and no stray files.
class TestAtomicFile : public QObject
{
    Q_OBJECT

private:
    // Every test writes under this one folder, which is removed when the test object is destroyed.
    QTemporaryDir m_dir;

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void replacesTheFileWithCompleteContent()
    {
        const QString path = m_dir.path() + QStringLiteral("/names.txt");
        QVERIFY(AtomicFile::writeLines(path, {QStringLiteral("old")}));
        QVERIFY(AtomicFile::writeLines(path, {QStringLiteral("new"), QStringLiteral("second")}));
        QCOMPARE(contentOf(path), QByteArray("new\nsecond\n"));
    }

    void failedWriteInReadOnlyFolderKeepsTheOldFile()
    {
        // Root ignores the permission bits, so the failing write cannot be provoked.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        const QString folder = m_dir.path() + QStringLiteral("/locked");
        QVERIFY(QDir().mkpath(folder));
        const QString names = folder + QStringLiteral("/Zoo.txt");
        const QString picture = folder + QStringLiteral("/Zoo.jpg");
        QVERIFY(AtomicFile::writeLines(names, {QStringLiteral("Lion")}));
        QVERIFY(AtomicFile::writeJpeg(picture, Fixtures::colourComposite()));
        const QByteArray oldPicture = contentOf(picture);
        // Without write permission, no new file can be created in the folder during the failing
        // writes.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

        QVERIFY(!AtomicFile::writeLines(names, {QStringLiteral("Tiger")}));
        QVERIFY(!AtomicFile::writeJpeg(picture, TileGrid::blankComposite()));

        // Write permission is restored before the checks, so that QTemporaryDir can delete the
        // folder later.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(contentOf(names), QByteArray("Lion\n"));
        QCOMPARE(contentOf(picture), oldPicture);
        // Counting hidden files as well means any leftover temporary file would show up as a third
        // entry.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void nullPictureIsNotWritten()
    {
        const QString path = m_dir.path() + QStringLiteral("/null.jpg");
        QVERIFY(!AtomicFile::writeJpeg(path, QImage()));
        QVERIFY(!QFile::exists(path));
    }
};

MARVELO_TEST_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
