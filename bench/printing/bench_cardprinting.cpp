// Prints card batches of the built-in "Default Adult" set to PDF files through the whole
// print run (set reload, thumbnails, printer dialog double, every page) and prints the wall
// time of each run and the size of its PDF. Give a folder as the argument to keep the files.

#include "TestPlatform.h"
#include "app/MenuBars.h"
#include "app/PrintRunOnGame.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "printing/CardBatch.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Each case is run this many times; after sorting, the median is times[Repeats / 2], the third of
// the five times.
constexpr int Repeats = 5;

// One print run to measure: label names both the table row and the PDF file, and sheets is the
// count handed to CardBatch::print.
struct Case
{
    const char *label;
    CardLayout::Orientation orientation;
    int sheets;
};
}

int main(int argc, char *argv[])
{
    // Must come before QApplication is built, since the platform plugin is chosen then; a value
    // already set, such as xcb, is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's test mode points the standard locations at test folders, so the user's own settings and
    // data stay untouched.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);

    TestPlatform platform;
    const QStringList arguments = QCoreApplication::arguments();
    // The first argument, when given, is the folder that keeps the PDFs; otherwise they go under
    // the test platform's root.
    const QString outputFolder = arguments.size() > 1 ? arguments.at(1) : platform.root();
    GameSetFiles files(platform.gameSetsFolder());
    files.ensureFolder();
    BuiltInSets(platform.folders.resources).install(files);
    if (!files.exists(BuiltInNames::Adult)) {
        std::fprintf(stderr, "The built-in pictures were not found in %s\n", MARVELO_TEST_RESOURCES);
        return 1;
    }

    GameModel game(files, *QRandomGenerator::global());
    prefModule prefs;
    prefs.CurrentGameSet = BuiltInNames::Adult;
    CommandRouter router;
    MenuBar menuBar1({}, router);
    Window1 window1(platform.services(), game, prefs, files, menuBar1);
    PrintRunOnGame printRun(game);
    window1.Open();

    const Case cases[] = {
        {"landscape", CardLayout::Orientation::Landscape, 1},
        {"landscape", CardLayout::Orientation::Landscape, 10},
        {"landscape", CardLayout::Orientation::Landscape, 100},
        {"portrait", CardLayout::Orientation::Portrait, 100},
    };

    std::printf("Card print runs of \"%s\" to PDF, median of %d runs each\n", qPrintable(BuiltInNames::Adult), Repeats);
    std::printf("%-10s %7s %7s %12s %12s\n", "layout", "sheets", "cards", "time (ms)", "PDF (KB)");
    for (const Case &c : cases) {
        // The two landscape cases share a label but differ in sheets, so each case gets its own
        // file, e.g. cards-landscape-10.pdf; the repeats overwrite it, so the size shown is the
        // last run's.
        platform.printerDialog.pdfPath =
            QStringLiteral("%1/cards-%2-%3.pdf").arg(outputFolder, QLatin1String(c.label)).arg(c.sheets);
        std::vector<double> times;
        for (int run = 0; run < Repeats; ++run) {
            QElapsedTimer timer;
            timer.start();
            const CardBatch::Outcome outcome = CardBatch::print(c.orientation, platform.services(), printRun, c.sheets);
            times.push_back(timer.nsecsElapsed() / 1e6);
            // A run that does not print ends the whole program with 1, so no row is shown for a
            // partial case.
            if (outcome != CardBatch::Outcome::Printed) {
                std::fprintf(stderr, "The run did not print.\n");
                return 1;
            }
        }
        std::sort(times.begin(), times.end());
        // A landscape sheet holds two cards, a portrait sheet one: 10 landscape sheets give 20
        // cards, 100 portrait sheets 100.
        const int cards = c.sheets * (c.orientation == CardLayout::Orientation::Landscape ? 2 : 1);
        std::printf("%-10s %7d %7d %12.1f %12.1f\n", c.label, c.sheets, cards, times[times.size() / 2],
                    QFileInfo(platform.printerDialog.pdfPath).size() / 1024.0);
    }
    return 0;
}
