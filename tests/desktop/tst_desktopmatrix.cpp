// The real program's windows on a real X server (Xvfb, the xcb platform) at the scale factor and
// application font of one desktop set-up, judged from the pixels on the screen. matrix.sh starts
// the server; ctest runs this once per set-up (tests/desktop/CMakeLists.txt) with
//   QT_SCALE_FACTOR              the desktop's scale (1, 1.25, 1.5, 1.75, 2)
//   MARVELO_MATRIX_FONT_POINTS   the application font's size, as a desktop theme sets it (empty:
//                                Qt's own default)
//   MARVELO_SCREENSHOTS          a folder to keep the screenshots in, for a person to look at
// On a screen too small for a window (a 1366 by 768 laptop at 1.5 times), the window must fit the
// screen and scroll: each check then looks at the controls in sight at either end of the content.
#include "Fixtures.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "data/BuiltInNames.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "game/AudienceView.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "info/AboutBox.h"
#include "info/InfoWindows.h"
#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/RecordName.h"
#include "maintenance/TileRecordings.h"
#include "model/GameModel.h"
#include "update/selfTest.h"
#include "widgets/Board.h"
#include "widgets/BorderFrame.h"
#include "widgets/PictureCanvas.h"
#include "widgets/ScreenFit.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace {
// Names as wide as a names file can make them: every board label, "Last Called" and the
// chooser get more text than fits at a large font.
const QStringList WideNames = {
    QStringLiteral("WWWWWWWWWWWWW"),  QStringLiteral("Roller Skating"), QStringLiteral("Skateboarding"),
    QStringLiteral("Weightlifting"),  QStringLiteral("MMMMMMMMMMMMM"),  QStringLiteral("Hippopotamus"),
    QStringLiteral("Mountaineering"), QStringLiteral("Windsurfing"),    QStringLiteral("Wheelbarrows"),
};
const QString LongSet = QStringLiteral("Hippopotamus Family");
const QString LongerSet = QStringLiteral("Wonderful Wild Wandering Wombats of the World");

int luma(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// The average colour of an area.
QRgb mean(const QImage &image, const QRect &area)
{
    qint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
            ++count;
        }
    }
    return count == 0 ? 0 : qRgb(int(red / count), int(green / count), int(blue / count));
}

bool differs(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
           || std::abs(qBlue(a) - qBlue(b)) > tolerance;
}

QString describe(const QWidget *control)
{
    QString name = control->objectName();
    if (name.isEmpty())
        name = control->accessibleName();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        name += QStringLiteral(" \"") + label->text() + QLatin1Char('"');
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    else if (const auto *field = qobject_cast<const QLineEdit *>(control))
        name += QStringLiteral(" \"") + field->text() + QLatin1Char('"');
    return QString::fromLatin1(control->metaObject()->className()) + QLatin1Char(' ') + name;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether the control lies wholly within what its window shows of the content.
bool inSight(const QWidget *control)
{
    QWidget *window = control->window();
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    const ScreenFit *fit = ScreenFit::of(window);
    if (!fit || !fit->scrolls())
        return window->rect().contains(place);
    const QWidget *view = fit->area()->viewport();
    return QRect(view->mapTo(window, QPoint(0, 0)), view->size()).contains(place);
}

template<typename Control> QList<Control *> inSight(const QList<Control *> &controls)
{
    QList<Control *> seen;
    for (Control *control : controls) {
        if (inSight(control))
            seen.append(control);
    }
    return seen;
}
}

class DesktopMatrix : public QObject
{
    Q_OBJECT

    TestPlatform m_platform;
    std::unique_ptr<App> m_app;
    qreal m_scale = 1;
    QString m_setUp;
    // A screen too small for the 800 by 600 windows (a 1366 by 768 laptop at 1.5 times).
    bool m_smallScreen = false;

