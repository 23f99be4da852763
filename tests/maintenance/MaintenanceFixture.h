/*
 * Sets up the program around the Game Maintenance window for tests. Its members are declared in
 * dependency order: the platform, the set files in its folder, the game model, and a menu bar
 * built from menus(). The constructor prepares the data folder and built-in sets, sets the
 * preferences, and opens the Game Window before making the maintenance windows on top of it. The
 * helpers write pictures, queue file-dialog answers and press the window's actions as a user
 * would. Others read back the names file, the composite picture and the folder listing.
 */
#pragma once

#include "Fixtures.h"
#include "JpegSamples.h"
#include "TestPlatform.h"
#include "data/BuiltInNames.h"
#include "data/BuiltInSets.h"
#include "data/DataFolder.h"
#include "data/GameSetFiles.h"
#include "data/SetContents.h"
#include "data/prefModule.h"
#include "game/Window1.h"
#include "maintenance/GameSet1.h"
#include "maintenance/GameSets.h"
#include "maintenance/MaintenanceWindows.h"
#include "model/GameModel.h"
#include "widgets/CommandRouter.h"
#include "widgets/MenuBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

// The program's pieces around the Game Maintenance window: a data folder with the built-in
// sets, the game in play and the Game Window showing "Default Adult", and the two maintenance
// windows made on demand.
class MaintenanceFixture
{
public:
    // One menu holding the single command that opens the Game Maintenance window.
    static QList<MenuSpec> menus()
    {
        return {{QStringLiteral("MaintainGameSetsMenu"),
                 QStringLiteral("Maintain Game Sets"),
                 {{QStringLiteral("MaintainGameSetsOpenGameSetsWindow"), QStringLiteral("Open Game Maintenance Window"),
                   QString(), MenuItemSpec::Kind::Command}}}};
    }

    MaintenanceFixture()
    {
        // The data folder and the built-in sets must exist before the game window opens and reads
        // the current set.
        DataFolder(platform.folders.preferences).ensure();
        BuiltInSets(platform.folders.resources).install(files);
        QDir().mkpath(picturesFolder());
        prefs.Window1Left = 60;
        prefs.Window1Top = 70;
        // The preferences are set before Window1 is built from them, so it opens at 60,70 on the
        // adult set with sound off.
        prefs.CurrentGameSet = BuiltInNames::Adult;
        prefs.SoundIsOn = false;
        gameWindow = std::make_unique<Window1>(platform.services(), game, prefs, files, menuBar1);
        gameWindow->Open();
        gameWindow->show();
        windows = std::make_unique<MaintenanceWindows>(platform.services(), files, menuBar1, *gameWindow);
        // Closing the set window makes the game window load the game set again.
        QObject::connect(windows.get(), &MaintenanceWindows::gameSetsClosed, gameWindow.get(),
                         &Window1::LoadNewGameSet);
    }

    ~MaintenanceFixture()
    {
        // The maintenance windows hold a reference to the game window, so they are destroyed
        // first.
        windows.reset();
        gameWindow.reset();
    }

    GameSets &window() { return windows->openGameSetsWindow(); }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString picturesFolder() const { return platform.root() + QStringLiteral("/pictures"); }

    // A JPEG on disk filled with one colour, for the file dialog to answer with.
    QString picture(const QColor &colour, QSize size = QSize(300, 240))
    {
        // The counter gives every call a new file: picture1.jpg, picture2.jpg, and so on.
        const QString path = picturesFolder() + QStringLiteral("/picture%1.jpg").arg(++m_pictures);
        Fixtures::writeJpeg(path, size, colour);
        return path;
    }

    QString writeBytes(const QString &fileName, const QByteArray &bytes)
    {
        const QString path = picturesFolder() + QLatin1Char('/') + fileName;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // "New Game Set", then the title typed key by key.
    void startSet(GameSets &w, const QString &title)
    {
        w.NewSet_Action();
        QTest::keyClicks(w.GameSetName, title);
    }

    void loadImage(GameSets &w, const QColor &colour)
    {
        // The answer is queued before the action, since the action asks the file dialog for it.
        platform.fileDialog.answers << picture(colour);
        w.LoadJPG_Action();
    }

    // "Load Image", the name typed, "Add to Game Set".
    void addImage(GameSets &w, const QString &name, const QColor &colour)
    {
        loadImage(w, colour);
        QTest::keyClicks(w.PictureName, name);
        w.SaveSet_Action();
    }

    // Hands a stored set to the window as the set manager does.
    void chooseSet(GameSets &w, const QString &title) { w.editSet(title); }

    QByteArray fileBytes(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be read gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray namesFile(const QString &title) const { return fileBytes(files.namesPath(title)); }
    QByteArray compositeFile(const QString &title) const { return fileBytes(files.picturePath(title)); }
    QImage composite(const QString &title) const { return QImage(files.picturePath(title)); }
    QColor squareColour(const QString &title, int tile) const
    {
        // Samples the composite 100 pixels right of and below the tile's origin.
        return composite(title).pixelColor(TileGrid::origin(tile) + QPoint(100, 100));
    }
    QStringList folderEntries() const
    {
        return QDir(files.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    TestPlatform platform;
    // Members are built in declaration order: files needs platform, game needs files, and menuBar1
    // needs router.
    GameSetFiles files{platform.gameSetsFolder()};
    GameModel game{files, *QRandomGenerator::global()};
    prefModule prefs;
    CommandRouter router;
    MenuBar menuBar1{menus(), router};
    std::unique_ptr<Window1> gameWindow;
    std::unique_ptr<MaintenanceWindows> windows;

private:
    int m_pictures = 0;
};
