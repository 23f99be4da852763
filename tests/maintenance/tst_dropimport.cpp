/*
 * Tests bringing pictures into a game set by drop, paste and drag events. buildTree makes a folder
 * of files from short specs, and sample gives each picture kind its bytes and a JPEG twin. Each
 * test calls prepare to bring the GameSets window to a new set or to a stored set with chosen
 * empty tiles. The main check replays the same pictures through "Load Image" and "Add to Game Set"
 * in a second fixture, then compares the sets, the board and the files. Other tests cover
 * cancelling, refusals, the clipboard, drop events, a board that changes mid-import, a failed
 * save, and closing the window.
 */
#include "MaintenanceFixture.h"
#include "PictureSamples.h"
#include "TestMain.h"
#include "maintenance/ImportRequest.h"
#include "widgets/Board.h"
#include "widgets/PictureCanvas.h"
#include "widgets/StandardEdit.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QUrl>

#include <sys/stat.h>

namespace {
// The two refusals "Add to Game Set" gives, which a refused drop must repeat word for word.
const QString NoTitle = QStringLiteral("First, you need to enter a Game Set Name!");
const QString Full = QStringLiteral("This Game Set is full!  You must delete an Image if you want to add an Image");
const QString Title = QStringLiteral("Zoo");

// A file of a row's folder: "kind:grey level:width x height"; the kinds that are pictures come
// with a JPEG twin that "Load Image" turns into the same tile.
struct Sample
{
    QByteArray bytes;
    QByteArray twin;   // empty: the file itself is loaded, or it is no picture
};

// "png:40:200x200" gives a PNG of grey 40 at 200 by 200; a missing level means 0 and a missing
// size means 300 by 200.
Sample sample(const QString &spec)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    const QString kind = parts[0];
    const int level = parts.size() > 1 ? parts[1].toInt() : 0;
    QSize size(300, 200);
    if (parts.size() > 2) {
        const QStringList wh = parts[2].split(QLatin1Char('x'));
        size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    const QImage grey = PictureSamples::grey(size, level);
    const QByteArray twin = JpegSamples::encode(grey, 90);
    if (kind == QLatin1String("jpeg"))
        return {twin, {}};
    if (kind == QLatin1String("photo"))
        return {JpegSamples::withOrientation(JpegSamples::encode(JpegSamples::photoLike(size), 85), 6), {}};
    if (kind == QLatin1String("gif"))
        return {PictureSamples::gif({grey, PictureSamples::grey(size, 255 - level)}), twin};
    if (kind == QLatin1String("png") || kind == QLatin1String("bmp") || kind == QLatin1String("webp"))
        return {PictureSamples::encode(grey, kind.toLatin1().constData()), twin};
    if (kind == QLatin1String("text"))
        return {"Lion,Tiger,Bear\n", {}};
    if (kind == QLatin1String("empty"))
        return {QByteArray(), {}};
    if (kind == QLatin1String("truncated")) {
        const QByteArray whole = JpegSamples::encode(JpegSamples::photoLike(size), 90);
        // Half of a real JPEG, to be reported as damaged.
        return {whole.left(whole.size() / 2), {}};
    }
    if (kind == QLatin1String("bomb"))
        return {PictureSamples::pngBomb(QSize(50000, 50000)), {}};
    // An unknown kind stops the whole run at once.
    qFatal("unknown sample %s", qPrintable(kind));
}

struct Placement
{
    // The tile the picture should fill, the name typed for it, and its file relative to the drop
    // folder.
    int tile;
    QString name;
    QString file;
};
}

// Lets the data rows carry a list of Placement values.
Q_DECLARE_METATYPE(QList<Placement>)

