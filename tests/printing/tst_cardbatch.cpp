/*
 * Tests card-batch printing end to end through the PDF printer. Each test builds a PrintFixture,
 * which wires the test platform, a game over the set "Colours" and an open game window, then calls
 * CardBatch::print the way the menu command does. Results are judged from four things: the
 * returned outcome, the platform's recorded messages and dialog counts, the game's call order and
 * board, and the PDF at the path the fake printer dialog holds. That PDF is read back by running
 * pdfinfo, pdftotext and pdfimages as child processes. WatchingPrinterDialog lets a test look at
 * the game at the moment the dialog opens, after the restart and before any page is drawn.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "app/PrintRunOnGame.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "printing/CardBatch.h"
#include "printing/CardPage.h"
#include "widgets/Board.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"
#include "widgets/PictureCanvas.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

using Orientation = CardLayout::Orientation;

namespace {
// The printer dialog of the test platform, with a look at the game as the dialog opens.
class WatchingPrinterDialog : public PrinterDialog
{
public:
    // Holds the inner dialog by reference, so it must outlive this wrapper. In PrintFixture the
    // platform is declared first, so it is built before the wrapper and destroyed after it.
    explicit WatchingPrinterDialog(FakePrinterDialog &inner)
        : m_inner(inner)
    {
    }
    // Empty by default, in which case exec only forwards to the inner dialog.
    std::function<void()> onShow;
    bool exec(QPrinter &printer, QWidget *parent) override
    {
        // The hook runs before the inner dialog answers, so it sees the game as the run left it
        // before printing; the inner dialog's accept flag then decides whether anything is
        // printed.
        if (onShow)
            onShow();
        return m_inner.exec(printer, parent);
    }

private:
    FakePrinterDialog &m_inner;
};

// A Game Window showing the coloured set "Colours" (tile i named "Tile i").
struct PrintFixture
{
    // Declaration order matters: dialog, services and files all take references into platform, and
    // window is built last from all of them.
    TestPlatform platform;
    WatchingPrinterDialog dialog{platform.printerDialog};
    // Services gets the watching wrapper in place of the platform's own printer dialog, so every
    // run passes through onShow while the inner dialog still counts shows and holds pdfPath.
    Services services{platform.folders,    platform.messages,   platform.fileDialog, dialog,
                      platform.speech,     platform.urls,       platform.clock,      platform.http,
                      platform.microphone, platform.voicePlayer};
    GameSetFiles files{platform.gameSetsFolder()};
    // The global generator makes call orders differ from run to run, so tests check that orders
    // are permutations, or that they changed, rather than comparing exact orders.
    GameModel game{files, *QRandomGenerator::global()};
    prefModule prefs;
    CommandRouter router;
    MenuBar menuBar1{{}, router};
    // A pointer, so the window can be built in the constructor body after the set file exists and
    // the preferences name it.
    std::unique_ptr<Window1> window;

    PrintFixture()
    {
        // Order matters here: the set is written and named in prefs before the window is
        // constructed, so the window opens on "Colours"; the batch size of 1 is only a default
        // that tests overwrite before print.
        Fixtures::writeSet(files, QStringLiteral("Colours"));
        prefs.CurrentGameSet = QStringLiteral("Colours");
        prefs.PrintBatchSize = 1;
        window = std::make_unique<Window1>(services, game, prefs, files, menuBar1);
        window->Open();
    }

    // A run as the menu command makes it, on the game in play unless another is given.
    CardBatch::Outcome print(Orientation orientation, PrintRunGame *other = nullptr)
    {
        // Wraps the fixture's own game; NoSetShown takes its place when a test passes another.
        PrintRunOnGame run(game);
        // Clamps the batch size from above as the menu does, but std::min never raises it, so a
        // size of -4 reaches CardBatch unchanged and the data table expects no pages for it.
        return CardBatch::print(orientation, services, other ? *other : run,
                                std::min(prefs.PrintBatchSize, MenuBars::LargestBatchSize));
    }

    // A call made and its rest over, so the board shows something a restart must clear.
    void callOnce()
    {
        // Stopping Timer1 keeps the call in its rest, so Call stays disabled until a test runs
        // Timer1_Action by hand.
        window->NextCall_Action();
        window->Timer1->stop();
    }

    // Tests check whether this file exists to tell whether a print job wrote anything.
    QString pdf() const { return platform.printerDialog.pdfPath; }
};

// Waits up to 30 seconds. A timeout or a nonzero exit code yields an empty string, which callers
// read as failure; only standard output is returned.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A game that shows no set.
class NoSetShown : public PrintRunOnGame
{
public:
    using PrintRunOnGame::PrintRunOnGame;
    // An empty set name is what makes the run stop with NoGameSet before any dialog opens.
    QString setInPlay() const override { return QString(); }
};

bool isIdentity(const CallOrder &order)
{
    CallOrder identity;
    std::iota(identity.begin(), identity.end(), 0);
    return order == identity;
}

// Takes the order by value, so sorting leaves the caller's copy alone; the sorted list equals 0,
// 1, 2, … only if every index appears exactly once.
bool isPermutation(CallOrder order)
{
    std::sort(order.begin(), order.end());
    return isIdentity(order);
}

// Words of one page of a PDF with their boxes, as pdftotext reports them.
struct Word
{
    QString text;
    // Left edge of the word's box, in points from the page's left.
    double xMin;
    // Bottom edge of the box, in points from the page's top.
    double yMax;
};

QList<QList<Word>> wordsByPage(const QString &pdf)
{
    // With "-" as the output file, pdftotext writes the bounding-box HTML to standard output; if
    // the tool fails, run returns an empty string and no pages are found.
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<QList<Word>> pages;
    // One pattern with two alternatives, a page start or a word element. Capture 1 is xMin,
    // capture 2 is yMax and capture 3 is the word's text.
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="(-?[\d.]+)" yMin="-?[\d.]+" xMax="-?[\d.]+" yMax="(-?[\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        // The whole match tells the alternatives apart: a page tag opens a new word list, and
        // words seen before any page are dropped.
        if (match.captured(0).startsWith(QLatin1String("<page")))
            pages.append(QList<Word>());
        else if (!pages.isEmpty())
            pages.last().append({match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return pages;
}

// Distinct values, each within a hundredth of a point of the one before it counting as the same.
QList<double> distinct(QList<double> values)
{
    std::sort(values.begin(), values.end());
    QList<double> result;
    // Each value is compared with the last value kept, not with its neighbour. For 1.000, 1.006
    // and 1.012, the second is dropped (0.006 apart) but the third is kept (0.012 from 1.000).
    for (double v : values) {
        if (result.isEmpty() || v - result.last() > 0.01)
            result.append(v);
    }
    return result;
}
}

class TestCardBatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fails the whole run at the start if a tool is missing, rather than letting each PDF check
    // fail on empty output.
    void initTestCase()
    {
        for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     "pdfinfo, pdftotext and pdfimages (poppler-utils) read the printed PDF files");
        }
    }

    void orientations_data()
    {
        QTest::addColumn<Orientation>("orientation");
        QTest::newRow("portrait") << Orientation::Portrait;
        QTest::newRow("landscape") << Orientation::Landscape;
    }

    // Reuses the shared orientation column by calling the other data function.
    void noGameSetShownSaysSoAndChangesNothing_data() { orientations_data(); }
    void noGameSetShownSaysSoAndChangesNothing()
    {
        QFETCH(Orientation, orientation);
        PrintFixture f;
        f.callOnce();
        // The order after one call, so the test can show the refused run neither reshuffled the
        // order nor cleared the board.
        const CallOrder order = f.game.order();
        NoSetShown noSet(f.game);

        QCOMPARE(f.print(orientation, &noSet), CardBatch::Outcome::NoGameSet);
        QCOMPARE(f.platform.messages.shown,
                 QStringList{QStringLiteral("First, select a Game Set in the Game Window!")});
        QCOMPARE(f.platform.printerDialog.shown, 0);
        QVERIFY(f.game.order() == order);
        QCOMPARE(f.window->PlayNumber(), 0);
        QVERIFY(f.window->board().canvas(0)->hasPicture());
        // The first cell still shows the name of the tile called first, so the board was left as
        // it was.
        QCOMPARE(f.window->board().label(0)->text(), f.game.names()[order[0]]);
        QVERIFY(!QFile::exists(f.pdf()));
    }

    // The game is restarted on the set shown before the dialog opens, and whatever the
    // dialog's answer the game leaves with a fresh call order.
    void runRestartsTheGameAndEndsWithAFreshOrder_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("printed") << true;
    }

    void runRestartsTheGameAndEndsWithAFreshOrder()
    {
        QFETCH(bool, accept);
        PrintFixture f;
        f.callOnce();
        // Disabled because callOnce stopped the rest timer.
        QVERIFY(!f.window->NextCall->isEnabled());
        // The set's names were edited meanwhile, as in the Game Maintenance window: the cards show them.
        TileNames edited = Fixtures::numberedNames();
        edited[5] = QStringLiteral("Edited");
        // The file changes after the window opened; the hook's check of names() against the edited
        // list shows the restart read the set again.
        QVERIFY(f.files.writeNames(QStringLiteral("Colours"), edited));
        f.platform.printerDialog.accept = accept;

        // checked proves the hook ran at all; restarted keeps the order as it stood when the
        // dialog opened.
        bool checked = false;
        CallOrder restarted{};
        f.dialog.onShow = [&] {
            checked = true;
            restarted = f.game.order();
            QCOMPARE(f.game.names(), edited);
            QVERIFY(!f.game.tiles()[0].isNull());
            QVERIFY(isPermutation(f.game.order()));
            QCOMPARE(f.window->PlayNumber(), -1);
            // All 24 picture cells are blank and unlabelled after the restart.
            for (int cell = 0; cell < 24; ++cell) {
                QVERIFY(!f.window->board().canvas(cell)->hasPicture());
                QCOMPARE(f.window->board().label(cell)->text(), QString());
            }
            QVERIFY(!f.window->ThisPicture->hasPicture());
            QCOMPARE(f.window->PictureName->text(), QString());
        };

        QCOMPARE(f.print(Orientation::Portrait), accept ? CardBatch::Outcome::Printed : CardBatch::Outcome::Cancelled);
        QVERIFY(checked);
        QCOMPARE(f.platform.printerDialog.shown, 1);
        QCOMPARE(QFile::exists(f.pdf()), accept);
        QVERIFY(f.platform.messages.all().isEmpty());
        QVERIFY(isPermutation(f.game.order()));
        // A fresh order after the dialog means another shuffle followed it; by chance the two
        // orders agree only one time in 24 factorial.
        QVERIFY2(f.game.order() != restarted, "the game gets a fresh random order");
        QCOMPARE(f.window->PlayNumber(), -1);
        QVERIFY(!f.window->board().canvas(0)->hasPicture());
        QVERIFY2(!f.window->NextCall->isEnabled(), "the run leaves Call as it was");

        // Once the rest is over, the next call reveals the first tile of the new order.
        f.window->Timer1_Action();
        f.window->NextCall_Action();
        QCOMPARE(f.window->board().label(0)->text(), f.game.names()[f.game.order()[0]]);
    }

    void batchHasExactlyPrintBatchSizePages_data()
    {
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<int>("batchSize");
        QTest::addColumn<int>("pages");
        QTest::newRow("portrait, 1 sheet") << Orientation::Portrait << 1 << 1;
        QTest::newRow("portrait, 3 sheets (from an edited file)") << Orientation::Portrait << 3 << 3;
        QTest::newRow("landscape, 2 sheets") << Orientation::Landscape << 2 << 2;
        // Zero and negative batch sizes still open the dialog but draw no page.
        QTest::newRow("landscape, 0 sheets") << Orientation::Landscape << 0 << 0;
        QTest::newRow("portrait, -4 sheets") << Orientation::Portrait << -4 << 0;
    }

    void batchHasExactlyPrintBatchSizePages()
    {
        QFETCH(Orientation, orientation);
        QFETCH(int, batchSize);
        QFETCH(int, pages);
        PrintFixture f;
        // Set before print, which reads the preference at call time.
        f.prefs.PrintBatchSize = batchSize;

        QCOMPARE(f.print(orientation), CardBatch::Outcome::Printed);
        QCOMPARE(f.platform.printerDialog.shown, 1);
        // The landscape command asks for landscape; the portrait one keeps the default.
        const QPageLayout::Orientation expected =
            orientation == Orientation::Landscape ? QPageLayout::Landscape : QPrinter().pageLayout().orientation();
        QCOMPARE(f.platform.printerDialog.orientationShown, expected);
        QVERIFY(isPermutation(f.game.order()));

        if (pages == 0) {
            QVERIFY2(!QFile::exists(f.pdf()), "no page drawn, no job started");
            return;
        }
        const QString info = run(QStringLiteral("pdfinfo"), {f.pdf()});
        QVERIFY2(!info.isEmpty(), "pdfinfo reads the file as a PDF");
        // The newline after the count keeps "Pages: 1" from also matching a file of 10 pages.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY(size.hasMatch());
        // pdfinfo gives width by height, so landscape means width above height.
        QCOMPARE(size.captured(1).toDouble() > size.captured(2).toDouble(), orientation == Orientation::Landscape);
    }

    // Through the real painter into a PDF: the text lands at the layout's positions in points
    // (measured from one another, the printer's margins aside), every page holds its cards,
    // and each picture is stored once however many cards show it.
    void printedPdfFollowsTheLayout_data()
    {
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<QPoint>("title");
        QTest::addColumn<QPoint>("credit");
        QTest::addColumn<QList<double>>("nameX");
        QTest::addColumn<QList<double>>("nameBaselines");
        QTest::addColumn<QList<double>>("freeX");
        // Expected layout positions in points. x values are measured from the layout's origin,
        // found through the credit line, while name rows are checked only by their spacing. nameX
        // matches the thumbnail x of tst_cardpage's layout table, and nameBaselines matches its
        // name y.
        QTest::newRow("portrait") << Orientation::Portrait << QPoint(176, 30) << QPoint(6, 724)
                                  << QList<double>{6, 120, 234, 348, 462} << QList<double>{185, 315, 445, 575, 705}
                                  << QList<double>{257};
        QTest::newRow("landscape") << Orientation::Landscape << QPoint(267, 50) << QPoint(20, 530)
                                   << QList<double>{21, 90, 159, 228, 297, 391, 460, 529, 598, 667}
                                   << QList<double>{166, 251, 336, 421, 506} << QList<double>{172, 542};
    }

    void printedPdfFollowsTheLayout()
    {
        QFETCH(Orientation, orientation);
        QFETCH(QPoint, title);
        QFETCH(QPoint, credit);
        QFETCH(QList<double>, nameX);
        QFETCH(QList<double>, nameBaselines);
        QFETCH(QList<double>, freeX);
        PrintFixture f;
        // Two sheets, so every check below runs on each page.
        f.prefs.PrintBatchSize = 2;
        QCOMPARE(f.print(orientation), CardBatch::Outcome::Printed);

        const QList<QList<Word>> pages = wordsByPage(f.pdf());
        QCOMPARE(pages.size(), 2);
        const int cards = freeX.size();
        for (const QList<Word> &words : pages) {
            const auto find = [&](const QString &text) {
                QList<Word> found;
                std::copy_if(words.begin(), words.end(), std::back_inserter(found),
                             [&](const Word &w) { return w.text == text; });
                return found;
            };
            // The maker's name in the credit line at the foot of the page is no title.
            QList<Word> titles = find(QStringLiteral("Marvelo"));
            // The credit line also contains "Marvelo", so words within 50 points above the
            // credit's y or lower are dropped. Portrait: credit y 724 gives a cutoff of 674, and
            // the title at 30 survives.
            titles.removeIf([&](const Word &w) { return w.yMax > credit.y() - 50; });
            // The credit line's first word serves as the anchor for measuring the margin.
            const QList<Word> credits = find(CardPage::creditLine().section(QLatin1Char(' '), 0, 0));
            QCOMPARE(titles.size(), 1);
            QCOMPARE(credits.size(), 1);
            // The printer's margin offset: the credit word's printed x minus its layout x. If the
            // word starts at 42.0 points and the layout x is 6, left is 36, and that amount is
            // taken off every other x.
            const double left = credits[0].xMin - credit.x();
            QVERIFY(qAbs(titles[0].xMin - left - title.x()) < 0.1);

            const QList<Word> tiles = find(QStringLiteral("Tile"));
            // Each name "Tile i" splits into two words, so each card gives 24 words "Tile".
            QCOMPARE(tiles.size(), 24 * cards);
            QList<double> xs, bottoms;
            for (const Word &w : tiles) {
                xs.append(w.xMin - left);
                bottoms.append(w.yMax);
            }
            // One distinct x per column; landscape shows ten columns across its two cards.
            const QList<double> columns = distinct(xs);
            QCOMPARE(columns.size(), nameX.size());
            for (int i = 0; i < columns.size(); ++i)
                QVERIFY2(qAbs(columns[i] - nameX[i]) < 0.1, qPrintable(QString::number(columns[i])));
            // Names share one size, so their boxes stand apart exactly as their baselines do.
            const QList<double> rows = distinct(bottoms);
            QCOMPARE(rows.size(), nameBaselines.size());
            // Rows are compared by their distance from the first row, because absolute yMax also
            // holds the top margin and the font's descent.
            for (int i = 1; i < rows.size(); ++i)
                QVERIFY(qAbs((rows[i] - rows[0]) - (nameBaselines[i] - nameBaselines[0])) < 0.1);

            const QList<Word> frees = find(QStringLiteral("Free"));
            QCOMPARE(frees.size(), cards);
            for (int i = 0; i < cards; ++i)
                QVERIFY(qAbs(frees[i].xMin - left - freeX[i]) < 0.1);
        }

        const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), f.pdf()});
        QStringList objects;
        int draws = 0;
        // In pdfimages -list output the first two lines are headers; each line with at least 12
        // fields is one image drawn, and field 10 is its PDF object number.
        for (const QString &line : images.split(QLatin1Char('\n')).mid(2)) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '));
            if (fields.size() < 12)
                continue;
            ++draws;
            objects.append(fields[10]);
        }
        // Two pages of 24 pictures per card; only 24 distinct objects means each thumbnail is
        // stored once and referenced by every card that shows it.
        QCOMPARE(draws, 2 * 24 * cards);
        objects.removeDuplicates();
        QCOMPARE(objects.size(), 24);
    }

    void unwritableOutputIsReported()
    {
        PrintFixture f;
        // The folder does not exist, so the PDF cannot be written.
        f.platform.printerDialog.pdfPath = f.platform.root() + QStringLiteral("/no such folder/cards.pdf");
        QCOMPARE(f.print(Orientation::Landscape), CardBatch::Outcome::Failed);
        QCOMPARE(f.platform.messages.shown, QStringList{CardBatch::PrintFailedMessage});
        QVERIFY(!QFile::exists(f.pdf()));
        QVERIFY(isPermutation(f.game.order()));
        // Even a failed run leaves the game with a shuffled order, not the identity.
        QVERIFY(!isIdentity(f.game.order()));
    }
};

MARVELO_TEST_MAIN(TestCardBatch)
#include "tst_cardbatch.moc"