    // The window fits the available area of its screen; on a screen too small for it (and only
    // there) it scrolls.
    void checkFitsTheScreen(QWidget *window, bool fitsWhole)
    {
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(
                     QStringLiteral("%1: %2 at %3 on a screen of %4")
                         .arg(m_setUp, window->windowTitle(), describe(window->frameGeometry()), describe(available))));
        QCOMPARE(ScreenFit::of(window)->scrolls(), !fitsWhole);
    }

    // Runs the check with the window's content in each position that together shows all of it:
    // as it is, where it fits; scrolled to its start and to its end, where it scrolls. The check
    // is told where, for the names of its screenshots.
    void inEveryScrollPosition(QWidget *window, const std::function<void(const QString &)> &check)
    {
        const ScreenFit *fit = ScreenFit::of(window);
        if (!fit || !fit->scrolls()) {
            check(QString());
            return;
        }
        QScrollBar *across = fit->area()->horizontalScrollBar();
        QScrollBar *down = fit->area()->verticalScrollBar();
        for (const bool end : {false, true}) {
            across->setValue(end ? across->maximum() : across->minimum());
            down->setValue(end ? down->maximum() : down->minimum());
            check(QLatin1String(end ? "-scrolled-to-end" : "-scrolled-to-start"));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The window's own pixels, as the X server has them.
    QImage grab(QWidget *window)
    {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const QPixmap pixels = window->screen()->grabWindow(window->winId());
        return pixels.toImage().convertToFormat(QImage::Format_RGB32);
    }

    void keep(const QImage &image, const QString &what)
    {
        const QString folder = qEnvironmentVariable("MARVELO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + m_setUp + QLatin1Char('-') + what + QStringLiteral(".png"));
    }

    // Where a control lies in its window's pixels: its logical place times the scale.
    QRectF onScreen(const QWidget *control) const
    {
        const QPoint origin = control->mapTo(control->window(), QPoint(0, 0));
        return QRectF(QPointF(origin) * m_scale, QSizeF(control->size()) * m_scale);
    }

    // Every frame has four unbroken dark edges, each inside the frame's own place on the screen:
    // where two frames touch, each keeps its own edge on its own side of the boundary.
    void checkFrames(const QImage &image, const QList<BorderFrame *> &frames)
    {
        for (const BorderFrame *frame : frames) {
            const QRectF place = onScreen(frame);
            // Is there a line of pixels, with its centre between the two positions given (across
            // the side), that is dark all along the side (its ends left aside, for the corners)?
            const auto edgeFound = [&](bool vertical, qreal nearest, qreal farthest, qreal from, qreal to) {
                const qreal low = std::min(nearest, farthest);
                const qreal high = std::max(nearest, farthest);
                const int first = int(std::ceil(from)) + 2;
                const int last = int(std::floor(to)) - 3;
                for (int line = int(std::floor(low - 0.5)); line <= int(std::ceil(high)); ++line) {
                    const qreal centre = line + 0.5;
                    // The side's boundary itself belongs to the pixel after it, as rounding half up gives.
                    if (centre < low || centre > high || (nearest < farthest ? centre == nearest : false))
                        continue;
                    int dark = 0;
                    for (int along = first; along <= last; ++along) {
                        const QPoint pixel = vertical ? QPoint(line, along) : QPoint(along, line);
                        if (image.rect().contains(pixel) && luma(image.pixel(pixel)) < 80)
                            ++dark;
                    }
                    if (dark == last - first + 1)
                        return true;
                }
                return false;
            };
            const qreal reach = m_scale + 0.5;
            const bool left = edgeFound(true, place.left(), place.left() + reach, place.top(), place.bottom());
            const bool right = edgeFound(true, place.right(), place.right() - reach, place.top(), place.bottom());
            const bool top = edgeFound(false, place.top(), place.top() + reach, place.left(), place.right());
            const bool bottom = edgeFound(false, place.bottom(), place.bottom() - reach, place.left(), place.right());
            QVERIFY2(left && right && top && bottom,
                     qPrintable(QStringLiteral("%1: frame at %2,%3 lost edges: left %4 right %5 top %6 bottom %7")
                                    .arg(m_setUp)
                                    .arg(frame->x())
                                    .arg(frame->y())
                                    .arg(QLatin1String(left ? "kept" : "LOST"))
                                    .arg(QLatin1String(right ? "kept" : "LOST"))
                                    .arg(QLatin1String(top ? "kept" : "LOST"))
                                    .arg(QLatin1String(bottom ? "kept" : "LOST"))));
        }
    }

    // The text of each control is what differs between the window with its texts and the
    // window without them. None of it may lie in the control's outermost half pixel, nor, for
    // a button or a field, on its frame.
    void checkTexts(QWidget *window, const QList<QWidget *> &controls, const QString &what)
    {
        const QImage withText = grab(window);
        keep(withText, what);
        std::vector<std::function<void()>> restore;
        for (QWidget *control : controls) {
            if (auto *label = qobject_cast<QLabel *>(control)) {
                restore.push_back([label, text = label->text()] { label->setText(text); });
                label->setText(QString());
            } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
                restore.push_back([button, text = button->text()] { button->setText(text); });
                button->setText(QString());
            } else if (auto *field = qobject_cast<QLineEdit *>(control)) {
                restore.push_back([field, text = field->text()] { field->setText(text); });
                field->setText(QString());
            } else if (auto *list = qobject_cast<QListWidget *>(control)) {
                QStringList rows;
                for (int row = 0; row < list->count(); ++row)
                    rows.append(list->item(row)->text());
                restore.push_back([list, rows] { list->addItems(rows); });
                list->clear();
            }
        }
        const QImage withoutText = grab(window);
        for (const auto &undo : restore)
            undo();
        QCoreApplication::processEvents();

        for (const QWidget *control : controls) {
            if (!control->isVisible())
                continue;
            const QRectF place = onScreen(control);
            // A label's text may come up to its last half pixel; a button's caption stays two
            // logical pixels clear of the button's frame; a field or a list clips its text inside
            // its frame.
            const int frame = control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, control);
            qreal band = 0.5;
            if (qobject_cast<const QAbstractButton *>(control))
                band = (frame + 2) * m_scale;
            else if (!qobject_cast<const QLabel *>(control))
                band = frame * m_scale;
            const QRectF inside = place.adjusted(band, band, -band, -band);
            int ink = 0;
            QRect touching;
            const QRect pixels = place.toAlignedRect() & withText.rect();
            for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    if (!differs(withText.pixel(x, y), withoutText.pixel(x, y), 40))
                        continue;
                    ++ink;
                    if (!inside.contains(QRectF(x, y, 1, 1)))
                        touching |= QRect(x, y, 1, 1);
                }
            }
            QVERIFY2(touching.isEmpty(),
                     qPrintable(QStringLiteral("%1: text of %2 touches its edge at %3,%4 %5x%6 (control %7,%8 %9x%10)")
                                    .arg(m_setUp, describe(control))
                                    .arg(touching.x())
                                    .arg(touching.y())
                                    .arg(touching.width())
                                    .arg(touching.height())
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(place.width())
                                    .arg(place.height())));
            if (!describe(control).endsWith(QStringLiteral("\"\"")))
                QVERIFY2(ink > 0, qPrintable(m_setUp + QStringLiteral(": no text seen in ") + describe(control)));
        }
    }

    // A picture scaled up pixel by pixel repeats every pixel: in one of the two ways of pairing
    // neighbours, the two of a pair are always equal. Drawn from a larger original at the
    // screen's pixels, neighbours differ as often in either pairing.
    void checkNotPixelDoubled(const QImage &image, const QWidget *canvas)
    {
        const QRect area = onScreen(canvas).toAlignedRect().adjusted(3, 3, -3, -3) & image.rect();
        std::array<qint64, 2> changes{0, 0};
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x < area.right(); ++x) {
                if (differs(image.pixel(x, y), image.pixel(x + 1, y), 2))
                    ++changes[size_t(x % 2)];
            }
        }
        const qint64 fewer = std::min(changes[0], changes[1]);
        const qint64 more = std::max(changes[0], changes[1]);
        QVERIFY2(more > 200, qPrintable(QStringLiteral("no detail in ") + canvas->accessibleName()));
        QVERIFY2(fewer * 3 > more, qPrintable(QStringLiteral("%1 looks pixel-doubled: %2 changes in one pairing, %3 in "
                                                             "the other")
                                                  .arg(canvas->accessibleName())
                                                  .arg(fewer)
                                                  .arg(more)));
    }

    // Frames, texts and (at twice the size) pictures of a window, in every scroll position; each
    // control is seen whole in one of them at least.
    void checkEverythingSeen(QWidget *window, const QList<BorderFrame *> &frames, const QList<QWidget *> &texts,
                             const QList<PictureCanvas *> &pictures, const QString &what)
    {
        QSet<const QWidget *> seen;
        inEveryScrollPosition(window, [&](const QString &where) {
            const QImage image = grab(window);
            checkFrames(image, inSight(frames));
            if (m_scale >= 2) {
                for (PictureCanvas *canvas : inSight(pictures))
                    checkNotPixelDoubled(image, canvas);
            }
            checkTexts(window, inSight(texts), what + where);
            for (const QWidget *control : inSight(texts))
                seen.insert(control);
            for (const QWidget *frame : inSight(frames))
                seen.insert(frame);
        });
        for (const QList<QWidget *> &controls : {texts, QList<QWidget *>(frames.cbegin(), frames.cend())}) {
            for (const QWidget *control : controls)
                QVERIFY2(seen.contains(control),
                         qPrintable(m_setUp + QStringLiteral(": never in sight: ") + describe(control)));
        }
    }

    static void writeSet(const GameSetFiles &files, const QString &name)
    {
        TileNames names;
        for (int i = 0; i < TileGrid::Count; ++i)
            names[i] = WideNames[i % WideNames.size()];
        Fixtures::writeSet(files, name, names);
        // Real pictures, with the detail a photograph has, in place of plain colours.
        const QString sets = files.folder();
        QFile::remove(sets + QLatin1Char('/') + name + QStringLiteral(".jpg"));
        QVERIFY(QFile::copy(QStringLiteral(MARVELO_TEST_RESOURCES) + QStringLiteral("/Default Adult.jpg"),
                            sets + QLatin1Char('/') + name + QStringLiteral(".jpg")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        m_scale = qApp->devicePixelRatio();
        const QString points = qEnvironmentVariable("MARVELO_MATRIX_FONT_POINTS");
        m_setUp =
            QStringLiteral("scale%1-font%2").arg(m_scale).arg(points.isEmpty() ? QStringLiteral("default") : points);
        m_smallScreen = QGuiApplication::primaryScreen()->availableGeometry().height() < 700;
        if (m_smallScreen)
            m_setUp += QStringLiteral("-screen%1x%2")
                           .arg(qRound(QGuiApplication::primaryScreen()->geometry().width() * m_scale))
                           .arg(qRound(QGuiApplication::primaryScreen()->geometry().height() * m_scale));
        qInfo("%s: application font %s", qPrintable(m_setUp), qPrintable(QApplication::font().toString()));

        m_app = std::make_unique<App>(m_platform.services());
        m_app->Open();
        writeSet(m_app->gameSets(), LongSet);
        writeSet(m_app->gameSets(), LongerSet);
        QFile preferences(m_platform.preferencesFile());
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        // A position that falls on whole pixels at every scale of the matrix.
        const QByteArray lines = QByteArray("#Window1Position 40,40\n#CurrentGameSet ") + LongSet.toUtf8()
                                 + QByteArray("\n#SoundIsOn False\n#PrintBatchSize 1\n");
        preferences.write(lines);
        preferences.close();
        m_app->Open();
        m_app->window1().show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_app->window1()));
    }

    void gameWindowInTheMiddleOfAGame()
    {
        Window1 &w = m_app->window1();
        for (int call = 0; call < 10; ++call) {
            w.NextCall_Action();
            w.Timer1->stop();
            w.Timer1_Action();
        }
        QCOMPARE(w.ThisGameSet->text(), LongSet);
        QCOMPARE(w.ThisGameSet->cursorPosition(), 0);
        QVERIFY(w.ThisGameSet->isReadOnly() && !w.ThisGameSet->isEnabled());
        QVERIFY(w.PictureName->isReadOnly() && !w.PictureName->isEnabled());

        checkFitsTheScreen(&w, !m_smallScreen);
        QList<BorderFrame *> frames(w.board().frames().cbegin(), w.board().frames().cend());
        frames.append(w.Rectangle2);

        QList<QWidget *> texts(w.board().labels().cbegin(), w.board().labels().cend());
        texts << w.Info << w.NextCall << w.GetGameSet << w.NewGame << w.StaticText1 << w.StaticText2 << w.PictureName
              << w.ThisGameSet;
        checkEverythingSeen(&w, frames, texts, {w.ThisPicture, w.board().canvas(0)}, QStringLiteral("game-window"));
    }

    // The audience view over the game in progress: the whole screen, the called tile large and
    // drawn at the screen's own pixels, the name within its place, the strip in calling order.
    void audienceView()
    {
        Window1 &w = m_app->window1();
        QCOMPARE(w.PlayNumber(), 9);
        const QRect before = w.geometry();
        w.toggleAudienceView();
        AudienceView *view = w.audienceView();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_COMPARE(view->geometry(), view->screen()->geometry());
        const QImage image = grab(view);
        keep(image, QStringLiteral("audience-view"));
        QCOMPARE(image.size(), (QSizeF(view->size()) * m_scale).toSize());

        const AudienceView::Layout layout = AudienceView::layoutFor(view->size());
        const QImage &tile = w.game().shown().picture;
        const QRect square((QPointF(layout.picture.topLeft()) * m_scale).toPoint(),
                           (QSizeF(layout.picture.size()) * m_scale).toSize());
        // The tile fills its square to the device pixel: its white corners start right at the edge.
        QVERIFY(!differs(image.pixel(square.topLeft()), tile.pixel(0, 0), 40));
        QVERIFY(differs(image.pixel(square.topLeft() - QPoint(1, 1)), tile.pixel(0, 0), 40));
        QVERIFY(!differs(image.pixel(square.bottomRight()), tile.pixel(199, 199), 40));
        // Each tile pixel covers many screen pixels; drawn smoothly, neighbours change little by
        // little instead of in steps of whole tile pixels.
        const int row = square.top() + square.height() / 2;
        int steps = 0;
        int changes = 0;
        for (int x = square.left(); x < square.right(); ++x) {
            const QRgb a = image.pixel(x, row);
            const QRgb b = image.pixel(x + 1, row);
            changes += differs(a, b, 0) ? 1 : 0;
            steps += differs(a, b, 40) ? 1 : 0;
        }
        QVERIFY2(changes > 4 * steps, qPrintable(QStringLiteral("%1 small changes, %2 steps").arg(changes).arg(steps)));

        // The name lies within its place: nothing light outside the picture, the name and the strip.
        const QRect name((QPointF(layout.name.topLeft()) * m_scale).toPoint(),
                         (QSizeF(layout.name.size()) * m_scale).toSize());
        bool nameDrawn = false;
        for (int y = square.bottom() + 2; y < int(layout.strip[0].top() * m_scale) - 1; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (luma(image.pixel(x, y)) > 128) {
                    QVERIFY2(name.contains(x, y), qPrintable(QStringLiteral("light pixel at %1,%2").arg(x).arg(y)));
                    nameDrawn = true;
                }
            }
        }
        QVERIFY(nameDrawn);
        const QRgb background = image.pixel(1, 1);
        for (int k = 0; k < TileGrid::Count; ++k) {
            // The middle half of each square, against the middle half of the tile it should show.
            const QRectF cell(QPointF(layout.strip[k].topLeft()) * m_scale, QSizeF(layout.strip[k].size()) * m_scale);
            const QRect middle =
                cell.adjusted(cell.width() / 4, cell.height() / 4, -cell.width() / 4, -cell.height() / 4)
                    .toAlignedRect();
            if (k < 10)
                QVERIFY(!differs(mean(image, middle), mean(w.game().cells()[k].picture, QRect(50, 50, 100, 100)), 30));
            else
                QCOMPARE(mean(image, middle), background);
        }

        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!w.audienceView());
        QCOMPARE(w.geometry(), before);
    }

    void chooser()
    {
        Window1 &w = m_app->window1();
        w.GetGameSet_Action();
        GameSet *chooser = w.chooser();
        QVERIFY(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QVERIFY(chooser->LB1->count() >= 4);
        // Over the Game Window, on its screen and within it.
        checkFitsTheScreen(chooser, true);
        const QRect available = w.screen()->availableGeometry();
        QCOMPARE(chooser->screen(), w.screen());
        QCOMPARE(chooser->frameGeometry(),
                 centredWithin(w.frameGeometry(), chooser->frameGeometry().size(), available));
        // Without the keyboard the list draws no focus mark around its current row.
        chooser->ChooseGameSet->setFocus();
        checkTexts(chooser, {chooser->LB1, chooser->ChooseGameSet}, QStringLiteral("chooser"));
        chooser->close();
    }

    void maintenanceWindowWithALoadedSet()
    {
        m_app->MaintainGameSetsOpenGameSetsWindow();
        GameSets *gs = m_app->maintenanceWindows()->existingGameSets();
        QVERIFY(gs);
        QVERIFY(QTest::qWaitForWindowExposed(gs));
        gs->editSet(LongSet);
        // A tile selected: its picture and name at hand, the buttons in their editing captions.
        gs->Canvas1_MouseUp(4);
        QCOMPARE(gs->SaveSet->text(), GameSets::UpdateCaption);

        // Exactly over the Game Window, on a small screen too.
        checkFitsTheScreen(gs, !m_smallScreen);
        QCOMPARE(gs->geometry(), m_app->window1().geometry());
        QList<BorderFrame *> frames(gs->board().frames().cbegin(), gs->board().frames().cend());
        frames.append(gs->Rectangle2);
        QList<QWidget *> texts(gs->board().labels().cbegin(), gs->board().labels().cend());
        texts << gs->Info << gs->LoadJPG << gs->GetGameSet << gs->SaveSet << gs->NewSet << gs->StaticText1
              << gs->StaticText3 << gs->PictureName << gs->GameSetName;
        checkEverythingSeen(gs, frames, texts, {gs->Canvas2, gs->board().canvas(5)},
                            QStringLiteral("game-maintenance"));
        gs->close();
    }

    // The Record Name window over the Game Maintenance window, for the widest name a tile can
    // have and the longest of its messages.
    void recordNameWindow()
    {
        m_app->MaintainGameSetsOpenGameSetsWindow();
        GameSets *gs = m_app->maintenanceWindows()->existingGameSets();
        QVERIFY(gs);
        QVERIFY(QTest::qWaitForWindowExposed(gs));
        gs->editSet(LongSet);
        const GameSetContents &set = gs->editedSet();
        RecordName *r = gs->recordings().openRecorder(LongSet, 4, set.tiles[4], set.names[4]);
        QVERIFY(QTest::qWaitForWindowExposed(r));
        r->Record_Action();
        m_platform.microphone.answerFailed(Microphone::Problem::CannotOpen);
        QCOMPARE(r->statusText(), RecordName::CannotOpenText);

        const QImage image = grab(r);
        checkFrames(image, {r->Rectangle1});
        if (m_scale >= 2)
            checkNotPixelDoubled(image, r->Canvas1);
        checkTexts(r, {r->ImageName, r->Status, r->Record, r->Stop, r->Play, r->Keep, r->Cancel},
                   QStringLiteral("record-name"));
        r->close();
        gs->close();
    }

    // The Self Test window and the set manager, each below the application's menu bar.
    void selfTestAndSetManager()
    {
        m_app->CheckforUpdateCheckNow();
        selfTest *self = m_app->existingSelfTest();
        QVERIFY(self);
        QVERIFY(QTest::qWaitForWindowExposed(self));
        QVERIFY(self->findChild<QMenuBar *>());
        checkFitsTheScreen(self, true);
        checkTexts(self, {self->StaticText1, self->StaticText2, self->PushButton1}, QStringLiteral("self-test"));
        self->close();

        m_app->MaintainGameSetsOpenGameSetsWindow();
        GameSets *gs = m_app->maintenanceWindows()->existingGameSets();
        QVERIFY(gs);
        gs->GetGameSet_Action();
        GameSet1 *manager = m_app->maintenanceWindows()->existingGameSet1();
        QVERIFY(manager);
        QVERIFY(QTest::qWaitForWindowExposed(manager));
        QVERIFY(manager->findChild<QMenuBar *>());
        checkFitsTheScreen(manager, true);
        // A row chosen shows the two buttons, whose captions must fit as well.
        manager->LB1_CellClick(0);
        manager->ChooseGameSet->setFocus();
        checkTexts(manager, {manager->LB1, manager->StaticText1, manager->ChooseGameSet, manager->DeleteGameSet},
                   QStringLiteral("set-manager"));
        manager->close();
        gs->close();
    }

    void aboutBox()
    {
        m_app->HelpAbout();
        AboutBox *about = m_app->infoWindows().existingAboutBox();
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        checkFitsTheScreen(about, true);
        checkTexts(about,
                   {about->StaticText1, about->StaticText2, about->StaticText3, about->StaticText4, about->PushButton1,
                    about->PushButton2},
                   QStringLiteral("about"));
        about->close();
    }

    void cleanupTestCase() { m_app.reset(); }
};

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    // A desktop theme sets the application font; this is the same call, with the size of the set-up.
    bool ok = false;
    const qreal points = qEnvironmentVariable("MARVELO_MATRIX_FONT_POINTS").toDouble(&ok);
    if (ok && points > 0) {
        QFont font = QApplication::font();
        font.setPointSizeF(points);
        QApplication::setFont(font);
    }
    DesktopMatrix test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopmatrix.moc"
