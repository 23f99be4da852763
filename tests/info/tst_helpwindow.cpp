/*
 * Tests the Help window's text, formatting, layout, edit commands and reuse. Three helpers
 * describe the emphasis in three ways: expectedEmphasis reads it from the plain text,
 * emphasisNumbers takes it from HelpText::Emphasis, and emphasisShown reads it from the formats in
 * the document. The tests compare these descriptions with one another. The other tests drive the
 * window through InfoFixture's windows and menu bar. They check what reaches the clipboard and the
 * platform's message list, and that the text never changes.
 */
#include "InfoFixture.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "info/Help.h"
#include "info/HelpText.h"
#include "info/InfoWindows.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QClipboard>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

namespace {
using Span = QPair<int, int>;

// The headings expectedEmphasis must find after the opening line, in order of appearance.
const QStringList Headings{
    "Game Window:", "Game Maintenance Window:", "Marvelo Cards:", "Help Information:", "Icon Credit:"};

// The opening line and every heading line of the text, found by reading it.
QList<Span> expectedEmphasis(const QString &text)
{
    QList<Span> spans;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int position = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // A heading is a line ending in ':' that follows an empty line; the first line is taken
        // whatever it holds.
        const bool opensSection = i > 0 && lines[i - 1].isEmpty() && lines[i].endsWith(QLatin1Char(':'));
        if (i == 0 || opensSection)
            spans.append({position, int(lines[i].size())});
        // The +1 counts the '\n' that split removed. For "Ab\n\nX:", the lines are "Ab", "" and
        // "X:"; positions run 0, 3, 4, so the spans are {0,2} and {4,2}.
        position += lines[i].size() + 1;
    }
    return spans;
}

// Turns the stored ranges into the same pairs expectedEmphasis gives, so the two lists compare
// directly.
QList<Span> emphasisNumbers()
{
    QList<Span> spans;
    for (const HelpText::Range &range : HelpText::Emphasis)
        spans.append({range.start, range.length});
    return spans;
}

// Runs of characters drawn bold and blue in the document.
QList<Span> emphasisShown(const QTextDocument &document)
{
    QList<Span> spans;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const bool bold = format.fontWeight() == QFont::Bold;
            const bool blue =
                format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == QColor(0, 0, 255);
            // Bold and blue must come together. On a mismatch, the single pair returned starts
            // with -1, which no real span has, so the comparison fails and shows the position.
            if (bold != blue)
                return {{-1, fragment.position()}};   // half an emphasis is a fault of its own
            if (!bold)
                continue;
            // One bold run can be split into several fragments, so a fragment that starts where
            // the last span ends lengthens that span rather than opening a new one.
            if (!spans.isEmpty() && spans.last().first + spans.last().second == fragment.position())
                spans.last().second += fragment.length();
            else
                spans.append({fragment.position(), fragment.length()});
        }
    }
    return spans;
}
}

class TestHelpWindow : public QObject
{
    Q_OBJECT

private:
    using Setup = InfoFixture;

