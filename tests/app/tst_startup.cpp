/*
 * Runs the whole application against a fresh TestPlatform and checks what start-up installs, what
 * quitting writes to the preferences file, and how saved settings come back on the next launch.
 * Most tests go through launchAndQuit, which builds an App on the platform's services, starts it,
 * runs an optional check while the Game Window is open and then closes that window. Because every
 * TestPlatform starts empty, a test that needs existing files must launch once first or write them
 * itself before constructing the App. Results are read back from the files on disk and from the
 * speech the platform recorded.
 */
#include "Fixtures.h"
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "data/BuiltInNames.h"
#include "game/GameSet.h"
#include "game/Window1.h"
#include "widgets/MenuBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>

// Start-up and shut-down of the whole application on a temporary data folder.
class TestStartup : public QObject
{
    Q_OBJECT

private:
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // empty content.
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Runs one launch: start-up, the Game Window shown, then its close box.
    static void launchAndQuit(TestPlatform &platform, const std::function<void(App &)> &during = {})
    {
        App app(platform.services());
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        QVERIFY(app.window1().isVisible());
        if (during)
            during(app);
        app.window1().close();
        QCOMPARE(quit.count(), 1);
    }

    // What a first run with no changes saves on quit. The later tests compare whole files against
    // it byte for byte.
    const QByteArray m_defaultPreferences =
        "#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn True\n#PrintBatchSize 1\n";

private Q_SLOTS:
    void firstLaunchInstallsEverythingAndQuittingSavesDefaults()
    {
        TestPlatform platform;
        launchAndQuit(platform, [&platform](App &app) {
            Window1 &w = app.window1();
            QCOMPARE(w.geometry().topLeft(), QPoint(50, 50));
            QCOMPARE(w.ThisGameSet->text(), QStringLiteral("Default Adult"));
            QVERIFY(app.menuBar1().isChecked(QStringLiteral("SoundSoundOn")));
            QVERIFY(app.menuBar1().isChecked(QStringLiteral("PrintBatchSizeSheet")));
            // A clean first launch finds every file it needs, so nothing is spoken.
            QVERIFY(platform.speech.spoken.isEmpty());
            // The preferences file is only written on quit, so it does not exist yet while the
            // window is open.
            QVERIFY(!QFileInfo::exists(platform.preferencesFile()));
        });
        QCOMPARE(QDir(platform.gameSetsFolder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Default Adult.jpg", "Default Adult.txt", "Default Child.jpg", "Default Child.txt"}));
        for (const char *set : {"/Default Adult.jpg", "/Default Child.jpg"})
            QCOMPARE(QImage(platform.gameSetsFolder() + QLatin1String(set)).size(), QSize(1600, 600));
        QCOMPARE(contentOf(platform.preferencesFile()), m_defaultPreferences);
    }

    // Timestamps from the first run must be unchanged after the second, which shows that only the
    // preferences were rewritten.
    void secondLaunchWritesOnlyThePreferences()
    {
        TestPlatform platform;
        launchAndQuit(platform);
        QHash<QString, QDateTime> modified;
        for (const QFileInfo &file : QDir(platform.gameSetsFolder()).entryInfoList(QDir::Files))
            modified.insert(file.fileName(), file.lastModified());
        launchAndQuit(platform);
        for (const QFileInfo &file : QDir(platform.gameSetsFolder()).entryInfoList(QDir::Files))
            QCOMPARE(file.lastModified(), modified.value(file.fileName()));
        QCOMPARE(contentOf(platform.preferencesFile()), m_defaultPreferences);
    }

    void settingsChangedInARunComeBackNextLaunch()
    {
        TestPlatform platform;
        launchAndQuit(platform, [](App &app) {
            app.router().dispatch(QStringLiteral("SoundSoundOff"));
            // The saved file shows PrintBatchSize 20 after this command.
            app.router().dispatch(QStringLiteral("UntitledItem2"));
            app.window1().show();
            app.window1().setGeometry(QRect(QPoint(170, 130), app.window1().size()));
            // The new position reaches the preferences only after events are processed, so the
            // check polls until Window1Left reads 170.
            QTRY_COMPARE(app.prefs().Window1Left, 170);
        });
        // The position line stores top before left: the window was moved to (170, 130) and the
        // file says 130,170.
        QCOMPARE(
            contentOf(platform.preferencesFile()),
            QByteArray(
                "#Window1Position 130,170\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 20\n"));
        launchAndQuit(platform, [](App &app) {
            QCOMPARE(app.window1().geometry().topLeft(), QPoint(170, 130));
            QVERIFY(app.menuBar1().isChecked(QStringLiteral("SoundSoundOff")));
            QVERIFY(!app.menuBar1().isChecked(QStringLiteral("SoundSoundOn")));
            QVERIFY(app.menuBar1().isChecked(QStringLiteral("UntitledItem2")));
        });
    }

    void missingCurrentSetIsReplacedAndRemembered()
    {
        TestPlatform platform;
        QVERIFY(QDir().mkpath(platform.gameSetsFolder()));
        QVERIFY(QDir().mkpath(platform.dataFolder()));
        Fixtures::writeSet(GameSetFiles(platform.gameSetsFolder()), QStringLiteral("Zoo"));
        // With its names file gone, Zoo is incomplete and cannot be used as the current set.
        QFile::remove(platform.gameSetsFolder() + QStringLiteral("/Zoo.txt"));
        writeFile(platform.preferencesFile(),
                  "#Window1Position 10,20\n#CurrentGameSet Zoo\n#SoundIsOn False\n#PrintBatchSize 7\n");
        launchAndQuit(platform, [&platform](App &app) {
            QCOMPARE(app.window1().ThisGameSet->text(), QStringLiteral("Default Adult"));
            QCOMPARE(platform.speech.spoken,
                     QStringList{"I did not find the necessary files.  The Default Adult Game Set will be used!"});
            QVERIFY(app.menuBar1().isChecked(QStringLiteral("UntitledItem4")));
        });
        // The replacement set is saved. The other three preferences keep the values read at
        // start-up.
        QCOMPARE(
            contentOf(platform.preferencesFile()),
            QByteArray("#Window1Position 10,20\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 7\n"));
    }

    void deletedBuiltInFilesComeBackBeforeTheWindowOpens()
    {
        TestPlatform platform;
        launchAndQuit(platform);
        const QString folder = platform.gameSetsFolder();
        writeFile(folder + QStringLiteral("/Default Child.txt"), "Edited,by,hand\n");
        QVERIFY(QFile::remove(folder + QStringLiteral("/Default Child.jpg")));
        QVERIFY(QFile::remove(folder + QStringLiteral("/Default Adult.jpg")));
        QVERIFY(QFile::remove(folder + QStringLiteral("/Default Adult.txt")));
        // Clears what the first launch spoke, so that only speech from the second launch is
        // checked.
        platform.speech.spoken.clear();
        launchAndQuit(platform);
        QVERIFY(platform.speech.spoken.isEmpty());
        // Built-in files that still exist are left alone, even when they were edited by hand.
        QCOMPARE(contentOf(folder + QStringLiteral("/Default Child.txt")), QByteArray("Edited,by,hand\n"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Default Child.jpg")));
        // A missing names file is rewritten from BuiltInNames with a trailing newline.
        QCOMPARE(contentOf(folder + QStringLiteral("/Default Adult.txt")), (BuiltInNames::AdultNames + "\n").toUtf8());
    }

    void emptyPreferencesFileFallsBackAloud()
    {
        TestPlatform platform;
        QVERIFY(QDir().mkpath(platform.dataFolder()));
        writeFile(platform.preferencesFile(), "\n");
        App app(platform.services());
        // Calls Open() instead of start(), so the window is checked without going through
        // launchAndQuit.
        app.Open();
        // Reading stopped at once and returned success, so no default was applied.
        QCOMPARE(app.prefs().Window1Top, 0);
        QCOMPARE(app.prefs().Window1Left, 0);
        QCOMPARE(app.prefs().PrintBatchSize, 0);
        QCOMPARE(app.prefs().SoundIsOn, false);
        QCOMPARE(app.window1().ThisGameSet->text(), QStringLiteral("Default Adult"));
        QVERIFY(app.menuBar1().isChecked(QStringLiteral("SoundSoundOff")));
        QVERIFY(app.menuBar1().isChecked(QStringLiteral("UntitledItem4")));
        // The window still ends up on Default Adult, with exactly one spoken message.
        QCOMPARE(platform.speech.spoken.size(), 1);
        app.window1().close();
        // Sound was off in this run, and stays off in the next.
        QVERIFY(contentOf(platform.preferencesFile())
                    .endsWith("\n#CurrentGameSet Default Adult\n#SoundIsOn False\n#PrintBatchSize 0\n"));
    }

    void quitCommandClosesEveryWindowAndSaves()
    {
        TestPlatform platform;
        App app(platform.services());
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        app.window1().GetGameSet_Action();
        QWidget *chooser = app.window1().chooser();
        QVERIFY(chooser && chooser->isVisible());
        // dispatch returns true for a command it handled.
        QVERIFY(app.router().dispatch(QStringLiteral("FileQuit")));
        QCOMPARE(quit.count(), 1);
        QVERIFY(!app.window1().isVisible());
        // chooser() may only become null after pending events have run, so the check polls.
        QTRY_VERIFY(!app.window1().chooser());
        QCOMPARE(contentOf(platform.preferencesFile()), m_defaultPreferences);
    }

    void unwritablePreferencesStillQuit()
    {
        TestPlatform platform;
        App app(platform.services());
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        // A folder where the file should be: the save fails, the program ends all the same.
        QVERIFY(QDir().mkpath(platform.preferencesFile()));
        app.window1().close();
        // quitRequested is emitted once even though the save failed.
        QCOMPARE(quit.count(), 1);
    }
};

MARVELO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
