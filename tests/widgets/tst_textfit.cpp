/*
 * Checks TextFit::fit and the Controls helpers built on it. For each text, font and box, the
 * fitted result must fit the box line by line, shrink the font in steps no further than needed,
 * never go below TextFit::MinimumPoints, and cut with an ellipsis only once at that minimum.
 * Controls made by Controls keep their whole text in their own text, their accessible name and,
 * when less is shown, their tooltip; the fit is made when the control paints. Very long texts must
 * show exactly what a 4000-unit prefix of them would.
 */
#include "TestMain.h"
#include "widgets/Controls.h"
#include "widgets/TextFit.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolTip>

namespace {
// The one character U+2026, the horizontal ellipsis, that every cut line is checked to end with.
const QString Ellipsis(QChar(0x2026));

// Keeps the application font's family and style but sizes it in points, so pointSizeF() is
// positive; fitsItsBoxStepByStep uses that to decide whether sizes step in points or pixels.
QFont systemFont(qreal points)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    return font;
}

// Sized in pixels, so pointSizeF() reports no point size, and bold, so the test can check that
// fitting keeps the weight.
QFont pixelFont(int pixels)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Appends whole units until the text is at least the length, then cuts to exactly that many code
// units: "Lion " to 12 gives "Lion Lion Li".
QString repeated(const QString &unit, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += unit;
    text.truncate(length);
    return text;
}

// Yields an empty string when the widget has no accessible interface, so the comparison then fails
// rather than crashing.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}
}

class TestTextFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // reduced expects a smaller font than given, elided a text cut with the ellipsis; both false
    // means the text fits as it is.
    void fitsItsBoxStepByStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("elided");
        // Boxes of the layouts less the clearance the controls keep: a board name label (95 by 16),
        // a 130 by 20 button, a 188 by 28 heading and the About box's credits.
        QTest::newRow("short caption, toolkit font") << "Call" << systemFont(9) << QSizeF(126, 16) << false << false;
        QTest::newRow("board name, toolkit font")
            << "Roller Skating" << systemFont(9) << QSizeF(93, 14) << false << false;
        QTest::newRow("board name, 11 pt desktop")
            << "Roller Skating" << systemFont(11) << QSizeF(93, 14) << true << false;
        QTest::newRow("widest name, 14 pt desktop")
            << "WWWWWWWWWWWWW" << systemFont(14) << QSizeF(93, 14) << true << true;
        QTest::newRow("heading in pixels fits")
            << "Game Set Name" << pixelFont(20) << QSizeF(186, 26) << false << false;
        QTest::newRow("heading in pixels, too wide")
            << "Hippopotamus Heading" << pixelFont(20) << QSizeF(186, 26) << true << false;
        QTest::newRow("credits, 14 pt desktop") << "Developed by\nMarvelo Team\n\nSr. Beta Tester\nMarvelo Testers"
                                                << systemFont(14) << QSizeF(102, 85) << true << false;
        QTest::newRow("more lines than room")
            << "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight" << systemFont(10) << QSizeF(102, 40) << true << true;
        QTest::newRow("nothing to fit") << "" << systemFont(14) << QSizeF(10, 10) << false << false;
    }

    void fitsItsBoxStepByStep()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(QSizeF, box);
        QFETCH(bool, reduced);
        QFETCH(bool, elided);
        QWidget device;
        const TextFit::Result fitted = TextFit::fit(text, font, box, &device);
        QCOMPARE(fitted.reduced, reduced);
        QCOMPARE(fitted.elided, elided);
        QCOMPARE(fitted.shortened(), reduced || elided);

        // Whatever is shown fits, in the font it is shown in.
        const QStringList lines = fitted.text.split(QLatin1Char('\n'));
        const QFontMetricsF metrics(fitted.font, &device);
        // The lines take the height of one line plus a line spacing for each further line; an
        // empty text is exempt from the check.
        QVERIFY(metrics.height() + (lines.size() - 1) * metrics.lineSpacing() <= box.height() || text.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(TextFit::width(line, fitted.font, &device) <= box.width(), qPrintable(line));

        // Never below the legible minimum, and cut short only at that size.
        const bool inPoints = font.pointSizeF() > 0;
        // For a pixel-sized font the minimum point size is turned into pixels at the device's
        // logical dpi and rounded up: at 96 dpi it is the point value times 4/3, rounded up.
        const qreal minimum =
            inPoints ? TextFit::MinimumPoints : std::ceil(TextFit::MinimumPoints * device.logicalDpiY() / 72.0);
        const qreal shown = inPoints ? fitted.font.pointSizeF() : fitted.font.pixelSize();
        QVERIFY(shown >= minimum);
        // Cutting happens only at the minimum size, and the kept text must still begin with the
        // text's first character.
        if (elided) {
            QCOMPARE(shown, minimum);
            QVERIFY(fitted.text.endsWith(Ellipsis));
            QVERIFY(fitted.text.startsWith(text.left(1)));
        } else {
            QCOMPARE(fitted.text, text);
        }
        // Reduced no further than needed: one step larger does not fit.
        if (reduced && !elided) {
            QFont larger = fitted.font;
            if (inPoints)
                larger.setPointSizeF(shown + 0.5);
            else
                larger.setPixelSize(int(shown) + 1);
            QVERIFY(!TextFit::fit(text, larger, box, &device).text.isEmpty());
            QVERIFY(TextFit::fit(text, larger, box, &device).reduced);
        }
        // Only the size may change: the family and weight are those of the font passed in.
        QCOMPARE(fitted.font.bold(), font.bold());
        QCOMPARE(fitted.font.family(), font.family());
    }

    // The control's text never changes: what is spoken and saved stays whole, the accessible name
    // carries all of it, and so does the tooltip whenever less is shown.
    void controlsKeepTheirWholeText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("tooltip");
        QTest::newRow("label that fits") << "label"
                                         << "Lion" << 9.0 << false;
        QTest::newRow("label too long") << "label"
                                        << "Hippopotamus Family Outing" << 14.0 << true;
        QTest::newRow("button that fits") << "button"
                                          << "Call" << 9.0 << false;
        QTest::newRow("button too long") << "button"
                                         << "Add to Game Set and more" << 14.0 << true;
    }

    void controlsKeepTheirWholeText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(qreal, points);
        QFETCH(bool, tooltip);
        // The button takes the window's font by inheritance; the label is given it explicitly.
        QWidget window;
        window.setFont(systemFont(points));
        QWidget *control = nullptr;
        if (kind == QLatin1String("label"))
            control = Controls::label(&window, text, QRect(20, 20, 95, 16), window.font(), Qt::AlignLeft);
        else
            control = Controls::button(&window, text, QRect(20, 20, 130, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // grab() paints the control, and only painting makes the fit that sets or clears the
        // tooltip.
        control->grab();   // the fit is made where the text is drawn
        QCOMPARE(control->toolTip(), tooltip ? text : QString());
        QCOMPARE(accessibleName(control), text);
        if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<QPushButton *>(control)->text(), text);

        // A text that fits later drops the tooltip again.
        control->setFont(Controls::bold(systemFont(9)));
        // With a smaller bold font "Ox" fits, so the next paint must clear the tooltip the long
        // text left.
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(QStringLiteral("Ox"));
        else
            qobject_cast<QPushButton *>(control)->setText(QStringLiteral("Ox"));
        control->grab();
        QVERIFY(control->toolTip().isEmpty());
    }

    // showBeginning is applied before the field is made read-only and disabled; each setText must
    // still leave the cursor at 0, showing the start, with the whole title as tooltip only while
    // it is too wide.
    void displayFieldShowsTheBeginning()
    {
        QWidget window;
        QLineEdit *field = Controls::largeField(&window, QRect(0, 0, 188, 28), QStringLiteral("Game Set"));
        Controls::showBeginning(field);
        field->setReadOnly(true);
        field->setEnabled(false);
        const QString title = QStringLiteral("Hippopotamus Family Reunion");
        field->setText(title);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(field->text(), title);
        QCOMPARE(field->toolTip(), title);
        field->setText(QStringLiteral("Zoo"));
        QCOMPARE(field->cursorPosition(), 0);
        QVERIFY(field->toolTip().isEmpty());
    }

    // However long a text, what shows is what its beginning gives: the longest beginning that
    // fits with "…", cut between characters, never inside one; the same as for a part of the text
    // long enough to fill the box.
    void longTextShowsAsItsBeginning_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QSizeF>("box");
        QTest::newRow("40,000 letters in a board label")
            << repeated(QStringLiteral("Hippopotamus "), 40000) << systemFont(9) << QSizeF(93, 14);
        QTest::newRow("5,000 letters in a heading")
            << repeated(QStringLiteral("W"), 5000) << pixelFont(20) << QSizeF(186, 26);
        QTest::newRow("40,000 letters in a box as wide as a screen")
            << repeated(QStringLiteral("Lion "), 40000) << systemFont(14) << QSizeF(1500, 30);
        // Each four-byte UTF-8 sequence gives a surrogate pair, so the 40000 code units hold 20000
        // characters and the cut in repeated falls between pairs.
        QTest::newRow("20,000 characters of two code units each")
            << repeated(QString::fromUtf8("\xF0\x9F\xA6\x81"), 40000) << systemFont(9) << QSizeF(93, 14);
        QTest::newRow("40,000 NUL characters") << QString(40000, QChar(0)) << systemFont(9) << QSizeF(93, 14);
        // Each credit line is 29 code units, so 90000 units make about 3103 lines, far more than
        // 85 pixels of height can hold.
        QTest::newRow("3,000 long lines in the About box's credits")
            << repeated(QStringLiteral("Developed by Marvelo Testers\n"), 90000) << systemFont(14) << QSizeF(102, 85);
    }

    void longTextShowsAsItsBeginning()
    {
        QFETCH(QString, text);
        QFETCH(QFont, font);
        QFETCH(QSizeF, box);
        QWidget device;
        const TextFit::Result fitted = TextFit::fit(text, font, box, &device);
        const QStringList lines = fitted.text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            QVERIFY2(TextFit::width(line, fitted.font, &device) <= box.width(), qPrintable(line.left(40)));
            // A high surrogate must be followed by its low one: a cut never leaves half a
            // character.
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line.at(i).isHighSurrogate())
                    QVERIFY(i + 1 < line.size() && line.at(i + 1).isLowSurrogate());
            }
        }
        // A text that was not cut must come back unchanged.
        if (!fitted.elided) {
            QCOMPARE(fitted.text, text);
            return;
        }
        // The first line: the longest beginning that fits; one character more does not.
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
        // The first shown line without its trailing ellipsis, which must be a beginning of the
        // text's first line.
        const QString shown = lines.constFirst().chopped(1);
        QVERIFY(lines.constFirst().endsWith(Ellipsis));
        QVERIFY(firstLine.startsWith(shown));
        // For a single shown line, next reaches one character past what is shown, stepping over a
        // surrogate pair's second unit and over spaces, which trimmed() would drop; that longer
        // beginning plus the ellipsis must overflow the box.
        if (lines.size() == 1) {
            qsizetype next = shown.size() + 1;
            while (next < firstLine.size()
                   && (firstLine.at(next - 1).isHighSurrogate() || firstLine.at(next - 1).isSpace()))
                ++next;
            QVERIFY(TextFit::width(firstLine.left(next).trimmed() + Ellipsis, fitted.font, &device) > box.width());
            // Eliding the first line alone at the fitted font must give the same line, so fit and
            // elided agree.
            QCOMPARE(TextFit::elided(firstLine, fitted.font, box.width(), &device), lines.constFirst());
        }
        // Nothing beyond what the box can hold changes what shows.
        const QString part = text.left(4000);
        QVERIFY(TextFit::fit(part, font, box, &device).elided);
        QCOMPARE(TextFit::fit(part, font, box, &device).text, fitted.text);
        QCOMPARE(TextFit::fit(part, font, box, &device).font, fitted.font);
    }

    void listShowsAWholeTitleOnlyWhereItIsCut()
    {
        QWidget window;
        QListWidget *list = Controls::setList(&window, QRect(0, 0, 214, 162));
        const QString longTitle = QStringLiteral("Wonderful Wild Wandering Wombats of the World");
        list->addItems({QStringLiteral("Zoo"), longTitle});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // With the horizontal bar off, a long title is cut at the list's width rather than
        // scrolled, which is what makes its tooltip needed.
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // Sends a synthetic tooltip help event at the row's centre to the viewport and reads back
        // the tooltip shown, or an empty string when none appears.
        const auto tipAt = [list](int row) {
            const QPoint at = list->visualItemRect(list->item(row)).center();
            QHelpEvent event(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &event);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QVERIFY(tipAt(0).isEmpty());
        QCOMPARE(tipAt(1), longTitle);
    }
};

MARVELO_TEST_MAIN(TestTextFit)

#include "tst_textfit.moc"
