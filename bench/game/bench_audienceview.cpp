// How fast the room sees a call: from "Call" to the audience view painted, for the 24 calls of a
// game of "Default Adult" on a full-HD view, at one and at two device pixels per pixel (a 4K TV).
// Runs on the platform given by QT_QPA_PLATFORM (offscreen when unset; xcb under Xvfb shows the
// cost of a real window system too).

#include "TestPlatform.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "data/prefModule.h"
#include "game/AudienceView.h"
#include "game/Window1.h"
#include "model/GameModel.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);

    TestPlatform platform;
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
    prefs.SoundIsOn = false;
    CommandRouter router;
    MenuBar menuBar1({}, router);
    Window1 window(platform.services(), game, prefs, files, menuBar1);
    window.Open();
    window.show();

    AudienceView view(game);
    view.setGeometry(0, 0, 1920, 1080);
    view.show();
    QApplication::processEvents();

    std::printf("Call to audience view painted, %dx%d logical pixels, %.2f device pixels per pixel (%s)\n",
                view.width(), view.height(), view.devicePixelRatioF(), qPrintable(QGuiApplication::platformName()));
    std::vector<double> times;
    for (int game = 0; game < 3; ++game) {
        for (int call = 0; call < TileGrid::Count; ++call) {
            bool painted = false;
            const auto connection = QObject::connect(&view, &AudienceView::painted, [&painted] { painted = true; });
            QElapsedTimer timer;
            timer.start();
            window.NextCall_Action();
            while (!painted)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            times.push_back(timer.nsecsElapsed() / 1e6);
            QObject::disconnect(connection);
            window.Timer1->stop();
            window.Timer1_Action();
        }
        window.ScramblePlayArray();
        window.Timer1_Action();
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu calls: median %.1f ms, 90th percentile %.1f ms, slowest %.1f ms\n", times.size(),
                times[times.size() / 2], times[times.size() * 9 / 10], times.back());
    return 0;
}
