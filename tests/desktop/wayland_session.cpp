// The program's start-up and shut-down as main() runs them, under whatever platform the
// environment names (wayland.sh: Qt's Wayland platform on a headless compositor): the Game Window
// opens at the stored position, "Call" is pressed once with the mouse, and Quit is chosen from
// the menu. Prints what happened; the exit status is the event loop's.
#include "TestPlatform.h"
#include "app/App.h"
#include "game/Window1.h"
#include "widgets/MenuBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    TestPlatform platform;
    App app(platform.services());
    app.Open();
    QFile preferences(platform.preferencesFile());
    if (!preferences.open(QIODevice::WriteOnly))
        return 2;
    preferences.write("#Window1Position 120,200\n#CurrentGameSet Default Child\n#SoundIsOn True\n#PrintBatchSize 5\n");
    preferences.close();

    QObject::connect(&app, &App::quitRequested, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    app.start();
    Window1 &window = app.window1();
    QTimer::singleShot(0, &window, [&] {
        const bool exposed = QTest::qWaitForWindowExposed(&window, 10000);
        std::printf("platform %s\nexposed %d\n", qPrintable(QGuiApplication::platformName()), int(exposed));
        QTest::mouseClick(window.NextCall, Qt::LeftButton);
        std::printf("calls made %d\n", window.PlayNumber() + 1);
        // The compositor may move or place the window meanwhile.
        QTest::qWait(300);
        app.menuBar1().item(QStringLiteral("FileQuit"))->trigger();
    });
    const int status = application.exec();

    QFile written(platform.preferencesFile());
    if (written.open(QIODevice::ReadOnly))
        std::printf("%s", written.readAll().constData());
    std::printf("exit status %d\n", status);
    std::fflush(stdout);
    return status;
}
