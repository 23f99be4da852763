/*
 * Tests SetEditor against a set written through GameSetFiles into a test platform's game-sets
 * folder. Each test builds an EditFixture, which stores "Zoo" with names at tiles 0, 2 and 3 and
 * loads it, so tile 1 is the first unnamed tile. The edit tests put a folder where one file
 * belongs, so that writing it fails, and then compare the editor's names and composite in memory
 * with the names file and the composite picture on disk. The title tests check titleRefusal for
 * the loaded set's own title, for stored and built-in titles, and for unsafe titles, both with a
 * set loaded and after startNew.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "maintenance/SetEditor.h"
#include "maintenance/TitleRules.h"

#include <QDir>

// Lets SetEditor::Result serve as a QTest data column, for addColumn and QFETCH.
Q_DECLARE_METATYPE(SetEditor::Result)

namespace {
const QString Title = QStringLiteral("Zoo");

// Gives a blank tile of one colour, so that a square read back from a composite can be matched
// against it.
QImage filled(const QColor &colour)
{
    QImage picture = TileGrid::blankTile();
    picture.fill(colour);
    return picture;
}

// A stored set "Zoo" whose tiles 0 to 3 are named, tile 1 being a gap, loaded for editing.
struct EditFixture
{
    // Members are built in declaration order: the platform comes before the files that use its
    // folder, and the files come before the editor that takes them.
    TestPlatform platform;
    GameSetFiles files{platform.gameSetsFolder()};
    SetEditor editor{files};

    EditFixture()
    {
        TileNames names;
        names[0] = QStringLiteral("Lion");
        names[2] = QStringLiteral("Tiger");
        names[3] = QStringLiteral("Bear");
        Fixtures::writeSet(files, Title, names);
        // The editor reads the set back from the files just written, so memory and disk start
        // equal.
        editor.load(Title);
    }

    // A folder where the file should be: the next write of that file fails.
    void block(const QString &path) const
    {
        // The file is removed first because a directory cannot be made at a path where a file
        // stands.
        QFile::remove(path);
        QDir().mkpath(path);
    }
    // Once the folder is gone, the file is absent until the next write, so a blocked file cannot
    // be read back afterwards.
    void unblock(const QString &path) const { QDir(path).removeRecursively(); }

    TileNames namesOnDisk() const { return files.readNames(Title); }
    QColor squareOnDisk(int tile) const
    {
        // Samples a point 100 pixels into the tile on each axis, well away from its edges.
        return QImage(files.picturePath(Title)).pixelColor(TileGrid::origin(tile) + QPoint(100, 100));
    }
};
}

class TestSetEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadingMakesAStandardCompositeUnderTheSetsOwnTitle()
    {
        EditFixture f;
        // Whatever the stored picture, the loaded composite is 1600 by 600 in RGB32.
        QCOMPARE(f.editor.set().composite.size(), QSize(1600, 600));
        QCOMPARE(f.editor.set().composite.format(), QImage::Format_RGB32);
        QCOMPARE(f.editor.set().names[2], QStringLiteral("Tiger"));
        QCOMPARE(f.editor.settledTitle(), Title);
        QVERIFY(f.editor.titleRefusal(Title).isEmpty());

        // startNew drops the loaded set: the title is unsettled, the composite is white, and names
        // and tiles are empty.
        f.editor.startNew();
        QVERIFY(f.editor.settledTitle().isEmpty());
        QCOMPARE(f.editor.set().composite.pixelColor(100, 100), QColor(Qt::white));
        QVERIFY(f.editor.set().names[0].isEmpty());
        QVERIFY(f.editor.set().tiles[0].isNull());
    }

    // Each edit against each file that cannot be written: memory changes only when the files
    // hold the change, and the files never hold a name without its picture.
    void editsKeepMemoryAndDiskInStep_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("blocked");   // "", "composite" or "names"
        QTest::addColumn<SetEditor::Result>("result");
        QTest::addColumn<int>("tile");   // the tile the edit changed on success
        using R = SetEditor::Result;
        for (const char *edit : {"add", "rename", "remove"}) {
            // An add goes to tile 1, the gap left by the fixture, while rename and remove act on
            // tile 2, "Tiger".
            const int tile = QByteArray(edit) == "add" ? 1 : 2;
            QTest::addRow("%s", edit) << edit << "" << R::Done << tile;
            QTest::addRow("%s, composite cannot be written", edit)
                << edit << "composite" << (QByteArray(edit) == "rename" ? R::Done : R::WriteFailed) << tile;
            QTest::addRow("%s, names file cannot be written", edit) << edit << "names" << R::WriteFailed << tile;
        }
    }

    void editsKeepMemoryAndDiskInStep()
    {
        QFETCH(QString, edit);
        QFETCH(QString, blocked);
        QFETCH(SetEditor::Result, result);
        QFETCH(int, tile);
        EditFixture f;
        // The names before the edit are kept, because a failed edit must leave memory exactly as
        // it was.
        const TileNames before = f.editor.set().names;
        // With nothing blocked the path is never used.
        const QString path =
            blocked == QLatin1String("composite") ? f.files.picturePath(Title) : f.files.namesPath(Title);
        if (!blocked.isEmpty())
            f.block(path);

        SetEditor::Result got = SetEditor::Result::Done;
        if (edit == QLatin1String("add")) {
            const SetEditor::Added added = f.editor.add(Title, filled(Qt::red), QStringLiteral("Panda"));
            got = added.result;
            // The chosen tile is checked only on success.
            if (got == SetEditor::Result::Done)
                QCOMPARE(added.tile, tile);
        } else if (edit == QLatin1String("rename")) {
            got = f.editor.rename(Title, tile, QStringLiteral("Puma"));
        } else {
            got = f.editor.remove(Title, tile);
        }
        QCOMPARE(got, result);

        TileNames expected = before;
        // On success the changed tile becomes "Panda" after an add, "Puma" after a rename, or
        // empty after a remove.
        if (result == SetEditor::Result::Done)
            expected[tile] = edit == QLatin1String("add")      ? QStringLiteral("Panda")
                             : edit == QLatin1String("rename") ? QStringLiteral("Puma")
                                                               : QString();
        QCOMPARE(f.editor.set().names, expected);
        if (!blocked.isEmpty())
            f.unblock(path);
        // When the names file was blocked, block and unblock have deleted it, so there is nothing
        // to read.
        if (blocked != QLatin1String("names"))
            QCOMPARE(f.namesOnDisk(), expected);
        // A blocked composite was deleted the same way, so no square can be sampled.
        if (blocked == QLatin1String("composite"))
            return;
        // The square on disk matches what the names say about it.
        const QColor square = f.squareOnDisk(tile);
        // Example: a remove with the names file blocked fails and keeps "Tiger", so the third
        // branch applies and the square must still show Fixtures::tileColour(2). A failed add
        // matches no branch, and only the final check applies.
        if (expected[tile].isEmpty() && edit == QLatin1String("remove"))
            QVERIFY(Fixtures::near(square, Qt::white));
        else if (!expected[tile].isEmpty() && edit == QLatin1String("add"))
            QVERIFY(Fixtures::near(square, Qt::red));
        else if (!expected[tile].isEmpty())
            QVERIFY(Fixtures::near(square, Fixtures::tileColour(tile)));
        // The composite in memory is the one on disk.
        QVERIFY(Fixtures::near(f.editor.set().composite.pixelColor(TileGrid::origin(tile) + QPoint(100, 100)), square));
    }

    void addingTakesTheFirstEmptyTileAndRefusesAFullSet()
    {
        EditFixture f;
        // Tile 1 is the gap and tiles 2 and 3 are named, so the second add takes tile 4.
        QCOMPARE(f.editor.add(Title, filled(Qt::red), QStringLiteral("A")).tile, 1);
        QCOMPARE(f.editor.add(Title, filled(Qt::green), QStringLiteral("B")).tile, 4);
        QCOMPARE(f.editor.set().tiles[4].pixelColor(0, 0), QColor(Qt::green));
        for (int i = 5; i < TileGrid::Count; ++i)
            QCOMPARE(f.editor.add(Title, filled(Qt::blue), QStringLiteral("N%1").arg(i)).tile, i);
        // The names file's first line is kept as bytes, to show that a refused add writes nothing.
        const QByteArray namesBefore = f.files.readFirstLine(f.files.namesPath(Title)).toUtf8();
        QCOMPARE(f.editor.add(Title, filled(Qt::black), QStringLiteral("Z")).result, SetEditor::Result::Full);
        QCOMPARE(f.files.readFirstLine(f.files.namesPath(Title)).toUtf8(), namesBefore);
        QVERIFY(f.files.isComplete(Title));
    }

    void renamingAfterTheFilesWereDeletedWritesTheCompositeFirst()
    {
        EditFixture f;
        QVERIFY(f.files.remove(Title));
        // Both files are gone, yet the rename succeeds and writes both again, the picture coming
        // from the composite in memory.
        QCOMPARE(f.editor.rename(Title, 0, QStringLiteral("Puma")), SetEditor::Result::Done);
        QVERIFY(f.files.exists(Title));
        QVERIFY(Fixtures::near(f.squareOnDisk(0), Fixtures::tileColour(0)));
        QCOMPARE(f.namesOnDisk()[0], QStringLiteral("Puma"));
    }

    // A set copied in from another machine keeps its title, characters no new title may use included.
    void aStoredSetIsEditedUnderItsOwnTitle()
    {
        EditFixture f;
        const QString title = QStringLiteral("Who?");
        Fixtures::writeSet(f.files, title);
        f.editor.load(title);
        QVERIFY(f.editor.titleRefusal(title).isEmpty());
        QCOMPARE(f.editor.rename(title, 3, QStringLiteral("Owl")), SetEditor::Result::Done);
        QCOMPARE(f.files.readNames(title)[3], QStringLiteral("Owl"));
        f.editor.startNew();
        // The allowance holds only while that set is loaded: with no set settled, "Who?" is
        // refused as unsafe.
        QCOMPARE(f.editor.titleRefusal(title), TitleRules::unsafeMessage());
    }

    void titleRefusals_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the set's own title") << Title << QString();
        QTest::newRow("a new title") << "Farm" << QString();
        // Two spaces are not refused.
        QTest::newRow("two spaces") << "  " << QString();
        QTest::newRow("another stored set, other letter case")
            << "zoo2" << TitleRules::takenMessage(QStringLiteral("Zoo2"));
        QTest::newRow("a built-in set whose files are gone")
            << "default child" << TitleRules::takenMessage(QStringLiteral("Default Child"));
        QTest::newRow("a path") << "../Zoo" << TitleRules::unsafeMessage();
        QTest::newRow("a hidden name") << ".Zoo" << TitleRules::unsafeMessage();
    }

    void titleRefusals()
    {
        QFETCH(QString, title);
        QFETCH(QString, refusal);
        EditFixture f;
        // Every row runs with "Zoo2" stored beside the loaded "Zoo".
        Fixtures::writeSet(f.files, QStringLiteral("Zoo2"));
        QCOMPARE(f.editor.titleRefusal(title), refusal);
    }
};

MARVELO_TEST_MAIN(TestSetEditor)
#include "tst_seteditor.moc"
