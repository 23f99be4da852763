// The ways the program ends that do not come from its own menu (a signal, a logout) and the
// hand-over from a later launch, as App carries them out.
#include "TestMain.h"
#include "TestPlatform.h"
#include "app/App.h"
#include "game/Window1.h"

#include <QFile>
#include <QSignalSpy>

class TestEnding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A second signal arriving while the first one's ending runs changes nothing.
    void endingSavesTheSettingsOnceAndQuitsOnce()
    {
        TestPlatform platform;
        App app(platform.services());
        QSignalSpy quit(&app, &App::quitRequested);
        app.start();
        app.SoundSoundOff();
        app.setPrintBatchSize(20);

        app.endProgram();
        app.endProgram();

        QVERIFY(!app.window1().isVisible());
        QCOMPARE(quit.size(), 1);
        QFile file(platform.preferencesFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("#Window1Position 50,50\n#CurrentGameSet Default Adult\n#SoundIsOn "
                                            "False\n#PrintBatchSize 20\n"));
    }

    void aLaterLaunchBringsTheGameWindowBack()
    {
        TestPlatform platform;
        App app(platform.services());
        app.start();
        Window1 &w = app.window1();
        w.showMinimized();
        QTRY_VERIFY(w.isMinimized());

        app.bringGameWindowToFront();

        QVERIFY(w.isVisible());
        QVERIFY(!w.isMinimized());
    }
};

MARVELO_TEST_MAIN(TestEnding)
#include "tst_ending.moc"
