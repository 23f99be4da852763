#include "app/App.h"
#include "data/DataFolder.h"
#include "data/Interruption.h"
#include "platform/QtFolders.h"
#include "platform/QtServices.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSessionManager>

#include <cstdio>

int main(int argc, char *argv[])
{
    // First of all: from here on a logout, a closed terminal or Ctrl+C ends the program the
    // normal way, even when it arrives during start-up.
    TerminationSignals::catchEarly();
    // Work that keeps the event loop waiting (decoding a picture) gives up once a signal has come.
    Interruption::setCheck(&TerminationSignals::anyCaught);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvelo"));
    QApplication::setOrganizationName(QStringLiteral("Marvelo"));
    QApplication::setApplicationVersion(QString::fromLatin1(BuildInfo::ShortVersion));
    // Wayland docks find the icon through the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Marvelo"));

    TerminationSignals terminationSignals;

    // A second launch for the same data folder hands over to the running program before
    // anything is written. Only the data folder itself is made, so that it can hold the lock.
    const DataFolder dataFolder(QtFolders().preferencesFolder());
    QDir().mkpath(dataFolder.path());
    SingleInstance instance(dataFolder.path());
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::HandOverFailed:
        std::fprintf(stderr, "Marvelo is already running for %s but does not answer; nothing was changed.\n",
                     qPrintable(QDir::toNativeSeparators(dataFolder.path())));
        return 1;
    case SingleInstance::Claim::NoLock:
        std::fprintf(stderr,
                     "Marvelo cannot start: %s cannot be written to, so it cannot make sure that it runs only once "
                     "there. Nothing was changed.\n",
                     qPrintable(QDir::toNativeSeparators(dataFolder.path())));
        return 1;
    }

    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/marvelo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Other windows may still be open when the Game Window closes; its Close event ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QtServices platform;
    App app(platform.services());
    // The data folder is let go of as the Game Window closes, before the slower ending of the
    // process: a launch at that moment starts a new program rather than hand over to this one.
    QObject::connect(&app, &App::quitRequested, &instance, &SingleInstance::release);
    QObject::connect(&app, &App::quitRequested, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, &App::bringGameWindowToFront);
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, &App::endProgram);
    // A logout asks the program to save its work; ending the normal way does exactly that.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &app,
                     [&app](QSessionManager &) { app.endProgram(); });
    app.start();
    return application.exec();
}
