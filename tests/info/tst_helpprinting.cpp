/*
 * Prints the help text through InfoWindows into a PDF written by the platform's printer-dialog
 * double, then reads the PDF back with PdfReader to check the page count, body text, footers and
 * where words sit. Setup wires the command router so the frontmost-window provider returns a
 * widget chosen by the test, and so the application's Print Help handler counts its runs before
 * calling printHelp. That count shows whether a menu item or Ctrl+P reached the Help window's
 * handler or the application's. Positions are in points: the body block starts 36 inside the
 * 36-point margin, the footer band starts 700 below the margin and its baseline lies at 720.
 * Skipping in initTestCase skips every test when the poppler tools are absent.
 */
#include "InfoFixture.h"
#include "PdfReader.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "info/AboutBox.h"
#include "info/Help.h"
#include "info/HelpPrinter.h"
#include "info/HelpText.h"
#include "info/InfoWindows.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// The drawing surface starts half an inch into the paper.
constexpr double Margin = 36;
// FakeClock's 9:26:53 on 14 March 2026 in the US formats the test sets.
const QString Stamp = QStringLiteral("9:26 AM, 3/14/26");

QString withoutSpaces(QString text)
{
    // pdftotext splits text into separate words, so the printed body joined without separators is
    // compared with the source with all its whitespace removed.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    // The printing font's ellipsis is read back from the page as three dots.
    text.replace(QChar(0x2026), QStringLiteral("..."));
    return text;
}

// Words in the footer band and words above it.
QList<PdfReader::Word> footerOf(const PdfReader::Page &page)
{
    // Words whose top is at or below 736 points, that is, the margin plus 700.
    return page.wordsBelow(Margin + 700);
}

// Joins, without spaces, the words whose top lies above 736 points, matching withoutSpaces and
// data rows such as "Ashorthelptext.Itfitsinoneblock.".
QString bodyOf(const PdfReader::Page &page)
{
    QString body;
    for (const PdfReader::Word &word : page.words) {
        if (word.box.top() < Margin + 700)
            body += word.text;
    }
    return body;
}

void replaceText(Help &help, const QString &kind)
{
    QTextEdit *text = help.TextArea1;
    // Otherwise the new text would take on the emphasis of the first character.
    text->setCurrentCharFormat(QTextCharFormat());
    // "empty", "one block" and any other kind, which gives the three-block text.
    if (kind == QLatin1String("empty")) {
        text->clear();
    } else if (kind == QLatin1String("one block")) {
        text->setPlainText(QStringLiteral("A short help text.\n\nIt fits in one block."));
    } else {
        // Three paragraphs, each starting a new block of its own.
        text->clear();
        QTextCursor cursor(text->document());
        QTextBlockFormat newPage;
        // The page-break policy on the second and third blocks puts each block on its own page:
        // three pages with the bodies "Firstblock", "Secondblock" and "Thirdblock".
        newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.insertText(QStringLiteral("First block"));
        cursor.insertBlock(newPage);
        cursor.insertText(QStringLiteral("Second block"));
        cursor.insertBlock(newPage);
        cursor.insertText(QStringLiteral("Third block"));
    }
}
}

class TestHelpPrinting : public QObject
{
    Q_OBJECT

private:
    struct Setup : InfoFixture
    {
        // The window the router is told is in front; it stays null in the no-window case.
        QWidget *front = nullptr;
        // How many times the application's Print Help handler ran, as opposed to the Help window's
        // own.
        int applicationPrints = 0;

        Setup()
        {
            router.setFrontmostWindowProvider([this] { return front; });
            // Stands in for App, whose "Print Help..." handler runs the same procedure.
            router.setApplicationHandler(QStringLiteral("FilePrintHelp"), [this] {
                ++applicationPrints;
                windows.printHelp();
            });
        }

        void printFromHelpWindow()
        {
            // Puts the Help window in front and then triggers the item on its own menu bar.
            front = &windows.help();
            windows.menuBar2()->item(QStringLiteral("FilePrintHelp"))->trigger();
        }

        // The printer-dialog double writes the PDF at this path.
        QString pdf() const { return platform.printerDialog.pdfPath; }
    };

    // Closed at once, and gone once deferred deletions have run.
    static void verifyHelpClosed(Setup &s)
    {
        // If the Help window still exists, it must already be hidden.
        if (Help *help = s.windows.existingHelp())
            QVERIFY(!help->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.windows.existingHelp());
    }

