/*
 * Checks the Game Maintenance window (GameSets) by driving its slots directly (NewSet_Action,
 * LoadJPG_Action, SaveSet_Action, Canvas1_MouseUp, GetGameSet_Action) or by typing with QTest,
 * then comparing widget states, the edited set in memory and the bytes written to the Game Sets
 * folder. Each case gets a new MaintenanceFixture, whose platform object records shown messages,
 * confirmation questions, file-dialog requests and speech, and whose files object reads and writes
 * a set as a composite picture plus a line of names. The window has two states: adding, where the
 * buttons read "Load Image" and "Add to Game Set", and editing, entered by clicking a filled tile,
 * where they read "Delete image" and "Update". A set holds 24 tiles, and most cases check that a
 * refused or failed action leaves both memory and disk as they were.
 */
#include "MaintenanceFixture.h"
#include "TestMain.h"
#include "game/CallAnnouncer.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/DefaultButton.h"
#include "widgets/PictureCanvas.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>

namespace {
// Expected message texts, compared whole against platform.messages.shown, so any change of wording
// or spacing in the window's messages fails the matching cases.
const QString NoTitle = QStringLiteral("First, you need to enter a Game Set Name!");
const QString NoName = QStringLiteral("You need to enter the name of this Image");
const QString Full = QStringLiteral("This Game Set is full!  You must delete an Image if you want to add an Image");
const QString DefaultSet = QStringLiteral("Sorry, you do not have permission to delete any Pictures in a Default Set!");
// Shown for any title holding one of the listed characters, a control character or a leading dot;
// refusedTitlesWriteNothing feeds one title per refused character.
const QString Unsafe =
    QStringLiteral("A Game Set title cannot contain the characters / \\ : * ? \" < > | or control "
                   "characters, and cannot begin with a dot.  Please choose another Game Set title.");
// Shown when Delete or Update is tried on a board whose set was deleted through the Game Set
// manager while still on the board.
const QString DeletedSet = QStringLiteral("The Game Set of these Images has been deleted.  Please choose a Game Set "
                                          "with Get Game Set, or start one with New Game Set.");
// Shown when SaveSet_Action meets an image name containing a comma or a line end; such names are
// put in with setText, because typing drops commas.
const QString BadName = QStringLiteral("An Image name cannot contain commas or control characters.");

// The title in the message is the stored spelling, not the typed one: typing FARM or default adult
// expects "Farm" or "Default Adult" to be named.
QString taken(const QString &title)
{
    return QStringLiteral("There is already a Game Set named ") + title
           + QStringLiteral(".  Please choose a new Game Set title.");
}

// Expected after a write fails; the cases force the failure by putting a folder where the set's
// .jpg or .txt file would go.
QString saveFailed(const QString &title)
{
    return QStringLiteral("Sorry, the Game Set ") + title
           + QStringLiteral(" could not be saved.  Please check that the Game Sets folder can be written to and "
                            "that the disk is not full.");
}

// The names line as written: the fields joined by commas, 24 of them, and a line end.
QByteArray namesLine(const QStringList &leading)
{
    // Pads with empty fields up to 24 and never trims a longer list. Example: {"Lion"} gives
    // "Lion" followed by 23 commas and "\n", as UTF-8.
    QStringList fields = leading;
    while (fields.size() < 24)
        fields.append(QString());
    return (fields.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
}

// A negative index leaves every name set, so -1 describes a full set; 5 clears only the sixth
// name. The cases expect the numbered names to read "Tile n" for tile n.
TileNames namesWithGap(int emptyTile)
{
    TileNames names = Fixtures::numberedNames();
    if (emptyTile >= 0)
        names[emptyTile].clear();
    return names;
}

// True only when the DefaultButton registry for the button's own top-level window points at this
// button; the cases treat that button as the one that Return presses.
bool isDefault(QPushButton *button)
{
    return DefaultButton::current(button->window()) == button;
}
}

// Qt Test runs each private slot as a case; init and cleanup wrap every case, so each one starts
// from a newly built fixture and window.
class TestGameSets : public QObject
{
    Q_OBJECT

private:
    // Owned by the case that is running; null between cleanup and the next init.
    std::unique_ptr<MaintenanceFixture> f;

    // Maps a control name used in the layout data to its widget. Single controls are found by
    // name; a name of the form Array(n) picks tile n of the board, so "Canvas1(9)" gives
    // board().canvas(9).
    QWidget *control(GameSets &w, const QString &name)
    {
        QHash<QString, QWidget *> named;
        // Pointers are read from the window each call, so the table always matches the window that
        // f->window() returned for this case.
        const std::pair<const char *, QWidget *> controls[] = {{"Info", w.Info},
                                                               {"Rectangle2", w.Rectangle2},
                                                               {"Canvas2", w.Canvas2},
                                                               {"LoadJPG", w.LoadJPG},
                                                               {"GetGameSet", w.GetGameSet},
                                                               {"StaticText1", w.StaticText1},
                                                               {"PictureName", w.PictureName},
                                                               {"SaveSet", w.SaveSet},
                                                               {"NewSet", w.NewSet},
                                                               {"StaticText3", w.StaticText3},
                                                               {"GameSetName", w.GameSetName},
                                                               {"LB1", w.LB1}};
        for (const auto &[key, widget] : controls)
            named.insert(QLatin1String(key), widget);
        if (named.contains(name))
            return named.value(name);
        // Splits "Rectangle1(23)": open is 10, mid(11) is "23)", chopped(1) leaves "23", and
        // left(10) is "Rectangle1".
        const int open = int(name.indexOf(QLatin1Char('(')));
        const int tile = name.mid(open + 1).chopped(1).toInt();
        const QString array = name.left(open);
        if (array == QLatin1String("Rectangle1"))
            return w.board().frame(tile);
        if (array == QLatin1String("Canvas1"))
            return w.board().canvas(tile);
        // Every other array name, "ImageName" in the data, falls through to the tile's label.
        return w.board().label(tile);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<MaintenanceFixture>(); }
    // Order as written: the fixture is released first and the deferred-deletion flush runs after
    // it, the same pairing closingHandsTheSetInPlayBack needs before the closed window is gone.
    void cleanup()
    {
        f.reset();
        MaintenanceFixture::flushDeletes();
    }

