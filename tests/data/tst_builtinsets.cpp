/*
 * Checks that BuiltInSets writes the Default Adult and Default Child sets, a names file and a
 * picture each, into a Game Sets folder through GameSetFiles. It writes only the files that are
 * missing and keeps what the user edited. Pictures come from a list of resource folders and are
 * kept in memory once read. When no picture can be found, only the names files are written.
 * BuiltInNames::isBuiltIn matches the two set names regardless of letter case, with no trimming.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/GameSetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TestBuiltInSets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path() + QStringLiteral("/Game Sets"); }
    // The resource folders that BuiltInSets looks in for the built-in pictures.
    const QStringList m_resources{QStringLiteral(MARVELO_TEST_RESOURCES)};

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so each one starts with an empty Game
    // Sets folder.
    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    void emptyFolderGetsBothCompleteSets()
    {
        GameSetFiles files(folder());
        BuiltInSets(m_resources).install(files);
        QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Default Adult.jpg", "Default Adult.txt", "Default Child.jpg", "Default Child.txt"}));
        // Both sets count as complete because each one now has a names file and a picture.
        QCOMPARE(files.list(GameSetFiles::Listing::Complete), (QStringList{"Default Adult", "Default Child"}));
        QCOMPARE(contentOf(files.namesPath(QStringLiteral("Default Child"))),
                 QByteArray("Duck,Whale,Bear,Bird,Lion,Cat,Cow,Deer,Dog,Parrot,Turkey,Donkey,Eagle,Elephant,"
                            "Fish,Frog,Goat,Chicken,Hippo,Giraffe,Camel,Zebra,Horse,Llama\n"));
        // The 24th adult name, at index 23, is "Running".
        QCOMPARE(GameSetFiles::splitNames(BuiltInNames::AdultNames)[23], QStringLiteral("Running"));
        for (const char *name : {"Default Adult", "Default Child"}) {
            const QImage picture = GameSetFiles::loadPicture(files.picturePath(QLatin1String(name)));
            QCOMPARE(picture.size(), QSize(1600, 600));
        }
    }

    // One row per built-in file. In each row that file is removed and the other three are kept.
    void onlyMissingFilesAreWritten_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("adult names") << QStringLiteral("Default Adult.txt");
        QTest::newRow("adult picture") << QStringLiteral("Default Adult.jpg");
        QTest::newRow("child names") << QStringLiteral("Default Child.txt");
        QTest::newRow("child picture") << QStringLiteral("Default Child.jpg");
    }

    void onlyMissingFilesAreWritten()
    {
        QFETCH(QString, missing);
        GameSetFiles files(folder());
        const QStringList all{"Default Adult.jpg", "Default Adult.txt", "Default Child.jpg", "Default Child.txt"};
        for (const QString &name : all) {
            QFile file(folder() + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A marker that shows whether install overwrote the file.
            file.write("edited by the user");
        }
        QVERIFY(QFile::remove(folder() + QLatin1Char('/') + missing));

        BuiltInSets(m_resources).install(files);

        for (const QString &name : all) {
            const QByteArray content = contentOf(folder() + QLatin1Char('/') + name);
            if (name == missing)
                QVERIFY2(content != "edited by the user" && !content.isEmpty(), qPrintable(name));
            else
                QCOMPARE(content, QByteArray("edited by the user"));
        }
    }

    void missingResourcesWriteNamesButNoPicture()
    {
        GameSetFiles files(folder());
        // A folder that does not exist, so no picture can be read and DefaultAdult() is null.
        BuiltInSets builtIns({m_dir.path() + QStringLiteral("/no resources here")});
        QVERIFY(builtIns.DefaultAdult().isNull());
        builtIns.install(files);
        // The names are still written, but no picture files.
        QCOMPARE(QDir(folder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Default Adult.txt", "Default Child.txt"}));
    }

    // Start-up looks for exactly "Default Adult.jpg"; a copy with an upper-case ending is another
    // file, left as it is.
    void aPictureWithAnotherEndingDoesNotStandForTheMissingOne()
    {
        GameSetFiles files(folder());
        BuiltInSets(m_resources).install(files);
        const QString exact = folder() + QStringLiteral("/Default Adult.jpg");
        const QString other = folder() + QStringLiteral("/Default Adult.JPG");
        // After the rename, only a file named with the upper-case ending remains.
        QVERIFY(QFile::rename(exact, other));
        const QByteArray copied = contentOf(other);
        // The second install writes the exact name again and leaves the renamed copy unchanged.
        BuiltInSets(m_resources).install(files);
        QVERIFY(QFileInfo(exact).isFile());
        QCOMPARE(QImage(exact).size(), QSize(1600, 600));
        QCOMPARE(contentOf(other), copied);
    }

    void resourcePictureIsReadOnceAndKept()
    {
        const QString resources = m_dir.path() + QStringLiteral("/resources");
        QVERIFY(QDir().mkpath(resources));
        Fixtures::writeJpeg(resources + QStringLiteral("/Default Child.jpg"), QSize(1600, 600), Qt::green);
        BuiltInSets builtIns({resources});
        QVERIFY(!builtIns.DefaultChild().isNull());
        // The source is deleted after the first read. The still-green pixel shows the image was
        // kept in memory and not read again.
        QVERIFY(QFile::remove(resources + QStringLiteral("/Default Child.jpg")));
        QVERIFY(Fixtures::near(builtIns.DefaultChild().pixelColor(5, 5), Qt::green));
    }

    void builtInNamesIgnoreLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("adult") << QStringLiteral("Default Adult") << true;
        QTest::newRow("child upper") << QStringLiteral("DEFAULT CHILD") << true;
        QTest::newRow("child lower") << QStringLiteral("default child") << true;
        QTest::newRow("other") << QStringLiteral("Default Adults") << false;
        // The leading space makes it not match, so names are not trimmed before comparing.
        QTest::newRow("padded") << QStringLiteral(" Default Adult") << false;
    }

    void builtInNamesIgnoreLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, builtIn);
        QCOMPARE(BuiltInNames::isBuiltIn(name), builtIn);
    }
};

MARVELO_TEST_MAIN(TestBuiltInSets)
#include "tst_builtinsets.moc"