    static void verifyFooters(const QList<PdfReader::Page> &pages)
    {
        // Each footer reads "page", the page number from 1, then the words of the stamp.
        for (int i = 0; i < pages.size(); ++i) {
            const QList<PdfReader::Word> footer = footerOf(pages[i]);
            QStringList words;
            for (const PdfReader::Word &word : footer)
                words.append(word.text);
            QCOMPARE(words.join(QLatin1Char(' ')), QStringLiteral("page %1 %2").arg(i + 1).arg(Stamp));
            // The joined footer is compared first, so an empty footer returns before first() or
            // at(2) is reached; at(2) is the first word of the stamp.
            const QRectF label = footer.first().box;
            const QRectF stamp = footer.at(2).box;
            // The label starts at 76 points (margin plus 40) and the stamp at 136 (margin plus
            // 100), each within 1.5 points.
            QVERIFY2(qAbs(label.left() - (Margin + 40)) < 1.5, qPrintable(QString::number(label.left())));
            QVERIFY2(qAbs(stamp.left() - (Margin + 100)) < 1.5, qPrintable(QString::number(stamp.left())));
            for (const QRectF &box : {label, stamp}) {
                // The baseline lies between the tops of the letters and the bottom of the descenders.
                QVERIFY(box.top() < Margin + 720 - 5);
                QVERIFY(box.bottom() > Margin + 720 && box.bottom() < Margin + 720 + 4);
            }
        }
    }

    static void verifyInsideBlocks(const QList<PdfReader::Page> &pages)
    {
        // The body block runs from 72 to 564 points across and from 72 to 744 down; half a point
        // of slack absorbs rounding in the word boxes, and footer words are not checked.
        const QRectF block(Margin + 36, Margin + 36, 492, 672);
        for (const PdfReader::Page &page : pages) {
            for (const PdfReader::Word &word : page.words) {
                if (word.box.top() < Margin + 700)
                    QVERIFY2(block.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.box), qPrintable(word.text));
            }
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // US English, so the short time and date come out in the form that Stamp holds.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (!PdfReader::available())
            QSKIP("the poppler tools (pdftotext, pdffonts, pdftoppm) are needed to read printed pages");
    }

    void timeStampIsShortTimeThenShortDate()
    {
        TestPlatform platform;
        // The clock double's fixed moment, formatted as the short time, a comma, then the short
        // date.
        QCOMPARE(HelpPrinter::timeStamp(platform.clock.now()), Stamp);
    }