class TestDropImport : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init and destroyed in cleanup, so each test starts from a new data folder.
    std::unique_ptr<MaintenanceFixture> f;

    QString dropFolder() const { return f->platform.root() + QStringLiteral("/drop"); }
    // Beside the dropped folder, never in it.
    QString twinPath(const QString &file) const
    {
        // Twins sit under root/twins, so a dropped folder never picks them up as extra pictures.
        return f->platform.root() + QStringLiteral("/twins/") + file + QStringLiteral(".jpg");
    }

    // "path=spec" files, "path/" folders, "path -> target" links, "path|" FIFOs.
    void buildTree(const QStringList &tree)
    {
        for (const QString &entry : tree) {
            const QString root = dropFolder() + QLatin1Char('/');
            if (entry.contains(QStringLiteral(" -> "))) {
                const QStringList parts = entry.split(QStringLiteral(" -> "));
                QDir().mkpath(QFileInfo(root + parts[0]).absolutePath());
                // The target is used as written, so "Farm/Sub/up -> .." points back at Farm, a
                // folder the import is already reading.
                QVERIFY(QFile::link(parts[1], root + parts[0]));
            } else if (entry.endsWith(QLatin1Char('|'))) {
                QDir().mkpath(QFileInfo(root + entry.chopped(1)).absolutePath());
                QCOMPARE(::mkfifo(QFile::encodeName(root + entry.chopped(1)).constData(), 0600), 0);
            } else {
                const QStringList parts = entry.split(QLatin1Char('='));
                const Sample made = sample(parts[1]);
                QDir().mkpath(QFileInfo(root + parts[0]).absolutePath());
                QFile file(root + parts[0]);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(made.bytes);
                // Only picture kinds other than JPEG and photo get a twin file.
                if (!made.twin.isEmpty()) {
                    QDir().mkpath(QFileInfo(twinPath(parts[0])).absolutePath());
                    QFile twin(twinPath(parts[0]));
                    QVERIFY(twin.open(QIODevice::WriteOnly));
                    twin.write(made.twin);
                }
            }
        }
    }

    // "new": a new set typed in; otherwise the stored set Zoo with these tiles empty.
    static void prepare(MaintenanceFixture &fixture, GameSets &w, const QList<int> &gaps)
    {
        if (gaps.isEmpty()) {
            fixture.startSet(w, Title);
            return;
        }
        TileNames names = Fixtures::numberedNames();
        for (const int tile : gaps)
            names[tile].clear();
        Fixtures::writeSet(fixture.files, Title, names);
        fixture.chooseSet(w, Title);
    }

    ImportRequest dropOf(const QStringList &items) const
    {
        ImportRequest request;
        for (const QString &item : items)
            request.paths.append(dropFolder() + QLatin1Char('/') + item);
        return request;
    }

    static QMimeData *fileManagerData(const QStringList &paths)
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        // File managers also put the paths as plain text. The caller owns the returned object.
        data->setText(paths.join(QLatin1Char('\n')));
        return data;
    }

    void waitForImport(GameSets &w) { QTRY_VERIFY_WITH_TIMEOUT(!w.isImporting(), 20000); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<MaintenanceFixture>();
        // Made inside the fixture's root, so it goes away with the fixture.
        QVERIFY(QDir().mkpath(dropFolder()));
    }

    void cleanup()
    {
        f.reset();
        // Runs the deferred deletes of the closed windows before the next test builds its own.
        MaintenanceFixture::flushDeletes();
        // Cleared so that one test's paste data cannot reach the next.
        QGuiApplication::clipboard()->clear();
    }

    // A drop fills the set exactly as "Load Image" and "Add to Game Set" would, picture by
    // picture: the same tiles, names and board, and both files the same to the byte.
    void dropFillsTheSetAsAddingOneByOne_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QList<int>>("gaps");   // empty: a new set
        QTest::addColumn<QList<Placement>>("placements");
        QTest::addColumn<QStringList>("leftOut");
        // Dropped in reverse order, yet placed a to e, and each name is the file name without its
        // extension.
        QTest::newRow("mixed formats") << QStringList{"a.jpg=photo:0:640x480", "b.png=png:40", "c.webp=webp:80:200x200",
                                                      "d.gif=gif:120", "e.bmp=bmp:160:333x111"}
                                       << QStringList{"e.bmp", "d.gif", "c.webp", "b.png", "a.jpg"} << QList<int>{}
                                       << QList<Placement>{{0, "a", "a.jpg"},
                                                           {1, "b", "b.png"},
                                                           {2, "c", "c.webp"},
                                                           {3, "d", "d.gif"},
                                                           {4, "e", "e.bmp"}}
                                       << QStringList{};
        // Underscores and hyphens become spaces, commas are removed, and the long name is cut to
        // "Elephant and".
        QTest::newRow("names cut, commas dropped")
            << QStringList{"Elephant_and_giraffe.png=png:30", "Lion, Tiger.jpg=jpeg:60", "my-cat.bmp=bmp:90"}
            << QStringList{"Elephant_and_giraffe.png", "Lion, Tiger.jpg", "my-cat.bmp"} << QList<int>{}
            << QList<Placement>{{0, "Elephant and", "Elephant_and_giraffe.png"},
                                {1, "Lion Tiger", "Lion, Tiger.jpg"},
                                {2, "my cat", "my-cat.bmp"}}
            << QStringList{};
        // Tiles 2, 9 and 23 take the first three files in name order; the rest are listed as left
        // out.
        QTest::newRow("more files than empty tiles")
            << QStringList{"1.jpg=jpeg:10", "2.png=png:20", "3.jpg=jpeg:30", "4.jpg=jpeg:40", "5.jpg=jpeg:50"}
            << QStringList{"5.jpg", "4.jpg", "3.jpg", "2.png", "1.jpg"} << QList<int>{2, 9, 23}
            << QList<Placement>{{2, "1", "1.jpg"}, {9, "2", "2.png"}, {23, "3", "3.jpg"}}
            << QStringList{"4.jpg: more than the empty tiles", "5.jpg: more than the empty tiles"};
        // z.png, beside the folder, comes first and takes the only gap. Only the lines listed here
        // are checked for in the box.
        QTest::newRow("nested folders after the files beside them")
            << QStringList{"z.png=png:15", "Farm/b.jpg=jpeg:25", "Farm/a.png=png:35", "Farm/Sub/c.gif=gif:45",
                           "Farm/Sub/up -> .."}
            << QStringList{"Farm", "z.png"} << QList<int>{0} << QList<Placement>{{0, "z", "z.png"}}
            << QStringList{"Farm/a.png: more than the empty tiles"};
        // A folder's files come before its subfolder's, and the link back up is left out rather
        // than read twice.
        QTest::newRow("nested folders, room for all")
            << QStringList{"z.png=png:15", "Farm/b.jpg=jpeg:25", "Farm/a.png=png:35", "Farm/Sub/c.gif=gif:45",
                           "Farm/Sub/up -> .."}
            << QStringList{"Farm", "z.png"} << QList<int>{}
            << QList<Placement>{{0, "z", "z.png"},
                                {1, "a", "Farm/a.png"},
                                {2, "b", "Farm/b.jpg"},
                                {3, "c", "Farm/Sub/c.gif"}}
            << QStringList{"Farm/Sub/up: a link to a folder already read"};
        // Each bad file is left out with its own reason, while the one good file is still added.
        QTest::newRow("bad files") << QStringList{"Bad/empty.jpg=empty", "Bad/half.jpg=truncated",
                                                  "Bad/notes.txt=text",  "Bad/bomb.png=bomb",
                                                  "Bad/pipe.jpg|",       "Bad/good.png=png:70"}
                                   << QStringList{"Bad"} << QList<int>{}
                                   << QList<Placement>{{0, "good", "Bad/good.png"}}
                                   << QStringList{"Bad/bomb.png: too large to be loaded",
                                                  "Bad/empty.jpg: an empty file", "Bad/half.jpg: damaged or incomplete",
                                                  "Bad/notes.txt: not a picture", "Bad/pipe.jpg: not an ordinary file"};
    }

    void dropFillsTheSetAsAddingOneByOne()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, dropped);
        QFETCH(QList<int>, gaps);
        QFETCH(QList<Placement>, placements);
        QFETCH(QStringList, leftOut);
        buildTree(tree);

        GameSets &w = f->window();
        prepare(*f, w, gaps);
        const int before = f->platform.messages.all().size();
        QVERIFY(w.importPictures(dropOf(dropped)));
        waitForImport(w);
        // The drop adds exactly one message: the question box with the Add caption.
        QCOMPARE(f->platform.messages.all().size(), before + 1);
        QCOMPARE(f->platform.messages.actionQuestions.size(), 1);
        QCOMPARE(f->platform.messages.actionCaptions.first(), GameSets::AddCaption);
        const QString box = f->platform.messages.actionQuestions.first();
        for (const QString &line : leftOut)
            QVERIFY2(box.contains(QLatin1Char('\n') + line), qPrintable(box));
        // The "Left out:" section appears exactly when something was left out.
        QCOMPARE(box.contains(QStringLiteral("Left out:")), !leftOut.isEmpty());

        // The same pictures through the window's own buttons, in a data folder of their own.
        MaintenanceFixture reference;
        GameSets &r = reference.window();
        prepare(reference, r, gaps);
        for (const Placement &placement : placements) {
            const QString path = dropFolder() + QLatin1Char('/') + placement.file;
            const QString twin = twinPath(placement.file);
            // The twin is loaded when one exists, since "Load Image" may not take the original
            // format.
            reference.platform.fileDialog.answers << (QFileInfo::exists(twin) ? twin : path);
            r.LoadJPG_Action();
            QTest::keyClicks(r.PictureName, placement.name);
            r.SaveSet_Action();
            QCOMPARE(r.editedSet().names[placement.tile], placement.name);
        }
        QVERIFY(reference.platform.messages.shown.size() <= 1);   // only the naming message of a new set

        QCOMPARE(w.editedSet().names, r.editedSet().names);
        for (int i = 0; i < TileGrid::Count; ++i) {
            QCOMPARE(w.editedSet().tiles[i], r.editedSet().tiles[i]);
            QCOMPARE(w.board().label(i)->text(), r.board().label(i)->text());
            QCOMPARE(w.board().canvas(i)->hasPicture(), r.board().canvas(i)->hasPicture());
        }
        QCOMPARE(f->namesFile(Title), reference.namesFile(Title));
        // Both the names file and the composite must match the reference byte for byte.
        QVERIFY(f->compositeFile(Title) == reference.compositeFile(Title));
        // And the window is where "Add to Game Set" leaves it.
        QCOMPARE(w.GameSetName->isEnabled(), false);
        QCOMPARE(w.LoadJPG->isEnabled(), r.LoadJPG->isEnabled());
        QCOMPARE(w.Info->isHidden(), r.Info->isHidden());
    }

    // Nothing is written unless the box is answered with its action, and a box whose answer is
    // Cancel, or a Cancel while the files are read, leaves the files as they were.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("duringProgress");
        QTest::newRow("the box answered Cancel") << false;
        QTest::newRow("Cancel while reading") << true;
    }

    void cancelWritesNothing()
    {
        QFETCH(bool, duringProgress);
        buildTree({"a.jpg=jpeg:10", "b.png=png:20"});
        GameSets &w = f->window();
        prepare(*f, w, {0, 1, 2});
        const QByteArray names = f->namesFile(Title);
        const QByteArray composite = f->compositeFile(Title);
        // The queued answer makes the question box come back as Cancel.
        f->platform.messages.actionAnswers << false;
        QVERIFY(w.importPictures(dropOf({"a.jpg", "b.png"})));
        if (duringProgress) {
            auto *progress = w.findChild<QProgressDialog *>();
            QVERIFY(progress);
            // Clicks the progress dialog's Cancel button; the import must stop before the box is
            // reached.
            progress->findChild<QPushButton *>()->click();
            QVERIFY(!w.isImporting());
        }
        // Results still arriving from worker threads must be thrown away, not applied.
        QTest::qWait(200);   // anything still running on the pool comes back and is dropped
        waitForImport(w);
        // A Cancel during reading ends the import before any question box is shown.
        QCOMPARE(f->platform.messages.actionQuestions.size(), duringProgress ? 0 : 1);
        QCOMPARE(f->namesFile(Title), names);
        QVERIFY(f->compositeFile(Title) == composite);
        QVERIFY(w.editedSet().names[0].isEmpty());
        QVERIFY(w.board().label(0)->text().isEmpty());
    }

    // Where "Add to Game Set" would refuse, a drop refuses with the same box and reads nothing.
    void refusedWithoutASetToFill_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("window just opened") << "opened" << NoTitle;
        QTest::newRow("new set without a title") << "untitled" << NoTitle;
        QTest::newRow("title of one space") << "space" << NoTitle;
        QTest::newRow("full set") << "full" << Full;
        QTest::newRow("built-in set") << "builtin" << Full;
    }

    void refusedWithoutASetToFill()
    {
        QFETCH(QString, state);
        QFETCH(QString, message);
        buildTree({"a.jpg=jpeg:10"});
        GameSets &w = f->window();
        if (state == QLatin1String("untitled")) {
            w.NewSet_Action();
        } else if (state == QLatin1String("space")) {
            f->startSet(w, QStringLiteral(" "));
        } else if (state == QLatin1String("full")) {
            // With no names given, the set is written with every tile filled.
            Fixtures::writeSet(f->files, Title);
            f->chooseSet(w, Title);
        } else if (state == QLatin1String("builtin")) {
            f->chooseSet(w, BuiltInNames::Adult);
        }
        const QStringList entries = f->folderEntries();
        const QByteArray adult = f->compositeFile(BuiltInNames::Adult);
        f->platform.messages.shown.clear();
        QVERIFY(w.importPictures(dropOf({"a.jpg"})));
        // A refused drop never starts reading, so the window is not importing right after the
        // call.
        QVERIFY(!w.isImporting());
        QCOMPARE(f->platform.messages.shown, QStringList{message});
        QVERIFY(f->platform.messages.actionQuestions.isEmpty());
        // Neither the folder listing nor the built-in set's picture may change.
        QCOMPARE(f->folderEntries(), entries);
        QVERIFY(f->compositeFile(BuiltInNames::Adult) == adult);
    }

    // The clipboard as a file manager leaves it: pictures are added whatever control has the
    // focus, by Ctrl+V or Edit > Paste; plain text alone still goes into the focused field.
    void pasteAddsPicturesWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("added");
        for (const char *clipboard : {"uri-list", "gnome"}) {
            QTest::addRow("%s, Ctrl+V in the title field", clipboard) << clipboard << "key"
                                                                      << "GameSetName" << true;
            QTest::addRow("%s, Edit > Paste on a button", clipboard) << clipboard << "menu"
                                                                     << "NewSet" << true;
        }
        QTest::newRow("picture from a browser, Ctrl+V on a button") << "picture"
                                                                    << "key"
                                                                    << "NewSet" << true;
        QTest::newRow("plain text, Ctrl+V in the title field") << "text"
                                                               << "key"
                                                               << "GameSetName" << false;
        QTest::newRow("plain text, Edit > Paste in the title field") << "text"
                                                                     << "menu"
                                                                     << "GameSetName" << false;
    }

    void pasteAddsPicturesWhereverTheFocusIs()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, how);
        QFETCH(QString, focus);
        QFETCH(bool, added);
        buildTree({"Lion.jpg=jpeg:50", "Farm/Cow.png=png:90"});
        const QStringList paths{dropFolder() + QStringLiteral("/Lion.jpg"), dropFolder() + QStringLiteral("/Farm")};
        auto *data = new QMimeData;
        if (clipboard == QLatin1String("uri-list")) {
            delete data;
            // The file-manager form replaces the empty object made above.
            data = fileManagerData(paths);
        } else if (clipboard == QLatin1String("gnome")) {
            data->setData(QStringLiteral("x-special/gnome-copied-files"),
                          "copy\n" + QUrl::fromLocalFile(paths[0]).toEncoded() + '\n'
                              + QUrl::fromLocalFile(paths[1]).toEncoded());
            data->setText(paths.join(QLatin1Char('\n')));
        } else if (clipboard == QLatin1String("picture")) {
            data->setData(QStringLiteral("image/png"),
                          PictureSamples::encode(PictureSamples::grey({50, 40}, 70), "png"));
            // The name comes from the file name in the img address: "Lion_cub.png" gives "Lion
            // cub".
            data->setHtml(QStringLiteral("<img src=\"https://example.org/a/Lion_cub.png\">"));
        } else {
            data->setText(QStringLiteral("Zoo2"));
        }
        // The clipboard takes ownership of data.
        QGuiApplication::clipboard()->setMimeData(data);

        GameSets &w = f->window();
        f->startSet(w, Title);
        const QStringList entries = f->folderEntries();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *target = focus == QLatin1String("NewSet") ? static_cast<QWidget *>(w.NewSet) : w.GameSetName;
        target->setFocus();
        // Focus changes can arrive late, so the test waits for focus to settle before pressing
        // keys.
        QTRY_COMPARE(QApplication::focusWidget(), target);
        if (how == QLatin1String("key"))
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        else
            StandardEdit::perform(StandardEdit::Command::Paste);
        waitForImport(w);

        if (!added) {
            // Plain text is pasted at the end of the typed title, "Zoo" followed by "Zoo2".
            QCOMPARE(w.GameSetName->text(), QStringLiteral("ZooZoo2"));
            QVERIFY(f->platform.messages.actionQuestions.isEmpty());
            QCOMPARE(f->folderEntries(), entries);
            return;
        }
        QCOMPARE(w.GameSetName->text(), Title);
        QCOMPARE(f->platform.messages.actionQuestions.size(), 1);
        if (clipboard == QLatin1String("picture")) {
            QCOMPARE(w.editedSet().names[0], QStringLiteral("Lion cub"));
            // The 50 by 40 grey picture ends up as a 200 by 200 tile of the same grey.
            QCOMPARE(w.editedSet().tiles[0], PictureSamples::grey({200, 200}, 70));
            return;
        }
        QCOMPARE(w.editedSet().names[0], QStringLiteral("Lion"));
        // Lion, beside the folder, takes tile 0, and Cow, inside Farm, takes tile 1.
        QCOMPARE(w.editedSet().names[1], QStringLiteral("Cow"));
        QCOMPARE(w.board().label(1)->text(), QStringLiteral("Cow"));
        // The name is read back from disk, showing the set was saved.
        QCOMPARE(f->files.readNames(Title)[1], QStringLiteral("Cow"));
    }

    // A drop on the window or on a text field brings files in as a copy; the field never gets
    // the paths as text.
    void dropEventsCopyFilesIn_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("on the board") << "board";
        QTest::newRow("on the title field") << "GameSetName";
    }

    void dropEventsCopyFilesIn()
    {
        QFETCH(QString, target);
        buildTree({"Lion.jpg=jpeg:50"});
        GameSets &w = f->window();
        f->startSet(w, Title);
        QWidget *receiver = target == QLatin1String("board") ? static_cast<QWidget *>(&w) : w.GameSetName;
        std::unique_ptr<QMimeData> data(fileManagerData({dropFolder() + QStringLiteral("/Lion.jpg")}));
        const QPointF where(50, 50);

        QDragEnterEvent enter(where.toPoint(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(receiver, &enter);
        QVERIFY(enter.isAccepted());
        // A copy is chosen even though a move was also offered, so the dropped files are never
        // moved.
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(where, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // The box comes once the drop has ended.
        QVERIFY(f->platform.messages.actionQuestions.isEmpty());
        QTRY_COMPARE(f->platform.messages.actionQuestions.size(), 1);
        waitForImport(w);
        QCOMPARE(w.GameSetName->text(), Title);
        QCOMPARE(f->files.readNames(Title)[0], QStringLiteral("Lion"));

        // Plain text is still the field's own to take.
        QMimeData text;
        text.setText(QStringLiteral("2"));
        QDragEnterEvent textEnter(where.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &textEnter);
        // The window does not accept plain text dropped on it.
        QVERIFY(!textEnter.isAccepted());
    }

    // While pictures are read, the board may change; they go where there is room when the box
    // is shown, and the window ends in the adding state, as after "Add to Game Set".
    void theBoxLooksAtTheBoardAsItIsThen()
    {
        buildTree({"a.jpg=jpeg:10", "b.jpg=jpeg:20"});
        GameSets &w = f->window();
        prepare(*f, w, {4, 5});
        // Selecting filled tile 0 puts the button in its delete state; the import must leave it in
        // the load state.
        w.Canvas1_MouseUp(0);
        QCOMPARE(w.LoadJPG->text(), GameSets::DeleteImageCaption);
        QVERIFY(w.importPictures(dropOf({"a.jpg", "b.jpg"})));
        // Tile 4 taken meanwhile through the window.
        w.Canvas1_MouseUp(4);
        // Tile 4 is filled while the import runs, leaving only tile 5 free when the box appears.
        f->addImage(w, QStringLiteral("Panda"), Qt::red);
        waitForImport(w);
        QCOMPARE(w.editedSet().names[4], QStringLiteral("Panda"));
        // "a" goes to tile 5, the only empty tile left, and "b" is reported as left out.
        QCOMPARE(w.editedSet().names[5], QStringLiteral("a"));
        QVERIFY(
            f->platform.messages.actionQuestions.first().contains(QStringLiteral("b.jpg: more than the empty tiles")));
        // The file on disk matches the board as it stands at the end.
        QCOMPARE(f->files.readNames(Title), w.editedSet().names);
        QCOMPARE(w.LoadJPG->text(), GameSets::LoadImageCaption);
    }

    // A set whose files cannot be written keeps its board and says so, as "Add to Game Set" does.
    void aFailedWriteChangesNothing()
    {
        buildTree({"a.jpg=jpeg:10"});
        GameSets &w = f->window();
        f->startSet(w, Title);
        // A folder named like the names file makes the save fail.
        QVERIFY(QDir().mkpath(f->files.folder() + QStringLiteral("/Zoo.txt")));   // a file cannot replace a folder
        QVERIFY(w.importPictures(dropOf({"a.jpg"})));
        waitForImport(w);
        QVERIFY(f->platform.messages.shown.last().startsWith(
            QStringLiteral("Sorry, the Game Set Zoo could not be saved.")));
        QVERIFY(w.editedSet().names[0].isEmpty());
        QVERIFY(!w.board().canvas(0)->hasPicture());
        // No composite picture is left behind by the failed save.
        QVERIFY(!QFileInfo::exists(f->files.folder() + QStringLiteral("/Zoo.jpg")));
    }

    // Closing the window in the middle of a batch ends it: nothing is written, nothing is asked.
    void closingTheWindowEndsTheBatch()
    {
        // Large photos take long enough to read that the close comes while they are still being
        // read.
        buildTree({"a.jpg=photo:0:1600x1200", "b.jpg=photo:0:1600x1200"});
        GameSets &w = f->window();
        f->startSet(w, Title);
        const QStringList entries = f->folderEntries();
        QVERIFY(w.importPictures(dropOf({"a.jpg", "b.jpg"})));
        w.close();
        // The deferred deletes run so the window is really destroyed while the reads continue.
        MaintenanceFixture::flushDeletes();
        // Leaves time for results from worker threads to come back after the window is gone.
        QTest::qWait(300);
        QVERIFY(f->platform.messages.actionQuestions.isEmpty());
        QCOMPARE(f->folderEntries(), entries);
    }
};

MARVELO_TEST_MAIN(TestDropImport)
#include "tst_dropimport.moc"
