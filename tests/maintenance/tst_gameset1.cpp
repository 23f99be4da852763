/*
 * Qt Test cases for the game-set manager dialog (GameSet1), which is opened from the maintenance
 * window (GameSets). Each test gets a fresh MaintenanceFixture from init and drops it in cleanup.
 * storeUserSets writes sample sets into the fixture's folder, and manager opens the dialog through
 * the window's Get Game Set action. The tests then act on the list and buttons and check three
 * things: the rows, the files left on disk, and the messages and confirmations recorded by the
 * fixture's platform.
 */
#include "MaintenanceFixture.h"
#include "TestMain.h"
#include "widgets/Board.h"
#include "widgets/PictureCanvas.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {
// Text both buttons are expected to show when they are used with no row selected.
const QString SelectFirst = QStringLiteral("First, select a Game Set!");

// Reads item texts in display order, so comparing the result also checks the list's ordering; an
// empty list yields an empty QStringList.
QStringList rows(const QListWidget *list)
{
    QStringList titles;
    for (int k = 0; k < list->count(); ++k)
        titles.append(list->item(k)->text());
    return titles;
}

// Fills slots 0 to filled-1 with "Animal i" and leaves the rest at their default. For example,
// firstNames(10) sets slots 0..9, so slot 10 stays empty, which the board checks rely on.
TileNames firstNames(int filled)
{
    TileNames names;
    for (int i = 0; i < filled; ++i)
        names[i] = QStringLiteral("Animal %1").arg(i);
    return names;
}
}

class TestGameSet1 : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no test sees files or windows left by another
    // test.
    std::unique_ptr<MaintenanceFixture> f;

    // Zoo complete, Farm with ten tiles, beside the two built-in sets.
    void storeUserSets()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Zoo"));
        // Farm gets only ten named tiles, which the choose test checks at board labels 9 and 10.
        Fixtures::writeSet(f->files, QStringLiteral("Farm"), firstNames(10));
    }

    // The set manager as "Get Game Set" shows it.
    GameSet1 &manager(GameSets &w)
    {
        // The dialog is reached through the action and then fetched from the fixture's window
        // registry; the dereference assumes the action created or kept one.
        w.GetGameSet_Action();
        return *f->windows->existingGameSet1();
    }

    void select(GameSet1 &dialog, const QString &title)
    {
        const QList<QListWidgetItem *> found = dialog.LB1->findItems(title, Qt::MatchExactly);
        // QVERIFY only returns from this helper, so after a failure the calling test keeps running
        // with no row changed.
        QVERIFY(!found.isEmpty());
        dialog.LB1->setCurrentItem(found.constFirst());
    }

    void clickRow(GameSet1 &dialog, int row)
    {
        // Clicks the centre of the row so the real mouse path runs, unlike select, which sets the
        // current item directly.
        const QRect rect = dialog.LB1->visualItemRect(dialog.LB1->item(row));
        QTest::mouseClick(dialog.LB1->viewport(), Qt::LeftButton, {}, rect.center());
    }

