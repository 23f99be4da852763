// What keeping the game in play for a launch after an unclean end costs: on the user-interface
// thread per call (the call with and without the keeper), the save itself on its own thread
// (atomic, synced to the disk), the fingerprint of the set's files when the set is read, and
// putting a kept game back at start-up. The game file goes to a temporary folder, or to the
// folder given as the first argument (to measure another disk).

#include "TestPlatform.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/GameFileWriter.h"
#include "data/GameSetFiles.h"
#include "data/SavedGame.h"
#include "data/SetFingerprint.h"
#include "model/GameKeeper.h"
#include "model/GameModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
struct Figures
{
    double median = 0;
    double p90 = 0;
    double slowest = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10], times.back()};
}

void print(const char *what, const std::vector<double> &times, const char *unit = "ms")
{
    const Figures f = figures(times);
    std::printf("%-58s %6zu runs  median %8.3f %s  90%% %8.3f %s  slowest %8.3f %s\n", what, times.size(), f.median,
                unit, f.p90, unit, f.slowest, unit);
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The 23 calls of games of "Default Adult": the time of each call on the user-interface thread.
std::vector<double> callTimes(const GameSetFiles &files, const QString &gameFile, bool kept, int games)
{
    QRandomGenerator random(11);
    GameModel game(files, random);
    GameKeeper keeper(game, gameFile);
    game.open(BuiltInNames::Adult);
    if (kept)
        keeper.start();
    std::vector<double> times;
    for (int g = 0; g < games; ++g) {
        game.newGame();
        for (int k = 0; k < TileGrid::Count - 1; ++k) {
            times.push_back(elapsedMs([&game] { game.call(); }));
            game.restEnded();
            // The host takes a breath between calls; the save has long finished by the next one.
            keeper.flush();
        }
    }
    return times;
}
}

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    TestPlatform platform;
    GameSetFiles files(platform.gameSetsFolder());
    files.ensureFolder();
    BuiltInSets(platform.folders.resources).install(files);
    if (!files.exists(BuiltInNames::Adult)) {
        std::fprintf(stderr, "The built-in pictures were not found in %s\n", MARVELO_TEST_RESOURCES);
        return 1;
    }
    QTemporaryDir defaultFolder;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : defaultFolder.path();
    const QString gameFile = folder + QStringLiteral("/game.txt");
    std::printf("Game file: %s\n\n", qPrintable(gameFile));

    // Once without measuring: files in the cache, code paged in.
    callTimes(files, gameFile, true, 1);

    std::printf("On the user-interface thread\n");
    print("a call, the game not kept", callTimes(files, gameFile, false, 10));
    print("a call, the game kept (snapshot, lines, hand-over)", callTimes(files, gameFile, true, 10));
    {
        QRandomGenerator random(5);
        GameModel game(files, random);
        game.open(BuiltInNames::Adult);
        for (int k = 0; k < 7; ++k) {
            game.call();
            game.restEnded();
        }
        std::vector<double> times;
        for (int i = 0; i < 2000; ++i)
            times.push_back(elapsedMs([&game] { GameKeeper::snapshot(game)->lines(); }) * 1000);
        print("the game as kept: snapshot and lines", times, "us");
    }

    std::printf("\nOn the writer's own thread\n");
    {
        SavedGame saved;
        saved.setName = BuiltInNames::Adult;
        saved.fingerprint = SetFingerprint::of(files, BuiltInNames::Adult);
        for (int i = 0; i < TileGrid::Count; ++i)
            saved.order[i] = i;
        saved.calls = 7;
        saved.shownCell = 6;
        GameFileWriter writer(gameFile);
        std::vector<double> times;
        for (int i = 0; i < 200; ++i) {
            saved.calls = 1 + i % 23;
            saved.shownCell = saved.calls - 1;
            times.push_back(elapsedMs([&] {
                writer.save(saved.lines());
                writer.finish();
            }));
        }
        print("a save: written beside, synced, put in place", times);
        std::printf("  (%lld bytes)\n", QFileInfo(gameFile).size());
        writer.remove();
        writer.finish();
    }

    std::printf("\nWhen a set is read, and at start-up\n");
    const qint64 bytes = QFileInfo(files.picturePath(BuiltInNames::Adult)).size()
                         + QFileInfo(files.namesPath(BuiltInNames::Adult)).size();
    {
        std::vector<double> fingerprint;
        std::vector<double> read;
        for (int i = 0; i < 30; ++i) {
            fingerprint.push_back(elapsedMs([&] { SetFingerprint::of(files, BuiltInNames::Adult); }));
            read.push_back(elapsedMs([&] { files.read(BuiltInNames::Adult); }));
        }
        std::printf("  \"Default Adult\": %lld bytes in its two files\n", bytes);
        print("the fingerprint of the set's two files", fingerprint);
        print("reading the set (decoding the composite), for comparison", read);
    }
    {
        QRandomGenerator random(5);
        GameModel played(files, random);
        played.open(BuiltInNames::Adult);
        for (int k = 0; k < 7; ++k) {
            played.call();
            played.restEnded();
        }
        const SavedGame saved = *GameKeeper::snapshot(played);
        std::vector<double> sameSet;
        std::vector<double> otherSet;
        for (int i = 0; i < 20; ++i) {
            QRandomGenerator again(6);
            GameModel next(files, again);
            next.open(BuiltInNames::Adult);
            sameSet.push_back(elapsedMs([&] { next.restore(saved); }));
            GameModel other(files, again);
            other.open(BuiltInNames::Child);
            otherSet.push_back(elapsedMs([&] { other.restore(saved); }));
        }
        print("putting a kept game back, its set already in play", sameSet);
        print("putting a kept game back on another set (read first)", otherSet);
    }
    return 0;
}