    void pagesCarryTheTextAndOneFooterEach_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fromHelpWindow");
        QTest::addColumn<QStringList>("bodies");
        // Each text is printed both by calling printHelp directly and through the Help window's
        // own menu item.
        for (const bool fromHelp : {false, true}) {
            const char *route = fromHelp ? "Print Help" : "Print Help...";
            QTest::addRow("one block, %s", route)
                << "one block" << fromHelp << QStringList{"Ashorthelptext.Itfitsinoneblock."};
            QTest::addRow("three blocks, %s", route)
                << "three blocks" << fromHelp << QStringList{"Firstblock", "Secondblock", "Thirdblock"};
            // An empty text still prints one page, with an empty body and a footer.
            QTest::addRow("empty text, %s", route) << "empty" << fromHelp << QStringList{""};
        }
    }

    void pagesCarryTheTextAndOneFooterEach()
    {
        QFETCH(QString, text);
        QFETCH(bool, fromHelpWindow);
        QFETCH(QStringList, bodies);
        Setup s;
        s.windows.showHelp();
        replaceText(s.windows.help(), text);
        if (fromHelpWindow)
            s.printFromHelpWindow();
        else
            s.windows.printHelp();
        // Printing closes the Help window whichever way it was started.
        verifyHelpClosed(s);
        QCOMPARE(s.platform.printerDialog.shown, 1);
        QCOMPARE(s.platform.printerDialog.orientationShown, QPageLayout::Portrait);

        const QList<PdfReader::Page> pages = PdfReader::pages(s.pdf());
        // One page per expected body.
        QCOMPARE(pages.size(), bodies.size());
        QStringList printed;
        for (const PdfReader::Page &page : pages)
            printed.append(bodyOf(page));
        QCOMPARE(printed, bodies);
        verifyFooters(pages);
        verifyInsideBlocks(pages);
    }

    void helpTextPrintsWithItsEmphasisWhenTheWindowWasClosed()
    {
        Setup s;
        // The Help window has never been opened, so the text comes from HelpText alone.
        QVERIFY(!s.windows.existingHelp());
        s.front = new QWidget;   // the Game Window, say
        // With a plain widget in front, the menu bar 1 item goes to the application handler.
        s.menuBar1.item(QStringLiteral("FilePrintHelp"))->trigger();
        delete s.front;
        QCOMPARE(s.applicationPrints, 1);
        verifyHelpClosed(s);

        const QList<PdfReader::Page> pages = PdfReader::pages(s.pdf());
        QVERIFY(!pages.isEmpty());
        QString body;
        for (const PdfReader::Page &page : pages)
            body += bodyOf(page);
        // Every block continues the previous one: nothing lost, nothing repeated.
        QCOMPARE(body, withoutSpaces(HelpText::text()));
        verifyFooters(pages);
        verifyInsideBlocks(pages);

        const QStringList fonts = PdfReader::fonts(s.pdf());
        // Exactly one bold font in the file shows that the text's emphasis survived printing.
        QVERIFY2(fonts.filter(QStringLiteral("Bold")).size() == 1, qPrintable(fonts.join(QLatin1Char(' '))));
        // The opening sentence is the first thing on the first page, in blue.
        const QImage first = PdfReader::render(s.pdf(), 1, 72);
        QVERIFY(!first.isNull());
        int blue = 0;
        for (int y = int(Margin + 36); y < int(Margin + 60); ++y) {
            for (int x = 0; x < first.width(); ++x) {
                const QColor c = first.pixelColor(x, y);
                blue += c.blue() > 180 && c.red() < 100 && c.green() < 100;
            }
        }
        QVERIFY(blue > 20);
    }

    void cancellingPrintsNothingAndClosesHelp_data()
    {
        QTest::addColumn<bool>("helpOpen");
        QTest::addColumn<bool>("fromHelpWindow");
        QTest::newRow("Print Help..., Help closed") << false << false;
        QTest::newRow("Print Help..., Help open") << true << false;
        QTest::newRow("Print Help in the Help window") << true << true;
    }

    void cancellingPrintsNothingAndClosesHelp()
    {
        QFETCH(bool, helpOpen);
        QFETCH(bool, fromHelpWindow);
        Setup s;
        // The dialog double reports a cancel.
        s.platform.printerDialog.accept = false;
        if (helpOpen)
            s.windows.showHelp();
        if (fromHelpWindow)
            s.printFromHelpWindow();
        else
            s.windows.printHelp();
        QCOMPARE(s.platform.printerDialog.shown, 1);
        // A cancel writes no PDF and shows no message, yet Help still closes.
        QVERIFY(!QFile::exists(s.pdf()));
        verifyHelpClosed(s);
        QVERIFY(s.platform.messages.all().isEmpty());
    }

    void aJobThatCannotStartIsReported()
    {
        Setup s;
        // A path inside a folder that does not exist keeps the print job from starting.
        s.platform.printerDialog.pdfPath = s.platform.root() + QStringLiteral("/no such folder/help.pdf");
        s.windows.printHelp();
        QCOMPARE(s.platform.messages.shown, QStringList{"The help text could not be printed."});
        verifyHelpClosed(s);
    }

    void printItemGoesToTheWindowInFront_data()
    {
        // Each row gives the window in front, the menu bar used, whether Ctrl+P is used instead of
        // the item, and how often the application handler should run: 0 for the Help window, 1 for
        // every other case.
        QTest::addColumn<QString>("front");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("applicationPrints");
        QTest::newRow("Help window, its own item") << "help"
                                                   << "2" << false << 0;
        QTest::newRow("Help window, Ctrl+P") << "help"
                                             << "2" << true << 0;
        QTest::newRow("Game Window") << "game"
                                     << "1" << false << 1;
        QTest::newRow("Game Window, Ctrl+P, Help open behind") << "game"
                                                               << "1" << true << 1;
        QTest::newRow("About box") << "about"
                                   << "1" << false << 1;
        QTest::newRow("no window") << "none"
                                   << "1" << false << 1;
    }

    void printItemGoesToTheWindowInFront()
    {
        QFETCH(QString, front);
        QFETCH(QString, bar);
        QFETCH(bool, byKey);
        QFETCH(int, applicationPrints);
        Setup s;
        s.platform.printerDialog.accept = false;
        QMainWindow game;
        auto *content = new QWidget;
        content->setFixedSize(800, 600);
        // Gives the plain main window menu bar 1 with an 800 by 600 content, standing in for the
        // game window.
        s.menuBar1.attachTo(&game, content);
        // Help is open in every row, so in the game rows it sits behind the window in front.
        s.windows.showHelp();
        QWidget *window = nullptr;
        if (front == QLatin1String("help"))
            window = s.windows.existingHelp();
        else if (front == QLatin1String("game"))
            window = &game;
        else if (front == QLatin1String("about"))
            window = &s.windows.aboutBox();
        // Remains null in the no-window row.
        s.front = window;

        if (byKey) {
            // The shortcut reaches only an active window, so it is shown and activated first.
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            QTest::keySequence(window, QKeySequence(QStringLiteral("Ctrl+P")));
        } else {
            // Bar 2 belongs to the Help window, bar 1 to everything else.
            MenuBar &menuBar = bar == QLatin1String("2") ? *s.windows.menuBar2() : s.menuBar1;
            menuBar.item(QStringLiteral("FilePrintHelp"))->trigger();
        }
        QCOMPARE(s.applicationPrints, applicationPrints);
        // Either way the one procedure ran: one dialog, and the Help window closed.
        QCOMPARE(s.platform.printerDialog.shown, 1);
        verifyHelpClosed(s);
    }
};

MARVELO_TEST_MAIN(TestHelpPrinting)
#include "tst_helpprinting.moc"
