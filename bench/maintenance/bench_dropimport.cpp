// Times a drop of 24 phone photos (12 megapixels each, EXIF orientation "turn clockwise") on the
// Game Maintenance window of a new set, from the drop until both files of the set are written,
// and the longest time the user-interface thread was held up meanwhile. For comparison it times
// the same 24 photos added one by one through "Load Image", typing a name and "Add to Game Set".

#include "JpegSamples.h"
#include "TestPlatform.h"
#include "data/GameSetFiles.h"
#include "maintenance/GameSets.h"
#include "maintenance/ImportRequest.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int Photos = 24;
constexpr int Runs = 5;

struct Run
{
    double totalMs = 0;
    double longestBlockMs = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One drop on a fresh window and data folder; the event loop runs until the names file is there.
Run dropRun(const QStringList &photos)
{
    TestPlatform platform;
    GameSetFiles files(platform.gameSetsFolder());
    files.ensureFolder();
    CommandRouter router;
    MenuBar menuBar({}, router);
    GameSets window(platform.services(), files, menuBar);
    window.show();
    window.NewSet_Action();
    window.GameSetName->setText(QStringLiteral("Bench"));
    // The window painted once, as it is when a user drops pictures on it.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    ImportRequest request;
    request.paths = photos;
    Run run;
    QElapsedTimer tick;
    QElapsedTimer total;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double gap = tick.nsecsElapsed() / 1e6;
        if (gap > run.longestBlockMs && qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::fprintf(stderr, "gap %.1f ms ending at %.1f ms\n", gap, total.nsecsElapsed() / 1e6);
        run.longestBlockMs = std::max(run.longestBlockMs, gap);
        tick.start();
    });
    if (!qEnvironmentVariableIsSet("BENCH_NO_HEARTBEAT"))
        heartbeat.start();
    tick.start();
    total.start();
    window.importPictures(request);
    if (qEnvironmentVariableIsSet("BENCH_NO_PROGRESS"))
        window.findChild<QProgressDialog *>()->setMinimumDuration(100000000);
    const QString names = files.namesPath(QStringLiteral("Bench"));
    while (!QFile::exists(names) || window.isImporting())
        // Waits for the next event: the overload with a time in it never waits, and its loop
        // would take a core from the decoding threads.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.totalMs = total.nsecsElapsed() / 1e6;
    heartbeat.stop();
    if (window.editedSet().names.back().isEmpty())
        std::fprintf(stderr, "the drop did not fill the set\n");
    return run;
}

// The same photos through the window's buttons, one after another.
double oneByOneRun(const QStringList &photos)
{
    TestPlatform platform;
    GameSetFiles files(platform.gameSetsFolder());
    files.ensureFolder();
    CommandRouter router;
    MenuBar menuBar({}, router);
    GameSets window(platform.services(), files, menuBar);
    window.show();
    window.NewSet_Action();
    window.GameSetName->setText(QStringLiteral("Bench"));
    QElapsedTimer total;
    total.start();
    for (int k = 0; k < photos.size(); ++k) {
        platform.fileDialog.answers << photos[k];
        window.LoadJPG_Action();
        window.PictureName->setText(QStringLiteral("Photo %1").arg(k + 1));
        window.SaveSet_Action();
    }
    const double ms = total.nsecsElapsed() / 1e6;
    if (window.editedSet().names.back().isEmpty())
        std::fprintf(stderr, "adding one by one did not fill the set\n");
    return ms;
}
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QSize size(4000, 3000);
    const QByteArray photo = JpegSamples::withOrientation(JpegSamples::encode(JpegSamples::photoLike(size, 16), 90), 6);
    QStringList photos;
    for (int k = 1; k <= Photos; ++k) {
        const QString path = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(k, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(photo);
        photos.append(path);
    }
    std::printf("%d photos of %d by %d pixels (%.0f megapixels), %.2f MB each, EXIF orientation 6; %d cores\n", Photos,
                size.width(), size.height(), size.width() * size.height() / 1e6, photo.size() / 1e6,
                QThread::idealThreadCount());
    std::printf("%d runs each, after one warm-up run\n\n", Runs);

    dropRun(photos);
    std::vector<double> totals;
    std::vector<double> blocks;
    for (int k = 0; k < Runs; ++k) {
        const Run run = dropRun(photos);
        totals.push_back(run.totalMs);
        blocks.push_back(run.longestBlockMs);
    }
    std::printf("drop of 24, to both files written        median %7.0f ms   fastest %7.0f ms   slowest %7.0f ms\n",
                median(totals), *std::min_element(totals.begin(), totals.end()),
                *std::max_element(totals.begin(), totals.end()));
    std::printf("  longest the user-interface thread was held up: median %5.1f ms   worst %5.1f ms\n", median(blocks),
                *std::max_element(blocks.begin(), blocks.end()));

    std::vector<double> oneByOne;
    for (int k = 0; k < Runs; ++k)
        oneByOne.push_back(oneByOneRun(photos));
    std::printf("24 x Load Image + Add to Game Set         median %7.0f ms   fastest %7.0f ms   slowest %7.0f ms\n",
                median(oneByOne), *std::min_element(oneByOne.begin(), oneByOne.end()),
                *std::max_element(oneByOne.begin(), oneByOne.end()));
    std::printf("  (the program's own work only: no file dialog, no typing)\n");
    return 0;
}