    // The expected rectangles describe an 8 by 3 grid: frames are 95 wide and abut (x goes 20,
    // 115, and so on up to 20 + 7 * 95 = 685), and each row is 95 + 16 = 111 pixels below the last
    // (y 20, 131, 242).
    void controlsSitWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Info") << "Info" << QRect(276, 358, 323, 20);
        QTest::newRow("Rectangle2") << "Rectangle2" << QRect(20, 378, 202, 202);
        QTest::newRow("Canvas2") << "Canvas2" << QRect(21, 379, 200, 200);
        QTest::newRow("LoadJPG") << "LoadJPG" << QRect(334, 388, 130, 20);
        QTest::newRow("GetGameSet") << "GetGameSet" << QRect(650, 388, 130, 20);
        QTest::newRow("StaticText1") << "StaticText1" << QRect(305, 422, 188, 28);
        QTest::newRow("PictureName") << "PictureName" << QRect(305, 451, 188, 28);
        QTest::newRow("SaveSet") << "SaveSet" << QRect(334, 495, 130, 20);
        QTest::newRow("NewSet") << "NewSet" << QRect(649, 495, 130, 20);
        QTest::newRow("StaticText3") << "StaticText3" << QRect(305, 522, 188, 28);
        QTest::newRow("GameSetName") << "GameSetName" << QRect(305, 551, 188, 28);
        QTest::newRow("LB1") << "LB1" << QRect(528, 425, 100, 98);
        // Each canvas sits one pixel inside its frame on every side: frame (20,20,95,95) holds
        // canvas (21,21,93,93).
        QTest::newRow("first frame") << "Rectangle1(0)" << QRect(20, 20, 95, 95);
        QTest::newRow("first canvas") << "Canvas1(0)" << QRect(21, 21, 93, 93);
        // A label starts at the frame's bottom edge: 20 + 95 = 115 in row 0, 131 + 95 = 226 in row
        // 1.
        QTest::newRow("first label") << "ImageName(0)" << QRect(20, 115, 95, 16);
        QTest::newRow("end of row 0") << "Rectangle1(7)" << QRect(685, 20, 95, 95);
        QTest::newRow("start of row 1") << "Rectangle1(8)" << QRect(20, 131, 95, 95);
        QTest::newRow("canvas in row 1") << "Canvas1(9)" << QRect(116, 132, 93, 93);
        QTest::newRow("label in row 1") << "ImageName(8)" << QRect(20, 226, 95, 16);
        QTest::newRow("last frame") << "Rectangle1(23)" << QRect(685, 242, 95, 95);
        QTest::newRow("last canvas") << "Canvas1(23)" << QRect(686, 243, 93, 93);
        // Row 2 breaks the pattern: its frames start at 242, so the label would be at 337, but it
        // is expected at 339.
        QTest::newRow("label in row 2, two pixels lower") << "ImageName(16)" << QRect(20, 339, 95, 16);
        QTest::newRow("last label") << "ImageName(23)" << QRect(685, 339, 95, 16);
    }