private Q_SLOTS:
    void init() { f = std::make_unique<MaintenanceFixture>(); }
    void cleanup()
    {
        f.reset();
        // Pending deletions are flushed after the fixture goes, so windows it scheduled for
        // deletion do not outlive the test.
        MaintenanceFixture::flushDeletes();
    }

    // Photo is renamed to an upper-case .JPG extension and Beach is written as .jpeg. The expected
    // rows include Photo but not Beach, and none of the built-in sets.
    void listsTheUserSetsOnly()
    {
        storeUserSets();
        f->files.writeComposite(QStringLiteral("Photo"), Fixtures::colourComposite());
        QFile::rename(f->files.picturePath(QStringLiteral("Photo")), f->files.folder() + QStringLiteral("/Photo.JPG"));
        Fixtures::writeJpeg(f->files.folder() + QStringLiteral("/Beach.jpeg"), QSize(8, 8), Qt::blue);
        GameSet1 &dialog = manager(f->window());

        QCOMPARE(rows(dialog.LB1), QStringList({"Farm", "Photo", "Zoo"}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Game Sets"));
        // The dialog is expected to have a fixed client size with exact widget geometry; equal
        // minimum and maximum sizes mean it cannot be resized.
        QCOMPARE(dialog.LB1->parentWidget()->size(), QSize(254, 243));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.LB1->geometry(), QRect(20, 20, 214, 146));
        QCOMPARE(dialog.StaticText1->text(), QStringLiteral("select a game set"));
        QCOMPARE(dialog.StaticText1->geometry(), QRect(20, 167, 214, 20));
        QCOMPARE(dialog.ChooseGameSet->geometry(), QRect(20, 203, 100, 20));
        QCOMPARE(dialog.DeleteGameSet->geometry(), QRect(134, 203, 100, 20));
        QVERIFY(dialog.LB1->selectedItems().isEmpty());
        QVERIFY(dialog.ChooseGameSet->isHidden());
        QVERIFY(dialog.DeleteGameSet->isHidden());
    }

    // Even with keyboard focus the list must have no current row. A pixel near the right edge of
    // the first row must show the plain Base colour, meaning no focus or selection highlight is
    // drawn.
    void opensWithNoRowCurrentEvenWithTheFocus()
    {
        storeUserSets();
        GameSet1 &dialog = manager(f->window());
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.LB1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(dialog.LB1->hasFocus());
        QCOMPARE(dialog.LB1->currentRow(), -1);
        QVERIFY(dialog.LB1->selectedItems().isEmpty());
        QVERIFY(dialog.ChooseGameSet->isHidden());
        const QImage shown = dialog.LB1->viewport()->grab().toImage();
        const QRect firstRow = dialog.LB1->visualItemRect(dialog.LB1->item(0));
        QCOMPARE(shown.pixelColor(firstRow.right() - 4, firstRow.center().y()),
                 dialog.LB1->palette().color(QPalette::Base));
    }

    void makesAMissingGameSetsFolder()
    {
        // With the folder removed, opening the manager is expected to recreate it and list
        // nothing.
        QVERIFY(QDir(f->files.folder()).removeRecursively());
        GameSet1 &dialog = manager(f->window());
        QVERIFY(f->files.folderExists());
        QCOMPARE(dialog.LB1->count(), 0);
    }

    void buttonsAppearWithTheFirstClickOnARow()
    {
        storeUserSets();
        GameSet1 &dialog = manager(f->window());
        // A click in the empty area below the rows selects nothing, so the buttons stay hidden.
        QTest::mouseClick(dialog.LB1->viewport(), Qt::LeftButton, {},
                          QPoint(100, dialog.LB1->viewport()->height() - 4));   // below the rows
        QVERIFY(dialog.ChooseGameSet->isHidden());
        // Row 1 is "Zoo" because "Farm" sorts first.
        clickRow(dialog, 1);
        QVERIFY(dialog.ChooseGameSet->isVisible());
        QVERIFY(dialog.DeleteGameSet->isVisible());
        QCOMPARE(dialog.LB1->selectedItems().constFirst()->text(), QStringLiteral("Zoo"));
        // Clearing the selection afterwards does not hide the buttons again.
        dialog.LB1->clearSelection();
        QVERIFY(dialog.ChooseGameSet->isVisible());
    }

    void eitherButtonWantsASelectedRow_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("Choose Set") << true;
        QTest::newRow("Delete Set") << false;
    }

    // Without a selection, either action shows SelectFirst once and asks no question. It keeps the
    // dialog open, leaves the window's title empty and removes no row.
    void eitherButtonWantsASelectedRow()
    {
        QFETCH(bool, choose);
        storeUserSets();
        GameSets &w = f->window();
        GameSet1 &dialog = manager(w);
        choose ? dialog.ChooseGameSet_Action() : dialog.DeleteGameSet_Action();
        QCOMPARE(f->platform.messages.shown, QStringList{SelectFirst});
        QVERIFY(f->platform.messages.confirmations.isEmpty());
        QVERIFY(dialog.isVisible());
        QVERIFY(w.GameSetName->text().isEmpty());
        QCOMPARE(rows(dialog.LB1), QStringList({"Farm", "Zoo"}));
    }

    void choosingHandsTheSetToTheMaintenanceWindow_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Choose Set") << false;
        QTest::newRow("double click") << true;
    }

    void choosingHandsTheSetToTheMaintenanceWindow()
    {
        QFETCH(bool, doubleClick);
        storeUserSets();
        GameSets &w = f->window();
        // QPointer turns null once the dialog is destroyed, so the check after flushDeletes proves
        // choosing closed and deleted it.
        QPointer<GameSet1> dialog = &manager(w);
        if (doubleClick) {
            // A single click comes before the double click, as in a real press sequence;
            // processEvents lets the handling queued by the double click run.
            const QRect rect = dialog->LB1->visualItemRect(dialog->LB1->item(0));
            QTest::mouseClick(dialog->LB1->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(dialog->LB1->viewport(), Qt::LeftButton, {}, rect.center());
            QCoreApplication::processEvents();
        } else {
            clickRow(*dialog, 0);
            QTest::mouseClick(dialog->ChooseGameSet, Qt::LeftButton);
        }
        MaintenanceFixture::flushDeletes();
        QVERIFY(!dialog);

        // Row 0 is "Farm", so the board shows its ten names: label 9 is filled and label 10 is
        // empty.
        QCOMPARE(w.selectedGameSet(), QStringLiteral("Farm"));
        QCOMPARE(w.GameSetName->text(), QStringLiteral("Farm"));
        QCOMPARE(w.editedSet().names, firstNames(10));
        QCOMPARE(w.board().label(9)->text(), QStringLiteral("Animal 9"));
        QVERIFY(w.board().label(10)->text().isEmpty());
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(w.Info->isVisible());
        QVERIFY(f->platform.messages.shown.isEmpty());
    }

    void deletingRemovesTheFilesAndTheRow()
    {
        storeUserSets();
        Fixtures::writeSet(f->files, QStringLiteral("Barn"));
        GameSets &w = f->window();
        GameSet1 &dialog = manager(w);
        select(dialog, QStringLiteral("Zoo"));
        // Zoo is chosen first so that it is the set on the board when it is deleted.
        dialog.ChooseGameSet_Action();

        GameSet1 &again = manager(w);
        select(again, QStringLiteral("Zoo"));
        again.DeleteGameSet_Action();
        // No answer is queued here, and the delete is expected to go ahead after exactly this one
        // question.
        QCOMPARE(f->platform.messages.confirmations, QStringList{"Do you really want to delete the Zoo Game Set?"});
        QVERIFY(!QFileInfo::exists(f->files.picturePath(QStringLiteral("Zoo"))));
        QVERIFY(!QFileInfo::exists(f->files.namesPath(QStringLiteral("Zoo"))));
        QCOMPARE(rows(again.LB1), QStringList({"Barn", "Farm"}));
        QVERIFY(again.isVisible());
        // The set on the board loses its title; the board stays.
        QVERIFY(w.GameSetName->text().isEmpty());
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(w.LoadJPG->isEnabled());
        QCOMPARE(w.board().label(0)->text(), QStringLiteral("Tile 0"));
        QVERIFY(w.board().canvas(0)->hasPicture());

        // Deleting another set leaves the board's title alone.
        f->chooseSet(w, QStringLiteral("Farm"));
        select(again, QStringLiteral("Barn"));
        again.DeleteGameSet_Action();
        QVERIFY(!QFileInfo::exists(f->files.picturePath(QStringLiteral("Barn"))));
        QCOMPARE(w.GameSetName->text(), QStringLiteral("Farm"));
    }

    // The Farm names file is removed beforehand. The delete must still remove the picture and the
    // row without showing any message.
    void deletingASetWithAMissingFile()
    {
        storeUserSets();
        QVERIFY(QFile::remove(f->files.namesPath(QStringLiteral("Farm"))));
        GameSet1 &dialog = manager(f->window());
        select(dialog, QStringLiteral("Farm"));
        dialog.DeleteGameSet_Action();
        QVERIFY(f->platform.messages.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(f->files.picturePath(QStringLiteral("Farm"))));
        QCOMPARE(rows(dialog.LB1), QStringList{"Zoo"});
    }

    void refusedOrCancelledDeletesChangeNothing_data()
    {
        QTest::addColumn<QString>("title");
        // For the cancelled row, the queued false answer refuses the question. The built-in rows
        // expect the refusal message, matched regardless of letter case, and no question at all.
        QTest::addColumn<QString>("message");   // empty: the question is asked and cancelled
        QTest::newRow("cancelled") << "Zoo"
                                   << "";
        QTest::newRow("Default Adult") << "Default Adult"
                                       << "Sorry, you do not have permission to delete this Game Set!";
        QTest::newRow("built-in, other letter case") << "default child"
                                                     << "Sorry, you do not have permission to delete this Game Set!";
    }

    void refusedOrCancelledDeletesChangeNothing()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        storeUserSets();
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Zoo"));
        GameSet1 &dialog = manager(w);
        // A built-in title is never listed; a row put there all the same is still refused.
        if (dialog.LB1->findItems(title, Qt::MatchExactly).isEmpty())
            dialog.LB1->addItem(title);
        const QStringList before = rows(dialog.LB1);
        const QStringList entries = f->folderEntries();
        // This answer is only used by the cancelled row, since the built-in rows never ask.
        f->platform.messages.confirmAnswers << false;
        select(dialog, title);
        dialog.DeleteGameSet_Action();

        // Whatever the path, the folder entries, the rows and the board's title must all match
        // their values from before the delete.
        QCOMPARE(f->platform.messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f->platform.messages.confirmations.size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(f->folderEntries(), entries);
        QCOMPARE(rows(dialog.LB1), before);
        QCOMPARE(w.GameSetName->text(), QStringLiteral("Zoo"));
    }

    // The rows are fixed when the dialog is built. While the dialog is open, manager returns the
    // same instance, and Barn only appears after the dialog is closed and a new one is made.
    void theListIsFilledWhenTheDialogIsMade()
    {
        storeUserSets();
        GameSets &w = f->window();
        GameSet1 &dialog = manager(w);
        f->startSet(w, QStringLiteral("Barn"));
        f->addImage(w, QStringLiteral("Cow"), Qt::red);
        GameSet1 &same = manager(w);
        QCOMPARE(&same, &dialog);
        QCOMPARE(rows(same.LB1), QStringList({"Farm", "Zoo"}));
        same.close();
        MaintenanceFixture::flushDeletes();
        QCOMPARE(rows(manager(w).LB1), QStringList({"Barn", "Farm", "Zoo"}));
    }

    void aClosedMaintenanceWindowIsMadeAgain_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("Choose Set") << true;
        QTest::newRow("Delete Set") << false;
    }

    void aClosedMaintenanceWindowIsMadeAgain()
    {
        QFETCH(bool, choose);
        storeUserSets();
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Zoo"));
        GameSet1 &dialog = manager(w);
        w.close();
        MaintenanceFixture::flushDeletes();
        QCOMPARE(f->windows->existingGameSets(), nullptr);
        // Closing the maintenance window destroys it, while the game keeps the built-in Adult
        // names.
        QCOMPARE(f->game.names(), f->files.readNames(BuiltInNames::Adult));   // the game kept its set

        select(dialog, QStringLiteral("Farm"));
        // Either action from the still-open dialog must create a new visible maintenance window at
        // the game window's top-left corner.
        choose ? dialog.ChooseGameSet_Action() : dialog.DeleteGameSet_Action();
        GameSets *made = f->windows->existingGameSets();
        QVERIFY(made);
        QVERIFY(made->isVisible());
        QCOMPARE(made->geometry().topLeft(), f->gameWindow->geometry().topLeft());
        if (choose) {
            QCOMPARE(made->GameSetName->text(), QStringLiteral("Farm"));
            QCOMPARE(made->board().label(0)->text(), QStringLiteral("Animal 0"));
        } else {
            // After Delete Set the new window starts blank: no title, no picture and an empty
            // first name, and Farm's picture file is gone.
            QVERIFY(made->GameSetName->text().isEmpty());
            QVERIFY(!made->board().canvas(0)->hasPicture());
            QVERIFY(made->editedSet().names[0].isEmpty());
            QVERIFY(!QFileInfo::exists(f->files.picturePath(QStringLiteral("Farm"))));
        }
    }

    void aTileSelectedWhileTheDialogWasOpenIsLetGo()
    {
        storeUserSets();
        GameSets &w = f->window();
        GameSet1 &dialog = manager(w);
        f->chooseSet(w, QStringLiteral("Zoo"));
        // Selects tile 12 on the Zoo board before another set is chosen, so the test can check
        // that choosing Farm clears that tile state.
        w.Canvas1_MouseUp(12);
        select(dialog, QStringLiteral("Farm"));
        dialog.ChooseGameSet_Action();
        // Choosing Farm must put the buttons back to their default texts and empty the preview
        // canvas and picture name.
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.PictureName->text().isEmpty());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
MARVELO_TEST_MAIN(TestGameSet1)
#include "tst_gameset1.moc"
