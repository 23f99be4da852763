// How long a name takes to show, from the 13 letters a name can be typed with to the 5,000 and
// 40,000 letters a names file can hold: the fit of one board label, a call on the Game Window
// (board label and "Last Called" painted) and the Game Maintenance window painting a set of 24
// such names. For comparison, the fit as it was before (shortened one letter at a time) is timed
// up to the lengths where it still ends in reasonable time.
// Runs on the platform given by QT_QPA_PLATFORM (offscreen when unset).

#include "Fixtures.h"
#include "TestPlatform.h"
#include "data/GameSetFiles.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "maintenance/GameSets.h"
#include "model/GameModel.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"
#include "widgets/TextFit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
struct Figures
{
    double median;
    double slowest;
};

Figures measure(int runs, const std::function<void()> &work)
{
    work();   // the first run fills the font caches
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

QString name(qsizetype letters)
{
    QString text;
    text.reserve(letters);
    const QString word = QStringLiteral("Hippopotamus ");
    while (text.size() < letters)
        text += word;
    text.truncate(letters);
    return text;
}

// The elision as it was: one letter shorter at a time, each beginning measured whole.
QString elidedLetterByLetter(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    const auto measure = [&](const QString &text) {
        const QRectF ink = metrics.boundingRect(text);
        return std::max(metrics.horizontalAdvance(text), ink.right()) - std::min<qreal>(0, ink.left());
    };
    if (measure(line) <= width)
        return line;
    const QString ellipsis(QChar(0x2026));
    for (qsizetype length = line.size() - 1; length > 0; --length) {
        const QString shortened = line.left(length).trimmed() + ellipsis;
        if (measure(shortened) <= width)
            return shortened;
    }
    return ellipsis;
}
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on what it cannot do would drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    TestPlatform platform;
    GameSetFiles files(platform.gameSetsFolder());
    files.ensureFolder();

    // A board label's box, as the label fits it: 95 by 16, less its clearance.
    QWidget device;
    const QFont font = QApplication::font();
    const QSizeF box(93, 14);
    std::printf("Fit of one name in a board label (%s, %s)\n", qPrintable(font.family()),
                qPrintable(QGuiApplication::platformName()));
    for (const qsizetype letters : {13, 500, 1000, 2000, 5000, 40000}) {
        const QString text = name(letters);
        const Figures now = measure(20, [&] { TextFit::fit(text, font, box, &device); });
        std::printf("  %6lld letters: %8.3f ms (slowest %.3f ms)", static_cast<long long>(letters), now.median,
                    now.slowest);
        if (letters <= 2000) {
            QFont smallest = font;
            smallest.setPointSizeF(TextFit::MinimumPoints);
            const QFontMetricsF metrics(smallest, &device);
            const Figures before = measure(2, [&] { elidedLetterByLetter(text, metrics, box.width()); });
            std::printf("   letter by letter, as before: %9.1f ms", before.median);
        }
        std::printf("\n");
    }

    CommandRouter router;
    MenuBar menuBar1({}, router);
    for (const qsizetype letters : {13, 5000, 40000}) {
        const QString set = QStringLiteral("Long %1").arg(letters);
        TileNames names;
        for (int i = 0; i < TileGrid::Count; ++i)
            names[i] = name(letters - i);
        Fixtures::writeSet(files, set, names);

        GameModel game(files, *QRandomGenerator::global());
        prefModule prefs;
        prefs.CurrentGameSet = set;
        prefs.SoundIsOn = false;
        Window1 window(platform.services(), game, prefs, files, menuBar1);
        window.Open();
        window.show();
        QApplication::processEvents();
        // A call: the board's next label and "Last Called" get the name and are painted.
        const Figures call = measure(TileGrid::Count, [&] {
            window.NextCall_Action();
            window.repaint();
            window.Timer1->stop();
            window.Timer1_Action();
        });
        std::printf("Game Window, %6lld-letter names: a call painted in %7.2f ms (slowest %.2f ms)\n",
                    static_cast<long long>(letters), call.median, call.slowest);
        window.hide();

        GameSets maintenance(platform.services(), files, menuBar1);
        maintenance.show();
        QApplication::processEvents();
        // The set loaded for editing (its picture and names file read), then its 24 labels with
        // their names painted; and the window painted again alone.
        const Figures load = measure(5, [&] {
            maintenance.editSet(set);
            maintenance.repaint();
        });
        const Figures paint = measure(20, [&] { maintenance.repaint(); });
        std::printf("Game Maintenance, %6lld-letter names: the set read and shown in %7.2f ms (slowest %.2f ms), "
                    "painted again in %6.2f ms (slowest %.2f ms)\n",
                    static_cast<long long>(letters), load.median, load.slowest, paint.median, paint.slowest);
    }
    return 0;
}