    void controlsSitWhereTheLayoutPutsThem()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        // Compares the widget's geometry relative to its parent, so these positions hold inside
        // the 800 by 600 central area checked in opensEmptyOverTheGameWindow.
        QCOMPARE(this->control(f->window(), control)->geometry(), geometry);
    }

    void opensEmptyOverTheGameWindow()
    {
        // The names are read before the window exists and again after, to show that opening
        // maintenance does not replace or reload the set the game is playing.
        const TileNames inPlay = f->game.names();
        GameSets &w = f->window();
        QCOMPARE(f->game.names(), inPlay);   // the game keeps its set

        QCOMPARE(w.windowTitle(), QStringLiteral("Game Maintenance"));
        // The window takes the game window's top-left position;
        // theMenuCommandBringsBackTheSameWindow checks this again after both windows have moved.
        QCOMPARE(w.geometry().topLeft(), f->gameWindow->geometry().topLeft());
        QCOMPARE(w.centralWidget()->size(), QSize(800, 600));
        // Equal minimum and maximum sizes mean the window cannot be resized; together with the
        // flag checks, only the close button is offered.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(!(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        // The first menu of this window must hold the very action object of the game window's menu
        // bar item, not a copy of it.
        QVERIFY(w.menuBar()->findChildren<QMenu *>().constFirst()->actions().contains(
            f->menuBar1.item(QStringLiteral("MaintainGameSetsOpenGameSetsWindow"))));

        // A new window starts on an empty board: no stored tiles, names, canvas pictures or label
        // texts for any of the 24 positions.
        for (int i = 0; i < 24; ++i) {
            QVERIFY(w.editedSet().tiles[i].isNull());
            QVERIFY(w.editedSet().names[i].isEmpty());
            QVERIFY(!w.board().canvas(i)->hasPicture());
            QVERIFY(w.board().label(i)->text().isEmpty());
            // NoFocus keeps the 24 canvases out of the tab order, which
            // focusMovesInTheLaidDownOrder relies on.
            QCOMPARE(w.board().canvas(i)->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(w.Info->isHidden());
        QVERIFY(w.LB1->isHidden());
        QVERIFY(!w.Canvas2->hasPicture());
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.LoadJPG->isEnabled());
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(w.NewSet->isEnabled());
        QVERIFY(w.GetGameSet->isEnabled());
        for (QLineEdit *field : {w.PictureName, w.GameSetName}) {
            QVERIFY(!field->isEnabled());
            QVERIFY(field->text().isEmpty());
            // Both fields stop typed input at 13 characters;
            // storedTextsLongerThanTheLimitAreKeptWhole shows that text set by the program may be
            // longer.
            QCOMPARE(field->maxLength(), 13);
            QVERIFY(!field->accessibleName().isEmpty());
        }
        // With nothing entered yet no button is the default, so Return presses nothing.
        QCOMPARE(DefaultButton::current(&w), nullptr);
    }

    void focusMovesInTheLaidDownOrder()
    {
        GameSets &w = f->window();
        QList<QWidget *> order;
        QWidget *next = w.PictureName;
        // Walks the focus chain once around, starting and ending at PictureName, keeping only tab
        // stops of this window and leaving out the list LB1.
        do {
            if (next->focusPolicy() & Qt::TabFocus && next->window() == &w && next != w.LB1)
                order.append(next);
            next = next->nextInFocusChain();
        } while (next != w.PictureName);
        const QList<QWidget *> expected{w.PictureName, w.SaveSet, w.GameSetName, w.LoadJPG, w.NewSet, w.GetGameSet};
        // Only the first six stops are compared, so any further tab stops after GetGameSet do not
        // affect the result.
        QCOMPARE(order.mid(0, 6), expected);
    }

    // The message lists every set title in sorted order, with "and" before the last one, and
    // counts the two built-in sets. Example: user sets written as Zoo then Farm are listed as
    // Farm, and Zoo after the two defaults, for 4 in all.
    void newSetNamesTheStoredSets_data()
    {
        QTest::addColumn<QStringList>("userSets");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("no Game Sets folder")
            << QStringList() << false << 0
            << "You currently have 0 Game Sets.  Their titles are:  and .  Please choose a new Game Set title.";
        QTest::newRow("built-in sets only")
            << QStringList() << true << 2
            << "You currently have 2 Game Sets.  Their titles are:  Default Adult, and Default Child.  "
               "Please choose a new Game Set title.";
        QTest::newRow("two user sets")
            << QStringList{"Zoo", "Farm"} << true << 4
            << "You currently have 4 Game Sets.  Their titles are:  Default Adult, Default Child, Farm, and Zoo.  "
               "Please choose a new Game Set title.";
    }

    void newSetNamesTheStoredSets()
    {
        QFETCH(QStringList, userSets);
        QFETCH(bool, folderExists);
        QFETCH(int, count);
        QFETCH(QString, message);
        for (const QString &title : userSets)
            Fixtures::writeSet(f->files, title);
        // Removing the whole folder also removes the built-in sets from the listing, which gives a
        // count of 0.
        if (!folderExists)
            QVERIFY(QDir(f->files.folder()).removeRecursively());
        GameSets &w = f->window();
        // The command is given twice: the same message must appear both times and LB1 must not
        // gain duplicate entries, so its count stays at the number of sets.
        w.NewSet_Action();
        w.NewSet_Action();
        QCOMPARE(f->platform.messages.shown, QStringList({message, message}));
        QCOMPARE(w.LB1->count(), count);
    }

    void creatingASetFollowsItsSteps()
    {
        GameSets &w = f->window();
        // Loads a set first so that NewSet_Action has tiles and names to clear.
        f->chooseSet(w, BuiltInNames::Child);   // something on the board to be cleared
        w.NewSet_Action();
        // After "New Game Set"
        QVERIFY(w.GameSetName->isEnabled());
        QVERIFY(w.GameSetName->text().isEmpty());
        QCOMPARE(w.focusWidget(), w.GameSetName);
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(!w.LoadJPG->isEnabled());
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.Info->isHidden());
        for (int i = 0; i < 24; ++i) {
            QVERIFY(!w.board().canvas(i)->hasPicture());
            QVERIFY(w.board().label(i)->text().isEmpty());
            QVERIFY(w.editedSet().names[i].isEmpty());
        }
        // An empty new set still gets a full-size composite: 8 columns of 200 by 3 rows of 200
        // gives 1600 by 600.
        QCOMPARE(w.editedSet().composite.size(), QSize(1600, 600));

        // Title typed
        QTest::keyClicks(w.GameSetName, QStringLiteral("Zoo"));
        // A typed title is enough to enable "Load Image" and make it the default; the image name
        // field stays closed until there is a picture.
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(!w.PictureName->isEnabled());

        // Image loaded
        f->loadImage(w, Qt::red);
        // The file dialog is asked for JPEG only and is opened over this window, not over the game
        // window.
        QCOMPARE(f->platform.fileDialog.askedTypes, QStringList{QStringLiteral("image/jpeg")});
        QCOMPARE(f->platform.fileDialog.parentShown, &w);   // opens over this window
        QVERIFY(!w.GameSetName->isEnabled());
        QVERIFY(w.PictureName->isEnabled());
        QVERIFY(w.PictureName->text().isEmpty());
        // Loading a picture locks the title and moves focus to the image name, which starts empty.
        QCOMPARE(w.focusWidget(), w.PictureName);
        QVERIFY(w.LoadJPG->isEnabled());
        // "Add to Game Set" is enabled as soon as a picture is loaded, even with an empty name;
        // the empty name is only refused when the add is tried.
        QVERIFY(w.SaveSet->isEnabled());
        // The preview always shows 200 by 200, the same size as a stored tile, and the centre
        // pixel (100,100) is checked for the loaded colour.
        QCOMPARE(w.Canvas2->picture().size(), QSize(200, 200));
        QVERIFY(Fixtures::near(w.Canvas2->picture().pixelColor(100, 100), Qt::red));

        // Image name typed: "Load Image" stays the default
        QTest::keyClicks(w.PictureName, QStringLiteral("Lion"));
        QVERIFY(w.SaveSet->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));

        // After "Add to Game Set"
        w.SaveSet_Action();
        QVERIFY(!w.GameSetName->isEnabled());
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));
        QCOMPARE(w.focusWidget(), w.LoadJPG);
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.Info->isVisible());
        QCOMPARE(w.board().label(0)->text(), QStringLiteral("Lion"));
        // Board canvases show the 200 by 200 tile scaled to 93 by 93; (46,46) is near its centre.
        QCOMPARE(w.board().canvas(0)->picture().size(), QSize(93, 93));
        QVERIFY(Fixtures::near(w.board().canvas(0)->picture().pixelColor(46, 46), Qt::red));
        QCOMPARE(w.editedSet().names[0], QStringLiteral("Lion"));
        QCOMPARE(w.editedSet().tiles[0].size(), QSize(200, 200));

        // On disk: Zoo.jpg with the picture in the top-left square, Zoo.txt with Lion and 23 commas
        QCOMPARE(f->composite(QStringLiteral("Zoo")).size(), QSize(1600, 600));
        // Only square 0 holds the picture; square 1 shows that empty squares are written white.
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), 0), Qt::red));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), 1), Qt::white));
        QCOMPARE(f->namesFile(QStringLiteral("Zoo")), QByteArray("Lion,,,,,,,,,,,,,,,,,,,,,,,\n"));
        // The one message is the list of titles shown by NewSet_Action; the add itself shows
        // nothing.
        QCOMPARE(f->platform.messages.shown.size(), 1);   // only the naming message
    }

    // The rules of both fields run whenever the program sets their text, also to the text they
    // already hold: what else the rule looks at (the preview, the other field) may have changed.
    void textChangeRulesRunWhenTheProgramSetsTheSameText_data()
    {
        // path picks the route that sets a field to the text it already holds; saveEnabled is the
        // expected state of SaveSet at the end.
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("saveEnabled");
        QTest::newRow("the same tile again after a cancelled delete") << "reselect" << true;
        QTest::newRow("an unnamed image, then Get Game Set") << "get" << false;
        QTest::newRow("an unnamed image, then an empty tile") << "empty tile" << false;
    }

    // reselect: after a cancelled delete SaveSet is off, and clicking the same tile sets "Tile 0"
    // again, which must turn Update back on. get and empty tile: the empty name is set to empty
    // again, but the preview is gone, so Save must turn off.
    void textChangeRulesRunWhenTheProgramSetsTheSameText()
    {
        QFETCH(QString, path);
        QFETCH(bool, saveEnabled);
        GameSets &w = f->window();
        if (path == QLatin1String("reselect")) {
            Fixtures::writeSet(f->files, QStringLiteral("Zoo"));
            f->chooseSet(w, QStringLiteral("Zoo"));
            w.Canvas1_MouseUp(0);
            QCOMPARE(w.SaveSet->text(), QStringLiteral("Update"));
            // One queued false answers the delete question with Cancel.
            f->platform.messages.confirmAnswers = {false};
            w.LoadJPG_Action();   // "Delete image", answered Cancel: the name stays in the field
            QCOMPARE(w.PictureName->text(), QStringLiteral("Tile 0"));
            QVERIFY(!w.SaveSet->isEnabled());
            w.Canvas1_MouseUp(0);
            QCOMPARE(w.SaveSet->text(), QStringLiteral("Update"));
        } else {
            f->startSet(w, QStringLiteral("Zoo"));
            f->loadImage(w, Qt::red);
            QVERIFY(w.PictureName->text().isEmpty());
            QVERIFY(w.SaveSet->isEnabled());
            if (path == QLatin1String("get"))
                w.GetGameSet_Action();
            else
                w.Canvas1_MouseUp(5);
            QVERIFY(!w.Canvas2->hasPicture());
        }
        QCOMPARE(w.SaveSet->isEnabled(), saveEnabled);
    }

    void returnPressesWhicheverButtonIsTheDefault()
    {
        GameSets &w = f->window();
        // Key presses only reach the default button in an active window, so the case waits until
        // the window is active.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        f->startSet(w, QStringLiteral("Zoo"));
        // Return in the title field presses "Load Image"; with no file answer queued, one dialog
        // request is recorded.
        QTest::keyClick(w.GameSetName, Qt::Key_Return);
        QCOMPARE(f->platform.fileDialog.askedTypes.size(), 1);   // "Load Image", answered with Cancel

        f->loadImage(w, Qt::red);
        QTest::keyClicks(w.PictureName, QStringLiteral("Lion"));
        // Queues a blue picture for the dialog opened by the next Return.
        f->platform.fileDialog.answers << f->picture(Qt::blue);
        QTest::keyClick(w.PictureName, Qt::Key_Return);
        // Three requests: the Return in the title field, the loadImage call, and this Return. A
        // press of "Add to Game Set" would have written Zoo.txt instead.
        QCOMPARE(f->platform.fileDialog.askedTypes.size(), 3);   // still "Load Image", not the add
        QVERIFY(!QFileInfo::exists(f->files.namesPath(QStringLiteral("Zoo"))));
    }

    void aSetFillsFromTheFirstImageToTheTwentyFourth()
    {
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        QStringList names;
        // After each add the names file holds exactly the names so far, padded to 24; square i has
        // its colour and square i + 1 is still white. "Load Image" stays enabled until the 24th
        // add (i = 23) fills the set.
        for (int i = 0; i < 24; ++i) {
            names.append(QStringLiteral("Animal %1").arg(i));
            f->addImage(w, names.last(), Fixtures::tileColour(i));
            QCOMPARE(f->namesFile(QStringLiteral("Zoo")), namesLine(names));
            QCOMPARE(f->composite(QStringLiteral("Zoo")).size(), QSize(1600, 600));
            QVERIFY2(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), i), Fixtures::tileColour(i)),
                     qPrintable(QStringLiteral("square %1").arg(i)));
            if (i < 23)
                QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), i + 1), Qt::white));
            QCOMPARE(w.LoadJPG->isEnabled(), i < 23);
        }
        QVERIFY(f->files.isComplete(QStringLiteral("Zoo")));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), 0), Fixtures::tileColour(0)));

        // A 25th image cannot be added, and nothing is written
        const QByteArray composite = f->compositeFile(QStringLiteral("Zoo"));
        // A 25th add shows Full and writes nothing: both files stay byte for byte the same, and
        // the picture and the name stay at hand.
        f->addImage(w, QStringLiteral("Extra"), Qt::black);
        QCOMPARE(f->platform.messages.shown.last(), Full);
        QCOMPARE(f->compositeFile(QStringLiteral("Zoo")), composite);
        QCOMPARE(f->namesFile(QStringLiteral("Zoo")), namesLine(names));
        QVERIFY(w.Canvas2->hasPicture());
        QCOMPARE(w.PictureName->text(), QStringLiteral("Extra"));
    }

    void twoSpacesAreATitle()
    {
        GameSets &w = f->window();
        // Two spaces are taken as a title and used for the file names, while a single space is
        // refused with NoTitle in refusedTitlesWriteNothing.
        f->startSet(w, QStringLiteral("  "));
        f->addImage(w, QStringLiteral("Lion"), Qt::red);
        QCOMPARE(f->platform.messages.shown.size(), 1);
        QCOMPARE(f->namesFile(QStringLiteral("  ")), namesLine({"Lion"}));
    }

    void refusedTitlesWriteNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // emptied is true where the refused title is cleared from the field; for every other
        // refusal the text stays so it can be corrected.
        QTest::addColumn<bool>("emptied");
        QTest::newRow("empty") << "" << NoTitle << true;
        QTest::newRow("one space") << " " << NoTitle << true;
        // One title for each character that Unsafe names, plus tab, line end and names that begin
        // with a dot.
        const QStringList unsafe{"Farm/Zoo", "..\\Zoo",  "C:Zoo",     "Zoo*",      "Zoo?", "Zo\"o", "<Zoo",
                                 "Zoo>",     "Zoo|Farm", "Zoo\tFarm", "Zoo\nFarm", ".",    "..",    ".Zoo"};
        for (const QString &title : unsafe)
            QTest::newRow(qPrintable(QStringLiteral("unsafe %1").arg(title))) << title << Unsafe << false;
        QTest::newRow("stored set") << "Farm" << taken("Farm") << false;
        // Titles are compared without regard to letter case, for stored sets and built-in ones
        // alike.
        QTest::newRow("stored set, other letter case") << "FARM" << taken("Farm") << false;
        QTest::newRow("built-in set") << "default adult" << taken("Default Adult") << false;
        QTest::newRow("other built-in set") << "Default Child" << taken("Default Child") << false;
    }

    void refusedTitlesWriteNothing()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, emptied);
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        const QByteArray farm = f->namesFile(QStringLiteral("Farm"));
        GameSets &w = f->window();
        // NewSet_Action shows the list of titles; clearing the recorded messages leaves only the
        // refusal to compare.
        w.NewSet_Action();
        f->platform.messages.shown.clear();
        // The title is set by the program, not typed, so characters such as tab and line end can
        // reach the field.
        w.setGameSetNameText(title);
        const QStringList entries = f->folderEntries();

        // The title is checked when "Load Image" is pressed, before any dialog: no file type is
        // asked for and no picture arrives.
        f->loadImage(w, Qt::red);
        QCOMPARE(f->platform.messages.shown, QStringList{message});
        QVERIFY(f->platform.fileDialog.askedTypes.isEmpty());
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.GameSetName->isEnabled());
        QCOMPARE(w.focusWidget(), w.GameSetName);
        QCOMPARE(w.GameSetName->text(), emptied ? QString() : title);
        // The folder listing and Farm's names file must be unchanged, so a refused title never
        // creates, renames or overwrites a file.
        QCOMPARE(f->folderEntries(), entries);
        QCOMPARE(f->namesFile(QStringLiteral("Farm")), farm);
    }

    void refusedImageNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << NoName;
        QTest::newRow("comma") << "Lion,Tiger" << BadName;
        QTest::newRow("line end") << "Lion\nTiger" << BadName;
    }

    void refusedImageNamesWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        f->loadImage(w, Qt::red);
        // setText gets past the typing filter shown in commasCannotBeTyped, so the check inside
        // SaveSet_Action is the one being tested here.
        w.PictureName->setText(name);
        const QStringList entries = f->folderEntries();
        w.SaveSet_Action();
        QCOMPARE(f->platform.messages.shown.last(), message);
        QCOMPARE(f->folderEntries(), entries);
        // Tile 0 stays unnamed and the picture stays in the preview, ready for a corrected name.
        QVERIFY(w.editedSet().names[0].isEmpty());
        QVERIFY(w.Canvas2->hasPicture());
    }

    void commasCannotBeTyped()
    {
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        f->loadImage(w, Qt::red);
        // The comma is dropped as it is typed, leaving "Lion".
        QTest::keyClicks(w.PictureName, QStringLiteral("Li,on"));
        QCOMPARE(w.PictureName->text(), QStringLiteral("Lion"));
        QTest::keyClicks(w.PictureName, QStringLiteral(" of the jungle"));
        // Typing stops at 13 characters: "Lion" plus 9 more of " of the jungle".
        QCOMPARE(w.PictureName->text(), QStringLiteral("Lion of the j"));   // 13 characters
    }

    void unreadablePicturesChangeNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // One 640 by 480 sample, encoded once, gives the truncated row (its first half) and the
        // too-large row (its frame size set to 65500 by 65500).
        const QByteArray photo = JpegSamples::encode(JpegSamples::photoLike(QSize(640, 480)));
        QTest::newRow("not a JPEG") << "notes.jpg" << QByteArray("Lion,Tiger\n")
                                    << "Sorry, the file \"notes.jpg\" is not a JPEG picture.";
        QTest::newRow("truncated") << "cut.jpg" << photo.left(photo.size() / 2)
                                   << "Sorry, the picture \"cut.jpg\" is incomplete or damaged.";
        QTest::newRow("empty") << "empty.jpg" << QByteArray() << "Sorry, the file \"empty.jpg\" is empty.";
        QTest::newRow("too large") << "huge.jpg" << JpegSamples::withFrameSize(photo, QSize(65500, 65500))
                                   << "Sorry, the picture \"huge.jpg\" is too large to be loaded.";
        // An empty fileName means the answer is a path in the pictures folder that was never
        // written.
        QTest::newRow("missing") << "" << QByteArray() << "Sorry, the file \"gone.jpg\" could not be opened.";
    }

    void unreadablePicturesChangeNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        f->loadImage(w, Qt::red);
        // cacheKey identifies the image data, so an equal key after the failed load shows that the
        // picture at hand and the preview were not replaced.
        const qint64 pictureAtHand = w.imageAtHand().cacheKey();
        const QStringList entries = f->folderEntries();

        f->platform.fileDialog.answers << (fileName.isEmpty() ? f->picturesFolder() + QStringLiteral("/gone.jpg")
                                                              : f->writeBytes(fileName, bytes));
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.shown.last(), message);
        QCOMPARE(w.imageAtHand().cacheKey(), pictureAtHand);
        QCOMPARE(w.Canvas2->picture().cacheKey(), pictureAtHand);
        QCOMPARE(f->folderEntries(), entries);
        // A failed load does not reopen the title field, which stays locked behind the picture
        // already at hand.
        QVERIFY(!w.GameSetName->isEnabled());
    }

    void renamingWritesOnlyTheNamesFile()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        // A press and release on a filled tile enter editing: the tile's picture and name move
        // into the preview and the field, and "Delete image" becomes the default.
        w.Canvas1_MouseDown(4);
        w.Canvas1_MouseUp(4);
        QCOMPARE(w.imageClicked(), 4);
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Delete image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Update"));
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));
        QVERIFY(w.SaveSet->isEnabled());
        QVERIFY(w.PictureName->isEnabled());
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile 4"));
        QVERIFY(Fixtures::near(w.Canvas2->picture().pixelColor(100, 100), Fixtures::tileColour(4)));

        // An emptied name cannot be stored; "Delete image" stays usable.
        w.PictureName->clear();
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(w.LoadJPG->isEnabled());
        w.SaveSet_Action();
        QCOMPARE(f->platform.messages.shown.last(), NoName);
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Update"));

        QTest::keyClicks(w.PictureName, QStringLiteral("Pig"));
        QVERIFY(w.SaveSet->isEnabled());
        // A rename rewrites only the names file: the composite is compared byte for byte before
        // and after.
        const QByteArray composite = f->compositeFile(QStringLiteral("Farm"));
        w.SaveSet_Action();
        TileNames expected = Fixtures::numberedNames();
        expected[4] = QStringLiteral("Pig");
        QCOMPARE(f->files.readNames(QStringLiteral("Farm")), expected);
        QCOMPARE(f->compositeFile(QStringLiteral("Farm")), composite);
        QCOMPARE(w.editedSet().names[4], QStringLiteral("Pig"));
        QCOMPARE(w.board().label(4)->text(), QStringLiteral("Pig"));
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(!w.SaveSet->isEnabled());
        // After the update the window returns to adding, but every tile of Farm is filled, so
        // "Load Image" is off.
        QVERIFY(!w.LoadJPG->isEnabled());   // the set is full
        QVERIFY(w.Info->isVisible());
    }

    void deletingTilesThreeThenOneAndRefillingThem()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));

        // The question names what the field holds, and the selected tile goes.
        w.Canvas1_MouseUp(3);
        // The question names the text in the field, "Tiger", not the stored "Tile 3", yet tile 3
        // is the one deleted.
        w.PictureName->setText(QStringLiteral("Tiger"));
        // With no answer queued the case expects the delete to go ahead.
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.confirmations.last(),
                 QStringLiteral("Do you really want to delete image of Tiger?"));
        QVERIFY(!w.board().canvas(3)->hasPicture());
        QVERIFY(w.board().label(3)->text().isEmpty());
        QVERIFY(w.editedSet().names[3].isEmpty());
        // A deleted tile becomes white both in memory and in the written composite, and its name
        // is cleared in the names file.
        QVERIFY(Fixtures::near(w.editedSet().tiles[3].pixelColor(100, 100), Qt::white));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Farm"), 3), Qt::white));
        QCOMPARE(f->files.readNames(QStringLiteral("Farm")), namesWithGap(3));
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.Info->isVisible());

        // A second delete leaves gaps at 1 and 3; the set is no longer complete, while the
        // neighbouring square 2 keeps its picture.
        w.Canvas1_MouseUp(1);
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.confirmations.last(),
                 QStringLiteral("Do you really want to delete image of Tile 1?"));
        TileNames gaps = namesWithGap(3);
        gaps[1].clear();
        QCOMPARE(f->files.readNames(QStringLiteral("Farm")), gaps);
        QVERIFY(!f->files.isComplete(QStringLiteral("Farm")));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Farm"), 2), Fixtures::tileColour(2)));

        // New images fill the lowest empty tile first: "One" goes to 1, then "Three" to 3, which
        // makes the set full again.
        f->addImage(w, QStringLiteral("One"), Qt::red);
        QCOMPARE(w.editedSet().names[1], QStringLiteral("One"));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Farm"), 1), Qt::red));
        f->addImage(w, QStringLiteral("Three"), Qt::blue);
        QCOMPARE(w.editedSet().names[3], QStringLiteral("Three"));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Farm"), 3), Qt::blue));
        TileNames refilled = Fixtures::numberedNames();
        refilled[1] = QStringLiteral("One");
        refilled[3] = QStringLiteral("Three");
        QCOMPARE(f->files.readNames(QStringLiteral("Farm")), refilled);
        QVERIFY(!w.LoadJPG->isEnabled());
    }

    void deletingTheOnlyFilledTileHidesTheHint()
    {
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        f->addImage(w, QStringLiteral("Lion"), Qt::red);
        // The Info hint is shown while at least one tile is filled; deleting the only one hides it
        // and writes 23 commas.
        QVERIFY(w.Info->isVisible());
        w.Canvas1_MouseUp(0);
        w.LoadJPG_Action();
        QVERIFY(w.Info->isHidden());
        QCOMPARE(f->namesFile(QStringLiteral("Zoo")), namesLine({}));
    }

    void cancelledDeleteWritesNothing_data()
    {
        // -1 loads Farm full; 5 loads it with tile 5 empty, so an empty tile is there to add to.
        QTest::addColumn<int>("emptyTile");
        QTest::newRow("full set") << -1;
        QTest::newRow("tile 5 empty") << 5;
    }

    void cancelledDeleteWritesNothing()
    {
        QFETCH(int, emptyTile);
        Fixtures::writeSet(f->files, QStringLiteral("Farm"), namesWithGap(emptyTile));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        w.Canvas1_MouseUp(2);
        w.PictureName->setText(QStringLiteral("Tiger"));
        const QByteArray composite = f->compositeFile(QStringLiteral("Farm"));
        const QByteArray names = f->namesFile(QStringLiteral("Farm"));
        f->platform.messages.confirmAnswers << false;
        // The queued false cancels the delete: both files stay byte for byte and tile 2 keeps its
        // picture and name.
        w.LoadJPG_Action();

        QCOMPARE(f->platform.messages.confirmations.last(),
                 QStringLiteral("Do you really want to delete image of Tiger?"));
        QCOMPARE(f->compositeFile(QStringLiteral("Farm")), composite);
        QCOMPARE(f->namesFile(QStringLiteral("Farm")), names);
        QCOMPARE(w.editedSet().names[2], QStringLiteral("Tile 2"));
        QVERIFY(w.board().canvas(2)->hasPicture());
        // The cancel returns to the adding state but keeps the preview and the text "Tiger"; "Load
        // Image" is enabled, default and focused only when the set has an empty tile.
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(w.Canvas2->hasPicture());
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tiger"));
        const bool offered = emptyTile >= 0;
        QCOMPARE(w.LoadJPG->isEnabled(), offered);
        QCOMPARE(isDefault(w.LoadJPG), offered);
        if (offered)
            QCOMPARE(w.focusWidget(), w.LoadJPG);
        QVERIFY(w.Info->isVisible());
    }

    void clickingTilesSwitchesBetweenAddingAndEditing()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Farm"), namesWithGap(5));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        w.Canvas1_MouseUp(2);
        // Clicking another filled tile switches straight to it without leaving editing in between.
        w.Canvas1_MouseUp(6);
        QCOMPARE(w.imageClicked(), 6);
        QCOMPARE(w.PictureName->text(), QStringLiteral("Tile 6"));
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Delete image"));
        QVERIFY(Fixtures::near(w.Canvas2->picture().pixelColor(100, 100), Fixtures::tileColour(6)));

        // Clicking the empty tile 5 returns to adding with an empty preview and offers "Load
        // Image".
        w.Canvas1_MouseUp(5);
        QCOMPARE(w.imageClicked(), 5);
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(isDefault(w.LoadJPG));
    }

    void defaultSetsCannotBeTouched_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("Default Adult") << "Default Adult";
        // The built-in titles are matched without regard to letter case.
        QTest::newRow("other letter case") << "default child";
        QTest::newRow("capitals") << "DEFAULT ADULT";
    }

    void defaultSetsCannotBeTouched()
    {
        QFETCH(QString, title);
        GameSets &w = f->window();
        f->startSet(w, title);
        // Clicking the first and the last tile of a built-in set shows DefaultSet each time and
        // never changes the clicked tile or enters editing.
        const int clicked = w.imageClicked();
        for (int tile : {0, 23}) {
            w.Canvas1_MouseUp(tile);
            QCOMPARE(f->platform.messages.shown.last(), DefaultSet);
        }
        QCOMPARE(w.imageClicked(), clicked);
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
    }

    void failedWriteWhileAddingKeepsTheImageAtHand_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("picture file") << "Zoo.jpg";
        QTest::newRow("names file") << "Zoo.txt";
    }

    void failedWriteWhileAddingKeepsTheImageAtHand()
    {
        QFETCH(QString, blocked);
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        const QString blockedPath = f->files.folder() + QLatin1Char('/') + blocked;
        // Creating a folder at the file's path makes the write fail.
        QVERIFY(QDir().mkpath(blockedPath));   // a file cannot replace a folder
        // After the failed add nothing in memory changes, the picture and name stay at hand, and
        // "Add to Game Set" stays on so the same add can be retried.
        f->addImage(w, QStringLiteral("Lion"), Qt::red);

        QCOMPARE(f->platform.messages.shown.last(), saveFailed(QStringLiteral("Zoo")));
        QVERIFY(w.editedSet().names[0].isEmpty());
        QVERIFY(!w.board().canvas(0)->hasPicture());
        QVERIFY(w.board().label(0)->text().isEmpty());
        QVERIFY(w.Info->isHidden());
        QVERIFY(w.Canvas2->hasPicture());
        QCOMPARE(w.PictureName->text(), QStringLiteral("Lion"));
        QVERIFY(w.SaveSet->isEnabled());
        // Checks that no regular file appeared at the names path; a folder may stand there.
        QVERIFY(!QFileInfo(f->files.namesPath(QStringLiteral("Zoo"))).isFile());

        // Once the folder can be written again, the same add goes through.
        QVERIFY(QDir(blockedPath).removeRecursively());
        // With the folder removed, the same SaveSet_Action writes both files without the image
        // being loaded again.
        w.SaveSet_Action();
        QCOMPARE(f->namesFile(QStringLiteral("Zoo")), namesLine({"Lion"}));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Zoo"), 0), Qt::red));
    }

    void failedWriteWhileEditingChangesNothing_data()
    {
        QTest::addColumn<bool>("rename");
        // rename chooses Update with the name "Pig", otherwise Delete; blocked is the file
        // replaced by a folder.
        QTest::addColumn<QString>("blocked");
        QTest::newRow("rename, names file") << true << "Farm.txt";
        QTest::newRow("delete, picture file") << false << "Farm.jpg";
        QTest::newRow("delete, names file") << false << "Farm.txt";
    }

    void failedWriteWhileEditingChangesNothing()
    {
        QFETCH(bool, rename);
        QFETCH(QString, blocked);
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        const QString blockedPath = f->files.folder() + QLatin1Char('/') + blocked;
        // The stored file is removed before the folder takes its path, so the case fails here if
        // Farm was not written.
        QVERIFY(QFile::remove(blockedPath));
        QVERIFY(QDir().mkpath(blockedPath));

        w.Canvas1_MouseUp(2);
        if (rename) {
            w.PictureName->setText(QStringLiteral("Pig"));
            w.SaveSet_Action();
        } else {
            w.LoadJPG_Action();
        }
        QCOMPARE(f->platform.messages.shown.last(), saveFailed(QStringLiteral("Farm")));
        QCOMPARE(w.editedSet().names[2], QStringLiteral("Tile 2"));
        QCOMPARE(w.board().label(2)->text(), QStringLiteral("Tile 2"));
        QVERIFY(w.board().canvas(2)->hasPicture());
        // The tile's 200 by 200 area in the composite is found from TileGrid::origin(2); its
        // centre must still hold the tile's colour.
        QVERIFY(Fixtures::near(w.editedSet().composite.pixelColor(TileGrid::origin(2) + QPoint(100, 100)),
                               Fixtures::tileColour(2)));
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Delete image"));   // still editing: the user may try again
        // The file that could be written still describes the tile as it was.
        if (blocked.endsWith(QLatin1String(".txt")))
            QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Farm"), 2), Fixtures::tileColour(2)));
        else
            QCOMPARE(f->files.readNames(QStringLiteral("Farm")), Fixtures::numberedNames());
    }

    void aDeletedSetOnTheBoardIsNotWrittenUntilRetitled()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Farm"), namesWithGap(5));
        GameSets &w = f->window();
        // Loads Farm through the Game Set manager window, then opens the manager again and deletes
        // the same row.
        w.GetGameSet_Action();
        GameSet1 &manager = f->windows->gameSet1();
        manager.LB1->setCurrentRow(0);
        manager.ChooseGameSet_Action();
        w.GetGameSet_Action();
        GameSet1 &again = f->windows->gameSet1();
        again.LB1->setCurrentRow(0);
        again.DeleteGameSet_Action();
        // Deleting the set clears the title but leaves its pictures and names on the board.
        QVERIFY(w.GameSetName->text().isEmpty());
        QCOMPARE(w.board().label(2)->text(), QStringLiteral("Tile 2"));
        QVERIFY(w.board().canvas(2)->hasPicture());

        w.Canvas1_MouseUp(2);
        // Counting the questions first shows that Delete is refused before any confirmation is
        // asked.
        const int questions = int(f->platform.messages.confirmations.size());
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.shown.last(), DeletedSet);
        QCOMPARE(f->platform.messages.confirmations.size(), questions);
        w.SaveSet_Action();
        QCOMPARE(f->platform.messages.shown.last(), DeletedSet);
        // Neither command writes anything: no file of Farm returns, and no files named only by an
        // empty title appear.
        QVERIFY(f->folderEntries().filter(QStringLiteral("Farm")).isEmpty());
        QVERIFY(!QFileInfo::exists(f->files.folder() + QStringLiteral("/.jpg")));
        QVERIFY(!QFileInfo::exists(f->files.folder() + QStringLiteral("/.txt")));

        // A new title makes the board a set again: both of its files are written.
        w.GetGameSet_Action();
        // Without a title, "Load Image" shows NoTitle; the title typed afterwards makes the board
        // a set again.
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.shown.last(), NoTitle);
        QTest::keyClicks(w.GameSetName, QStringLiteral("Barn"));
        w.Canvas1_MouseUp(2);
        w.PictureName->setText(QStringLiteral("Cow"));
        w.SaveSet_Action();
        TileNames expected = namesWithGap(5);
        expected[2] = QStringLiteral("Cow");
        // The first write to Barn stores the whole board: the renamed tile 2, the untouched tile 7
        // and the gap at 5 kept from Farm.
        QCOMPARE(f->files.readNames(QStringLiteral("Barn")), expected);
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Barn"), 7), Fixtures::tileColour(7)));
        QVERIFY(!w.GameSetName->isEnabled());
    }

    void getGameSetReturnsToTheAddingState()
    {
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        w.Canvas1_MouseUp(2);
        // Get Game Set from editing opens the manager and drops back to adding with preview, name
        // and every field off; "Load Image" is off because Farm has no empty tile.
        w.GetGameSet_Action();
        QVERIFY(f->windows->existingGameSet1()->isVisible());
        QCOMPARE(w.LoadJPG->text(), QStringLiteral("Load Image"));
        QCOMPARE(w.SaveSet->text(), QStringLiteral("Add to Game Set"));
        QVERIFY(!w.Canvas2->hasPicture());
        QVERIFY(w.PictureName->text().isEmpty());
        QVERIFY(!w.PictureName->isEnabled());
        QVERIFY(!w.SaveSet->isEnabled());
        QVERIFY(!w.LoadJPG->isEnabled());
        QVERIFY(!w.GameSetName->isEnabled());
        QVERIFY(w.Info->isVisible());
    }

    void getGameSetBeforeAnySetAsksForATitle()
    {
        GameSets &w = f->window();
        // With no set chosen, "Load Image" is enabled, but pressing it only asks for a title and
        // moves focus to the title field.
        w.GetGameSet_Action();
        QVERIFY(w.LoadJPG->isEnabled());
        QVERIFY(!w.GameSetName->isEnabled());
        QVERIFY(w.Info->isHidden());
        w.LoadJPG_Action();
        QCOMPARE(f->platform.messages.shown, QStringList{NoTitle});
        QVERIFY(f->platform.fileDialog.askedTypes.isEmpty());
        QVERIFY(w.GameSetName->isEnabled());
        QCOMPARE(w.focusWidget(), w.GameSetName);
    }

    void loadingAStoredSetForEditing_data()
    {
        QTest::addColumn<QByteArray>("namesLine");
        // offered follows from at least one empty name, hint from at least one filled name.
        QTest::addColumn<bool>("offered");   // "Load Image" enabled, default, focused
        QTest::addColumn<bool>("hint");
        const TileNames full = Fixtures::numberedNames();
        QTest::newRow("complete") << GameSetFiles::joinNames(full).toUtf8() << false << true;
        QTest::newRow("only tile 5 empty") << GameSetFiles::joinNames(namesWithGap(5)).toUtf8() << true << true;
        QTest::newRow("23 commas") << QByteArray(23, ',') << true << false;
        // A short line such as "Sun,Moon" fills the first two names and leaves the other 22 empty.
        QTest::newRow("two names") << QByteArray("Sun,Moon") << true << true;
    }

    void loadingAStoredSetForEditing()
    {
        QFETCH(QByteArray, namesLine);
        QFETCH(bool, offered);
        QFETCH(bool, hint);
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        QFile names(f->files.namesPath(QStringLiteral("Farm")));
        QVERIFY(names.open(QIODevice::WriteOnly));
        // The line is written with its own line end, replacing the names written by writeSet,
        // while the composite keeps every tile's colour.
        names.write(namesLine + '\n');
        names.close();

        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Farm"));
        const TileNames expected = GameSetFiles::splitNames(QString::fromUtf8(namesLine));
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(w.board().label(i)->text(), expected[i]);
            QCOMPARE(w.editedSet().names[i], expected[i]);
            // Every canvas shows its square of the composite, even where the name is empty.
            QCOMPARE(w.board().canvas(i)->picture().size(), QSize(93, 93));
            QVERIFY(Fixtures::near(w.board().canvas(i)->picture().pixelColor(46, 46), Fixtures::tileColour(i)));
        }
        QCOMPARE(w.LoadJPG->isEnabled(), offered);
        QCOMPARE(isDefault(w.LoadJPG), offered);
        if (offered)
            QCOMPARE(w.focusWidget(), w.LoadJPG);
        QCOMPARE(w.Info->isVisible(), hint);
        QCOMPARE(w.GameSetName->text(), QStringLiteral("Farm"));
        QVERIFY(!w.GameSetName->isEnabled());
    }

    void aSmallCompositeIsEditedAtFullSize()
    {
        // The stored composite is only 400 by 200 and holds just one name.
        f->files.writeComposite(QStringLiteral("Tiny"), JpegSamples::quadrants(QSize(400, 200)));
        f->files.writeNames(QStringLiteral("Tiny"), {QStringLiteral("Red")});
        GameSets &w = f->window();
        f->chooseSet(w, QStringLiteral("Tiny"));
        // The set is widened to 1600 by 600 for editing, and that full size is written back.
        QCOMPARE(w.editedSet().composite.size(), QSize(1600, 600));
        f->addImage(w, QStringLiteral("Blue"), Qt::blue);
        QCOMPARE(f->composite(QStringLiteral("Tiny")).size(), QSize(1600, 600));
        QVERIFY(Fixtures::near(f->squareColour(QStringLiteral("Tiny"), 1), Qt::blue));
        const QImage written = f->composite(QStringLiteral("Tiny"));
        // Where the original picture stood, its colours are kept; at (100,300), below its
        // 200-pixel height, the written composite is white.
        QVERIFY(Fixtures::near(written.pixelColor(100, 50), JpegSamples::TopLeft));
        QVERIFY(Fixtures::near(written.pixelColor(100, 300), Qt::white));
    }

    void storedTextsLongerThanTheLimitAreKeptWhole()
    {
        TileNames names = Fixtures::numberedNames();
        // "Hippopotamus Calf" has 17 characters and the title 21, both above the 13 that typing
        // allows.
        names[1] = QStringLiteral("Hippopotamus Calf");
        const QString title = QStringLiteral("A Very Long Set Title");
        Fixtures::writeSet(f->files, title, names);
        GameSets &w = f->window();
        f->chooseSet(w, title);
        QCOMPARE(w.GameSetName->text(), title);

        w.Canvas1_MouseUp(1);
        // Update on the tile with the long name stores it unchanged, so the name is not cut to 13
        // on saving.
        QCOMPARE(w.PictureName->text(), names[1]);
        w.SaveSet_Action();
        w.Canvas1_MouseUp(0);
        w.PictureName->setText(QStringLiteral("Fox"));
        w.SaveSet_Action();
        names[0] = QStringLiteral("Fox");
        QCOMPARE(f->files.readNames(title), names);
        // Exactly two entries carry the title, the .jpg and the .txt, so no shortened copy of the
        // set was written.
        QCOMPARE(f->folderEntries().filter(QStringLiteral("A Very Long")).size(), 2);

        // Typed texts still stop at 13 characters.
        w.NewSet_Action();
        QTest::keyClicks(w.GameSetName, title);
        // Typed, the same title stops at "A Very Long S", its first 13 characters.
        QCOMPARE(w.GameSetName->text(), title.left(13));
    }

    void closingHandsTheSetInPlayBack_data()
    {
        QTest::addColumn<QString>("inPlay");
        QTest::addColumn<QString>("edited");
        // deleteEdited deletes the edited set through the manager instead of renaming tile 0 to
        // "Kiwi".
        QTest::addColumn<bool>("deleteEdited");
        QTest::addColumn<QString>("inPlayAfterwards");
        QTest::newRow("another set renamed") << "Default Adult"
                                             << "Farm" << false << "Default Adult";
        QTest::newRow("set in play renamed") << "Zoo"
                                             << "Zoo" << false << "Zoo";
        QTest::newRow("set in play deleted") << "Zoo"
                                             << "Zoo" << true << "Default Adult";
    }

    void closingHandsTheSetInPlayBack()
    {
        QFETCH(QString, inPlay);
        QFETCH(QString, edited);
        QFETCH(bool, deleteEdited);
        QFETCH(QString, inPlayAfterwards);
        Fixtures::writeSet(f->files, QStringLiteral("Zoo"));
        Fixtures::writeSet(f->files, QStringLiteral("Farm"));
        // The game starts the set and makes a call, so there is a game in progress when
        // maintenance closes.
        f->gameWindow->playSet(inPlay);
        f->gameWindow->NextCall_Action();

        GameSets &w = f->window();
        if (deleteEdited) {
            w.GetGameSet_Action();
            GameSet1 &manager = f->windows->gameSet1();
            manager.LB1->setCurrentItem(manager.LB1->findItems(edited, Qt::MatchExactly).constFirst());
            manager.DeleteGameSet_Action();
        } else {
            f->chooseSet(w, edited);
            w.Canvas1_MouseUp(0);
            w.PictureName->setText(QStringLiteral("Kiwi"));
            w.SaveSet_Action();
        }
        QVERIFY(w.close());
        MaintenanceFixture::flushDeletes();
        // After the close and the flush the window no longer exists.
        QCOMPARE(f->windows->existingGameSets(), nullptr);

        QCOMPARE(f->gameWindow->ThisGameSet->text(), inPlayAfterwards);
        QCOMPARE(f->prefs.CurrentGameSet, inPlayAfterwards);
        // The game plays the set named by inPlayAfterwards, as stored on disk: a rename of the set
        // in play reaches the game, and a deleted set in play gives way to Default Adult.
        QCOMPARE(f->game.names(), f->files.readNames(inPlayAfterwards));
        QVERIFY(!f->game.tiles()[0].isNull());
        QCOMPARE(f->game.names()[0] == QLatin1String("Kiwi"), edited == inPlay && !deleteEdited);
        // Only when the set in play was deleted is the fallback message spoken.
        QCOMPARE(f->platform.speech.spoken.contains(CallAnnouncer::FallbackMessage), deleteEdited);
        QVERIFY(f->gameWindow->board().canvas(0)->hasPicture());   // the game goes on
        QVERIFY(f->gameWindow->board().label(0)->text().isEmpty());
    }

    void theMenuCommandBringsBackTheSameWindow()
    {
        GameSets &w = f->window();
        f->startSet(w, QStringLiteral("Zoo"));
        f->gameWindow->move(f->gameWindow->pos() + QPoint(40, 30));
        w.move(w.pos() + QPoint(100, 100));
        // The menu command brings back the same window, moved again over the game window's new
        // position, with its state kept.
        GameSets &again = f->window();
        QCOMPARE(&again, &w);
        QCOMPARE(again.geometry().topLeft(), f->gameWindow->geometry().topLeft());
        QVERIFY(again.isVisible());
        QCOMPARE(again.GameSetName->text(), QStringLiteral("Zoo"));

        // Once closed, the next command makes a fresh window on an empty board.
        f->addImage(w, QStringLiteral("Lion"), Qt::red);
        // After a close and a flush the next command builds a new window on an empty board, even
        // though Zoo now holds Lion on disk.
        w.close();
        MaintenanceFixture::flushDeletes();
        GameSets &fresh = f->window();
        QVERIFY(fresh.GameSetName->text().isEmpty());
        QVERIFY(!fresh.board().canvas(0)->hasPicture());
        QVERIFY(fresh.editedSet().names[0].isEmpty());
    }
};

MARVELO_TEST_MAIN(TestGameSets)
#include "tst_gamesets.moc"