    static void showActive(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        // An active window is needed for focus checks and for key events to reach the text area.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    static void closeAndDelete(QWidget *w)
    {
        w->close();
        // Runs any deleteLater queued by the close at once, so the window is already gone when the
        // caller looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private Q_SLOTS:
    void emphasisNumbersMatchTheText()
    {
        const QString text = HelpText::text();
        const QList<Span> expected = expectedEmphasis(text);
        QStringList headings;
        // mid(1) skips the opening line, leaving only the heading spans.
        for (const Span &span : expected.mid(1))
            headings.append(text.mid(span.first, span.second));
        QCOMPARE(headings, Headings);
        QVERIFY(text.startsWith(QStringLiteral("Marvelo was made for players")));
        // The stored numbers must be exactly the spans found by reading the text; any edit to the
        // text that moves a heading fails here.
        QCOMPARE(emphasisNumbers(), expected);
    }

    void openWindowShowsEmphasisAndNothingSelected()
    {
        Setup s;
        Help &help = s.windows.help();
        QCOMPARE(help.TextArea1->toPlainText(), HelpText::text());
        QCOMPARE(emphasisShown(*help.TextArea1->document()), expectedEmphasis(HelpText::text()));
        QCOMPARE(help.selectionStart(), 0);
        QCOMPARE(help.selectionLength(), 0);
        showActive(help);
        // A maximum above zero proves the text is taller than the view, so a scroll value of 0
        // really means the top.
        QCOMPARE(help.TextArea1->verticalScrollBar()->value(), 0);
        QVERIFY(help.TextArea1->verticalScrollBar()->maximum() > 0);
        QCOMPARE(QApplication::focusWidget(), help.TextArea1);
    }

    void layoutAndMenuBar()
    {
        Setup s;
        Help &help = s.windows.help();
        showActive(help);
        QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
        QCOMPARE(help.centralWidget()->size(), QSize(350, 348));
        QCOMPARE(help.TextArea1->geometry(), QRect(20, 19, 310, 309));
        QCOMPARE(help.PushButton1->geometry(), QRect(384, 327, 13, 13));
        QVERIFY(help.PushButton1->text().isEmpty());
        // PushButton1 lies outside the 350 by 348 central area, so it is never seen, yet tests can
        // still click it.
        QVERIFY(!help.centralWidget()->rect().intersects(help.PushButton1->geometry()));
        QVERIFY(help.TextArea1->isReadOnly());
        QCOMPARE(help.TextArea1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QStringList titles;
        for (const QAction *title : help.menuBar()->actions())
            titles.append(title->text());
        QCOMPARE(titles, (QStringList{"&File", "&Edit"}));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(help.minimumSize(), help.maximumSize());
    }

    // Rows whose command starts with "Edit" name a menu item; the others are keys or key sequences
    // for the text area.
    void editingLeavesTheTextUnchanged_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("typing") << "type";
        QTest::newRow("Return") << "Return";
        QTest::newRow("Backspace") << "Backspace";
        QTest::newRow("Delete key") << "DeleteKey";
        QTest::newRow("Cut item") << "EditCut";
        QTest::newRow("Paste item") << "EditPaste";
        QTest::newRow("Delete item") << "EditClear";
        QTest::newRow("Undo item") << "EditUndo";
        QTest::newRow("Ctrl+X") << "Ctrl+X";
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Ctrl+Z") << "Ctrl+Z";
    }

    void editingLeavesTheTextUnchanged()
    {
        QFETCH(QString, command);
        Setup s;
        Help &help = s.windows.help();
        showActive(help);
        // Puts text on the clipboard so that a paste would have something to insert.
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        const QString html = help.TextArea1->toHtml();
        // Everything is selected first, so any edit that got through would replace the whole text.
        s.windows.menuBar2()->item(QStringLiteral("EditSelectAll"))->trigger();
        QCOMPARE(help.selectionLength(), HelpText::text().size());

        QTextEdit *text = help.TextArea1;
        if (command == QLatin1String("type"))
            QTest::keyClicks(text, QStringLiteral("xyz"));
        else if (command == QLatin1String("Return"))
            QTest::keyClick(text, Qt::Key_Return);
        else if (command == QLatin1String("Backspace"))
            QTest::keyClick(text, Qt::Key_Backspace);
        else if (command == QLatin1String("DeleteKey"))
            QTest::keyClick(text, Qt::Key_Delete);
        else if (command.startsWith(QLatin1String("Edit")))
            s.windows.menuBar2()->item(command)->trigger();
        else
            QTest::keySequence(text, QKeySequence(command));

        QCOMPARE(text->toPlainText(), HelpText::text());
        // The HTML is compared as well, so a change to the formatting alone is also caught.
        QCOMPARE(text->toHtml(), html);
    }

    void copyPutsTheSelectionOnTheClipboard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Copy item") << "EditCopy";
        QTest::newRow("Ctrl+C") << "Ctrl+C";
    }

    void copyPutsTheSelectionOnTheClipboard()
    {
        QFETCH(QString, how);
        Setup s;
        Help &help = s.windows.help();
        showActive(help);
        // Cleared first, so text left over from an earlier test cannot pass the check.
        QApplication::clipboard()->clear();
        const int start = HelpText::text().indexOf(QStringLiteral("Marvelo Cards:"));
        QTextCursor cursor = help.TextArea1->textCursor();
        cursor.setPosition(start);
        // 14 is the length of "Marvelo Cards:", so exactly the heading is selected.
        cursor.setPosition(start + 14, QTextCursor::KeepAnchor);
        help.TextArea1->setTextCursor(cursor);
        if (how.startsWith(QLatin1String("Edit")))
            s.windows.menuBar2()->item(how)->trigger();
        else
            QTest::keySequence(help.TextArea1, QKeySequence(how));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Marvelo Cards:"));
    }

    void pushButton1ReportsTheSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        // Searching for "\nGame Window:" and adding 1 finds the heading at the start of its line;
        // 12 is the length of "Game Window:".
        const int heading = HelpText::text().indexOf(QStringLiteral("\nGame Window:")) + 1;
        const int size = HelpText::text().size();
        QTest::newRow("nothing selected") << 0 << 0 << "Start: 0 Length: 0";
        QTest::newRow("Game Window heading") << heading << 12 << QStringLiteral("Start: %1 Length: 12").arg(heading);
        QTest::newRow("everything") << 0 << size << QStringLiteral("Start: 0 Length: %1").arg(size);
        // The anchor is at heading+12 and the cursor is 12 back. The expected message still gives
        // the lower end and a positive length.
        QTest::newRow("selected backwards")
            << heading + 12 << -12 << QStringLiteral("Start: %1 Length: 12").arg(heading);
    }

    void pushButton1ReportsTheSelection()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, message);
        Setup s;
        Help &help = s.windows.help();
        QTextCursor cursor = help.TextArea1->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        help.TextArea1->setTextCursor(cursor);
        // The window is never shown, and the button is clicked directly.
        help.PushButton1->click();
        QCOMPARE(s.platform.messages.shown, QStringList{message});
    }

    void showKeepsOneWindowAndItsScrollPosition()
    {
        Setup s;
        s.windows.showHelp();
        Help *first = s.windows.existingHelp();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QScrollBar *bar = first->TextArea1->verticalScrollBar();
        // Scrolls halfway so that keeping the position can be told apart from a reset to 0.
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        MenuBar *bar2 = s.windows.menuBar2();

        s.windows.showHelp();
        // A second showHelp returns the same window, keeping its scroll position.
        QCOMPARE(s.windows.existingHelp(), first);
        QCOMPARE(bar->value(), scrolled);

        // Closed, the window is gone; the next one starts at the top and shares the same bar.
        closeAndDelete(first);
        QVERIFY(!s.windows.existingHelp());
        s.windows.showHelp();
        Help *second = s.windows.existingHelp();
        QVERIFY(second);
        // A window made after a close starts at the top and has its emphasis drawn again, while
        // menuBar2 stays the same object.
        QCOMPARE(second->TextArea1->verticalScrollBar()->value(), 0);
        QCOMPARE(emphasisShown(*second->TextArea1->document()), expectedEmphasis(HelpText::text()));
        QCOMPARE(s.windows.menuBar2(), bar2);
    }
};

MARVELO_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
