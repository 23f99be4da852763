/*
 * For each of four things done in the game meanwhile (a print cancelled, a print made, another set
 * chosen, five calls) and each of two edits (Delete image, Update), it opens the maintenance
 * editor on the fixture set "Zoo", clicks tile 3, does the meanwhile action and then the edit. It
 * then checks that no message was shown, that Zoo's names are the numbered names with only tile 3
 * changed, that the composite picture shows each tile's colour with tile 3 white after a deletion,
 * and that the built-in adult set is unchanged.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "data/BuiltInNames.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// The Game Maintenance window edits a set of its own: whatever the Game Window, a print run or
// the chooser do meanwhile, a rename or a deletion writes the edited set as the edit says, and
// never the set in play over it.
class TestEditedSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Deletes every top-level widget a row left behind, so the next row starts with no
        // windows.
        for (QWidget *widget : QApplication::topLevelWidgets())
            delete widget;
    }

    void anEditWritesTheEditedSetWhateverTheGameDid_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("remove");   // "Delete image"; otherwise "Update"
        // Four actions times two edits make eight rows.
        for (const char *meanwhile : {"print cancelled", "printed", "set chosen", "calls"}) {
            QTest::addRow("%s, then Delete image", meanwhile) << QString::fromLatin1(meanwhile) << true;
            QTest::addRow("%s, then Update", meanwhile) << QString::fromLatin1(meanwhile) << false;
        }
    }

    void anEditWritesTheEditedSetWhateverTheGameDid()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, remove);
        TestPlatform platform;
        const GameSetFiles files(platform.gameSetsFolder());
        files.ensureFolder();
        Fixtures::writeSet(files, QStringLiteral("Zoo"));
        // A print that is accepted is written to this PDF under the test's root.
        platform.printerDialog.pdfPath = platform.root() + QStringLiteral("/cards.pdf");
        App app(platform.services());
        app.start();
        Window1 &game = app.window1();

        app.MaintainGameSetsOpenGameSetsWindow();
        GameSets &editor = app.maintenanceWindows()->gameSets();
        editor.editSet(QStringLiteral("Zoo"));
        const int tile = 3;
        // A click on tile 3 must leave the editor in Editing mode before anything else happens.
        editor.Canvas1_MouseUp(tile);
        QCOMPARE(editor.mode(), GameSets::Mode::Editing);

        if (meanwhile.startsWith(QLatin1String("print"))) {
            // The dialog declines for "print cancelled" and accepts for "printed"; either way it
            // must have been shown exactly once.
            platform.printerDialog.accept = meanwhile == QLatin1String("printed");
            app.MarveloPrint();
            QCOMPARE(platform.printerDialog.shown, 1);
        } else if (meanwhile == QLatin1String("set chosen")) {
            game.GetGameSet->click();
            GameSet *chooser = game.chooser();
            chooser->LB1->setCurrentItem(chooser->LB1->findItems(QStringLiteral("Default Child"), Qt::MatchExactly)[0]);
            chooser->ChooseGameSet->click();
            QCOMPARE(game.setInPlay(), QStringLiteral("Default Child"));
        } else {
            for (int i = 0; i < 5; ++i) {
                game.NextCall->click();
                // The timer is stopped and its action run by hand, so each call finishes now
                // instead of waiting for the timer.
                game.Timer1->stop();
                game.Timer1_Action();
            }
        }

        TileNames expected = Fixtures::numberedNames();
        if (remove) {
            // The confirmation that the deletion asks for is answered yes ahead of the click.
            platform.messages.confirmAnswers = {true};
            editor.LoadJPG->click();
            expected[tile].clear();
        } else {
            editor.PictureName->setText(QStringLiteral("Kiwi"));
            editor.SaveSet->click();
            expected[tile] = QStringLiteral("Kiwi");
        }
        // Any message at all, such as an error about the set, fails the row.
        QCOMPARE(platform.messages.shown, QStringList());
        QCOMPARE(files.readNames(QStringLiteral("Zoo")), expected);
        const QImage composite(files.picturePath(QStringLiteral("Zoo")));
        for (int i = 0; i < TileGrid::Count; ++i) {
            // Each tile is sampled 100,100 in from its origin, well inside the square.
            const QColor square = composite.pixelColor(TileGrid::origin(i) + QPoint(100, 100));
            const QColor wanted = remove && i == tile ? QColor(Qt::white) : Fixtures::tileColour(i);
            QVERIFY2(Fixtures::near(square, wanted), qPrintable(QStringLiteral("tile %1: %2").arg(i).arg(square.name())));
        }
        // The built-in sets were not touched either.
        QCOMPARE(files.readNames(QStringLiteral("Default Adult")), GameSetFiles::splitNames(BuiltInNames::AdultNames));
    }
};

MARVELO_TEST_MAIN(TestEditedSet)
#include "tst_editedset.moc"
