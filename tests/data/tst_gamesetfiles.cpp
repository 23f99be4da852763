/*
 * Tests the class that keeps each game set as a picture file and a names file of the same base
 * name in one folder. Every test function works under a single temporary directory, and most of
 * them use its "Game Sets" subfolder, which init empties and recreates beforehand. writeRaw puts
 * exact bytes into that folder, so the parsing and listing rules are checked against hand-made
 * files as well as against what the class writes itself. The tests cover the names line,
 * completeness, the listing filters, cutting the composite into tiles, which names may be used,
 * the decode limits, and a two-file change cut short at each step together with its recovery on
 * the next start.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

class TestGameSetFiles : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test function shares it; only its Game Sets
    // subfolder is reset between tests.
    QTemporaryDir m_dir;
    // The space in the folder's name puts a space into every path the class builds here.
    QString folder() const { return m_dir.path() + QStringLiteral("/Game Sets"); }

    void writeRaw(const QString &fileName, const QByteArray &content)
    {
        // The bytes are written exactly as given, with no line end added, so each data row
        // controls every byte the reader sees.
        QFile file(folder() + QLatin1Char('/') + fileName);
        // A failing QVERIFY returns only from this helper; the test is still marked failed, but
        // the calling function carries on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private Q_SLOTS:
    void init()
    {
        // Removing before recreating gives each test an empty folder even though the temporary
        // directory outlives the test.
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    // Each row holds raw file bytes and the names expected in the leading fields;
    // expected.value(i) gives an empty string past the list's end, so the rows with fewer names
    // also check that the remaining fields are empty.
    void namesLineIsSplitIntoTwentyFourFields_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected");   // the first fields; the rest must be empty

        // Both the bytes and the expected fields come from the same built-in line, so these rows
        // still hold if that list changes.
        const QByteArray full = BuiltInNames::ChildNames.toUtf8();
        const QStringList child = BuiltInNames::ChildNames.split(QLatin1Char(','));
        QTest::newRow("with line end") << (full + "\n") << child;
        QTest::newRow("without line end") << full << child;
        QTest::newRow("CRLF") << (full + "\r\n") << child;
        // A lone carriage return ends the line, so "second" must not be joined to the last field.
        QTest::newRow("CR only") << (full + "\rsecond") << child;
        QTest::newRow("second line ignored") << (full + "\nA,B,C\n") << child;
        QTest::newRow("byte-order mark ignored") << ("\xEF\xBB\xBF" + full + "\n") << child;
        QTest::newRow("two names") << QByteArray("Sun,Moon\n") << QStringList{"Sun", "Moon"};
        // Fields are not trimmed: " Sun , Moon" gives " Sun " and " Moon".
        QTest::newRow("spaces kept") << QByteArray(" Sun , Moon\n") << QStringList{" Sun ", " Moon"};
        // There are 26 letters but only a through x, the first 24, are kept; y and z are dropped.
        QTest::newRow("fields after the 24th ignored")
            << QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x,y,z\n")
            << QString("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x").split(',');
        QTest::newRow("UTF-8") << QByteArray("Fa\xC3\xA7"
                                             "ade,\xE7\x8C\xAB\n")
                               << QStringList{QString::fromUtf8("Fa\xC3\xA7"
                                                                "ade"),
                                              QString::fromUtf8("\xE7\x8C\xAB")};
        // No bytes at all still gives 24 fields, each of them empty.
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void namesLineIsSplitIntoTwentyFourFields()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        writeRaw(QStringLiteral("Set.txt"), content);
        const TileNames names = GameSetFiles(folder()).readNames(QStringLiteral("Set"));
        // Every field index up to TileGrid::Count is compared, including those past the expected
        // list.
        for (int i = 0; i < TileGrid::Count; ++i)
            QCOMPARE(names[i], expected.value(i));
    }

    // Only the first name is set, so the other 23 empty fields leave 23 commas in a row, then a
    // single "\n". Reading the file back must give the same names.
    void writtenNamesLineHasTwentyThreeCommasAndOneLineEnd()
    {
        GameSetFiles files(folder());
        TileNames names;
        names[0] = QStringLiteral("Lion");
        QVERIFY(files.writeNames(QStringLiteral("Zoo"), names));
        QFile file(files.namesPath(QStringLiteral("Zoo")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Lion,,,,,,,,,,,,,,,,,,,,,,,\n"));
        QCOMPARE(files.readNames(QStringLiteral("Zoo")), names);
    }

    // A set is complete only when each of the first 24 fields is non-empty. Fields after the 24th
    // play no part, as the "and more" row shows.
    void completeness_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("complete");
        QTest::newRow("24 names") << BuiltInNames::AdultNames.toUtf8() << true;
        QTest::newRow("24 names and more") << (BuiltInNames::AdultNames + ",Extra").toUtf8() << true;
        QTest::newRow("two names") << QByteArray("Sun,Moon") << false;
        QTest::newRow("24th empty") << QByteArray("a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,") << false;
        QTest::newRow("first empty") << QByteArray(",b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w,x") << false;
        // 23 commas make 24 fields, all of them empty, so the set is not complete.
        QTest::newRow("only commas") << QByteArray(",,,,,,,,,,,,,,,,,,,,,,,") << false;
    }

    void completeness()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, complete);
        writeRaw(QStringLiteral("Set.txt"), content);
        QCOMPARE(GameSetFiles(folder()).isComplete(QStringLiteral("Set")), complete);
    }

    // A missing names file counts as incomplete rather than as an error.
    void missingNamesFileIsIncomplete() { QVERIFY(!GameSetFiles(folder()).isComplete(QStringLiteral("Nothing"))); }

    // Traced: a set exists only when there is a regular file with a .jpg extension in any letter
    // case, so Photo.JPG counts, while Beach.jpeg, the lone Orphan.txt, the hidden .hidden.jpg and
    // the directory Folder.jpg do not. The names are sorted without regard to case, which puts
    // "beach" first.
    void listingsApplyTheirFilters()
    {
        const QByteArray full = BuiltInNames::AdultNames.toUtf8();
        for (const char *name : {"Default Adult", "Default Child", "Zoo", "beach", "Farm"}) {
            writeRaw(QLatin1String(name) + QStringLiteral(".jpg"), "x");
        }
        writeRaw(QStringLiteral("Default Adult.txt"), full);
        writeRaw(QStringLiteral("Default Child.txt"), full);
        writeRaw(QStringLiteral("Zoo.txt"), full);
        writeRaw(QStringLiteral("Farm.txt"), "Cow,Pig\n");   // incomplete
        // beach has no names file
        writeRaw(QStringLiteral("Photo.JPG"), "x");
        writeRaw(QStringLiteral("Photo.txt"), full);
        writeRaw(QStringLiteral("Beach.jpeg"), "x");
        writeRaw(QStringLiteral("Orphan.txt"), full);
        writeRaw(QStringLiteral(".hidden.jpg"), "x");
        QVERIFY(QDir(folder()).mkpath(QStringLiteral("Folder.jpg")));

        const GameSetFiles files(folder());
        QCOMPARE(files.list(GameSetFiles::Listing::All),
                 (QStringList{"beach", "Default Adult", "Default Child", "Farm", "Photo", "Zoo"}));
        // Complete drops beach, which has no names file, and Farm, whose names line holds only two
        // names.
        QCOMPARE(files.list(GameSetFiles::Listing::Complete),
                 (QStringList{"Default Adult", "Default Child", "Photo", "Zoo"}));
        // UserSets drops the two built-in sets but keeps the incomplete ones.
        QCOMPARE(files.list(GameSetFiles::Listing::UserSets), (QStringList{"beach", "Farm", "Photo", "Zoo"}));
    }

    void builtInSetsAreRecognisedWhateverTheirCase()
    {
        writeRaw(QStringLiteral("DEFAULT ADULT.JPG"), "x");
        writeRaw(QStringLiteral("default child.jpg"), "x");
        // The built-in names are matched without regard to case, so both files are left out and
        // the list is empty.
        QVERIFY(GameSetFiles(folder()).list(GameSetFiles::Listing::UserSets).isEmpty());
    }

    void missingFolderListsNothing()
    {
        // A folder that does not exist gives an empty list rather than a failure.
        QVERIFY(GameSetFiles(m_dir.path() + QStringLiteral("/nowhere")).list(GameSetFiles::Listing::All).isEmpty());
    }

    void readingCutsTheCompositeIntoTiles()
    {
        GameSetFiles files(folder());
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        const GameSetContents state = files.read(QStringLiteral("Colours"));
        // 1600 by 600 cut into 200-pixel squares gives 8 columns and 3 rows, which is 24 tiles.
        QCOMPARE(state.composite.size(), QSize(1600, 600));
        QCOMPARE(state.names, Fixtures::numberedNames());
        for (int i = 0; i < TileGrid::Count; ++i) {
            QCOMPARE(state.tiles[i].size(), QSize(200, 200));
            QCOMPARE(state.tiles[i].depth(), 32);
            // (100, 100) is the centre of a tile, away from the edges where JPEG blends
            // neighbouring colours; the tile index is printed if the check fails.
            QVERIFY2(Fixtures::near(state.tiles[i].pixelColor(100, 100), Fixtures::tileColour(i)),
                     qPrintable(QString::number(i)));
        }
    }

    // Tiles run left to right along each row, so for a 300 by 100 picture, tile 0 covers x 0 to
    // 199 and tile 1 covers x 200 to 399. Tile 1's (50, 50) is composite (250, 50), which is red,
    // and its (150, 50) is (350, 50), which lies past the width and is white. Tile 2, starting at
    // x 400, is all white.
    void smallCompositeLeavesTheRestOfTheTilesBlank()
    {
        GameSetFiles files(folder());
        Fixtures::writeJpeg(files.picturePath(QStringLiteral("Small")), QSize(300, 100), Qt::red);
        const GameSetContents state = files.read(QStringLiteral("Small"));
        QVERIFY(Fixtures::near(state.tiles[0].pixelColor(50, 50), Qt::red));
        QVERIFY(Fixtures::near(state.tiles[0].pixelColor(50, 150), Qt::white));
        QVERIFY(Fixtures::near(state.tiles[1].pixelColor(50, 50), Qt::red));
        QVERIFY(Fixtures::near(state.tiles[1].pixelColor(150, 50), Qt::white));
        QVERIFY(Fixtures::near(state.tiles[2].pixelColor(50, 50), Qt::white));
    }

    void readingMissingOrBrokenFilesGivesBlankTilesAndEmptyNames_data()
    {
        // The names file is never written in any row, so the empty names come from its absence.
        QTest::addColumn<QByteArray>("picture");   // empty: no file at all
        QTest::newRow("no files") << QByteArray();
        QTest::newRow("not a JPEG") << QByteArray("this is not a picture");
        // The explicit length of 10 keeps the bytes after the embedded zero byte, which a plain C
        // string would cut off.
        QTest::newRow("truncated JPEG") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    }

    void readingMissingOrBrokenFilesGivesBlankTilesAndEmptyNames()
    {
        QFETCH(QByteArray, picture);
        if (!picture.isEmpty())
            writeRaw(QStringLiteral("Broken.jpg"), picture);
        const GameSetContents state = GameSetFiles(folder()).read(QStringLiteral("Broken"));
        for (int i = 0; i < TileGrid::Count; ++i) {
            // Even with no usable picture, every tile still exists at full size and is white, so
            // callers never receive a null tile.
            QCOMPARE(state.tiles[i].size(), QSize(200, 200));
            QCOMPARE(state.tiles[i].pixelColor(10, 10), QColor(Qt::white));
            QVERIFY(state.names[i].isEmpty());
        }
    }

    void writtenCompositeReadsBack()
    {
        GameSetFiles files(folder());
        QVERIFY(files.writeComposite(QStringLiteral("Zoo"), Fixtures::colourComposite()));
        const QImage back = GameSetFiles::loadPicture(files.picturePath(QStringLiteral("Zoo")));
        QCOMPARE(back.size(), QSize(1600, 600));
        // (1500, 500) falls in column 1500/200 = 7 and row 500/200 = 2, which is tile 2*8 + 7 =
        // 23.
        QVERIFY(Fixtures::near(back.pixelColor(1500, 500), Fixtures::tileColour(23)));
    }

    void deletingRemovesBothFilesAndSkipsAMissingOne()
    {
        GameSetFiles files(folder());
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        // With the names file already gone, remove must still delete the picture and report
        // success.
        QFile::remove(files.namesPath(QStringLiteral("Zoo")));
        QVERIFY(files.remove(QStringLiteral("Zoo")));
        QVERIFY(!QFile::exists(files.picturePath(QStringLiteral("Zoo"))));
        // Removing a set that never existed also reports success.
        QVERIFY(files.remove(QStringLiteral("Never there")));
    }

    // Names that would leave the folder, hide the set or break the preferences line never reach
    // the disk, whatever asks.
    void unopenableNamesNeverReachTheDisk_data()
    {
        QTest::addColumn<QString>("name");
        // None of these names may be written, whichever method is asked.
        QTest::newRow("empty") << QString();
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("hidden") << QStringLiteral(".secret");
        // The slash would place the file outside the folder.
        QTest::newRow("slash") << QStringLiteral("../escape");
        QTest::newRow("newline") << QStringLiteral("a\nb");
        QTest::newRow("tab") << QStringLiteral("a\tb");
    }

    void unopenableNamesNeverReachTheDisk()
    {
        QFETCH(QString, name);
        GameSetFiles files(folder());
        QVERIFY(!GameSetFiles::isOpenableName(name));
        QVERIFY(!GameSetFiles::isSafeName(name));
        QVERIFY(!files.writeNames(name, Fixtures::numberedNames()));
        QVERIFY(!files.writeComposite(name, Fixtures::colourComposite()));
        // The temporary directory's root is checked too, because ".." and "../escape" would
        // resolve to it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
        // Hidden files are included, since a leading-dot name would otherwise go unseen.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    // Characters some systems forbid in file names are legal here: a set copied in by hand or made
    // on another machine is listed, read, written and deleted, though no new set may take such a name.
    void setsWithNamesLegalHereAreListedAndKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("colon") << QStringLiteral("a:b");
        QTest::newRow("star") << QStringLiteral("a*");
        QTest::newRow("question") << QStringLiteral("Who?");
        QTest::newRow("quote") << QStringLiteral("a\"b");
        QTest::newRow("angle") << QStringLiteral("<a>");
        QTest::newRow("pipe") << QStringLiteral("a|b");
    }

    // Such a name fails isSafeName, which new sets must pass, but it passes isOpenableName, so an
    // existing set with that name goes through writing, listing, reading and removal.
    void setsWithNamesLegalHereAreListedAndKept()
    {
        QFETCH(QString, name);
        QVERIFY(!GameSetFiles::isSafeName(name));
        QVERIFY(GameSetFiles::isOpenableName(name));
        GameSetFiles files(folder());
        Fixtures::writeSet(files, name);
        QCOMPARE(files.list(GameSetFiles::Listing::Complete), QStringList{name});
        QCOMPARE(files.list(GameSetFiles::Listing::UserSets), QStringList{name});
        QVERIFY(files.exists(name));
        const GameSetContents set = files.read(name);
        QCOMPARE(set.names, Fixtures::numberedNames());
        // Tile 5 is a single sample showing that the picture was found and cut under the unusual
        // name.
        QVERIFY(Fixtures::near(set.tiles[5].pixelColor(100, 100), Fixtures::tileColour(5)));
        QVERIFY(files.remove(name));
        QVERIFY(files.list(GameSetFiles::Listing::All).isEmpty());
    }

    void ordinaryNamesAreSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << QStringLiteral("Default Adult");
        // A name of only spaces is still safe; spaces are not stripped or refused.
        QTest::newRow("two spaces") << QStringLiteral("  ");
        QTest::newRow("accents") << QStringLiteral("Fête");
        // Dots inside a name are allowed; only a leading dot makes a name unopenable.
        QTest::newRow("dots inside") << QStringLiteral("A.B.C");
    }

    void ordinaryNamesAreSafe()
    {
        QFETCH(QString, name);
        QVERIFY(GameSetFiles::isSafeName(name));
        GameSetFiles files(folder());
        QVERIFY(files.writeNames(name, Fixtures::numberedNames()));
        QCOMPARE(files.readNames(name), Fixtures::numberedNames());
    }
    // A picture larger than a composite gives its top-left 1600 by 600 pixels, which is all the
    // tiles take; one beyond the allocation limit is not decoded at all.
    void onlyTheCompositesAreaOfALargePictureIsDecoded()
    {
        QImage large(QSize(4000, 3000), QImage::Format_RGB32);
        large.fill(Qt::blue);
        QImage top = Fixtures::colourComposite();
        // Each of the composite's rows is copied over the start of the same row of the large
        // picture, so its top-left 1600 by 600 holds the composite and the rest stays blue.
        for (int y = 0; y < top.height(); ++y)
            std::memcpy(large.scanLine(y), top.constScanLine(y), size_t(top.bytesPerLine()));
        const QString path = folder() + QStringLiteral("/Large.jpg");
        // Quality 95 keeps the compressed colours close to the originals for the near comparisons.
        QVERIFY(large.save(path, "jpg", 95));
        const QImage read = GameSetFiles::loadPicture(path);
        // The decoded result is exactly the composite's area, not the whole 4000 by 3000 picture.
        QCOMPARE(read.size(), QSize(1600, 600));
        QVERIFY(Fixtures::near(read.pixelColor(1500, 500), Fixtures::tileColour(23)));

        QImage beyond(QSize(8000, 8000), QImage::Format_RGB32);
        beyond.fill(Qt::red);
        QVERIFY(beyond.save(path, "jpg"));
        // The refusal appears as a null image, not as a partial or blank one.
        QVERIFY(GameSetFiles::loadPicture(path).isNull());
    }

    // Both files of a set as one change, cut short after each of its steps (as by a crash):
    // once the next start-up has recovered, the set is the old one up to the moment the change
    // is recorded and the new one from then on, and nothing else is left in the folder.
    void aSetChangeCutShortIsTheOldSetOrTheNew_data()
    {
        // The step is kept as an int so that -1 can stand for a change that is never cut short.
        QTest::addColumn<int>("step");   // -1: not cut short
        QTest::addColumn<bool>("isNew");
        using Step = GameSetFiles::SetChangeStep;
        // Rows before Committed must leave the old set; Committed and every step after it must
        // give the new one.
        QTest::newRow("new picture beside the old") << int(Step::PictureWritten) << false;
        QTest::newRow("new names beside the old") << int(Step::NamesWritten) << false;
        QTest::newRow("change recorded") << int(Step::Committed) << true;
        QTest::newRow("picture replaced, names not yet") << int(Step::PictureReplaced) << true;
        QTest::newRow("names replaced, record still there") << int(Step::NamesReplaced) << true;
        QTest::newRow("record removed") << int(Step::Finished) << true;
        QTest::newRow("not cut short") << -1 << true;
    }

    // The new version clears tile 5's name and whites out the whole picture, so both files differ
    // from the old set.
    void aSetChangeCutShortIsTheOldSetOrTheNew()
    {
        QFETCH(int, step);
        QFETCH(bool, isNew);
        const GameSetFiles files(folder());
        const QString set = QStringLiteral("Zoo");
        Fixtures::writeSet(files, set);
        TileNames names = Fixtures::numberedNames();
        names[5].clear();
        QImage blanked = Fixtures::colourComposite();
        blanked.fill(Qt::white);
        // Joins the raw bytes of both files with a "|" between them, using empty bytes for a
        // missing file, so the old state can be compared byte for byte.
        const auto snapshot = [&]() -> QByteArray {
            QFile picture(files.picturePath(set));
            QFile namesFile(files.namesPath(set));
            return (picture.open(QIODevice::ReadOnly) ? picture.readAll() : QByteArray()) + "|"
                   + (namesFile.open(QIODevice::ReadOnly) ? namesFile.readAll() : QByteArray());
        };
        const QByteArray before = snapshot();

        // Thrown from the step callback to abandon writeSet right after the chosen step, as a
        // crash there would; it is caught here so the test can go on.
        struct CutShort
        {
        };
        bool written = false;
        try {
            // The callback is called after each step is done, and it throws only when that step
            // matches the row's.
            written = files.writeSet(set, blanked, names, [step](GameSetFiles::SetChangeStep done) {
                if (int(done) == step)
                    throw CutShort();
            });
        } catch (const CutShort &) {
        }
        // writeSet returns true only when no step threw, which is the -1 row.
        QCOMPARE(written, step < 0);
        // Runs the same recovery a start-up would, on whatever the cut-short change left behind.
        files.recoverChanges();
        // What start-up then clears away: what the change wrote before it was recorded.
        for (const QString &entry : QDir(folder()).entryList(QDir::Files | QDir::Hidden)) {
            if (entry.startsWith(QLatin1Char('.')) && entry.contains(QStringLiteral(".marvelo-")))
                QFile::remove(folder() + QLatin1Char('/') + entry);
        }

        // After recovery only the set's two files remain; the change record and any temporary
        // files are gone.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), (QStringList{set + ".jpg", set + ".txt"}));
        if (!isNew) {
            // Cut short before the record, the set is byte for byte what it was.
            QCOMPARE(snapshot(), before);
            return;
        }
        QCOMPARE(files.readNames(set), names);
        // White at a tile centre shows that the new picture is in place and not the coloured old
        // one.
        QVERIFY(Fixtures::near(GameSetFiles::loadPicture(files.picturePath(set)).pixelColor(100, 100), Qt::white));
    }

    // Only the new files of the very set a record names are ever put in place: a record that
    // is garbled, or names another set's files or a path elsewhere, changes nothing.
    void recoveryOnlyCompletesWhatTheRecordRightlyNames_data()
    {
        // The record's content is written as Zoo's change record; the named set's names file must
        // be the same before and after recovery.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("file");   // a file that must stay as it was
        // This names a real temporary file, but one of Other's, not Zoo's.
        QTest::newRow("another set's file") << QByteArray(".Other.txt.marvelo-AbCdEf\n") << "Other.txt";
        // This points outside the folder, where a matching file for Zoo does exist.
        QTest::newRow("a path elsewhere") << QByteArray("../.Zoo.txt.marvelo-AbCdEf\n") << "Zoo.txt";
        QTest::newRow("not a temporary file") << QByteArray("Other.txt\n") << "Zoo.txt";
        QTest::newRow("garbage") << QByteArray("\x01\xFF\n\n,,,") << "Zoo.txt";
    }

    void recoveryOnlyCompletesWhatTheRecordRightlyNames()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, file);
        const GameSetFiles files(folder());
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        Fixtures::writeSet(files, QStringLiteral("Other"));
        // A genuine temporary for Other, so the first row's record names a file that exists.
        writeRaw(QStringLiteral(".Other.txt.marvelo-AbCdEf"), "Intruder\n");
        QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/elsewhere")));
        // A temporary named for Zoo placed beside the folder, so the second row's path leads to a
        // real file.
        QFile outside(m_dir.path() + QStringLiteral("/.Zoo.txt.marvelo-AbCdEf"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("Intruder\n");
        outside.close();
        writeRaw(QStringLiteral(".Zoo.marvelo-change"), record);
        // chopped(4) drops ".txt" and leaves the set's name.
        const TileNames names = files.readNames(file.chopped(4));

        files.recoverChanges();
        QCOMPARE(files.readNames(file.chopped(4)), names);
        // A rejected record is still removed, so recovery does not meet it again at the next
        // start.
        QVERIFY(!QFileInfo::exists(files.changeRecordPath(QStringLiteral("Zoo"))));
    }
};

MARVELO_TEST_MAIN(TestGameSetFiles)
#include "tst_gamesetfiles.moc"
