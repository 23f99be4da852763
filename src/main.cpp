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

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace {
// Ends the process without the destructors, which would meet the speech thread still at work.
[[noreturn]] void endNow(int status)
{
#ifdef __SANITIZE_ADDRESS__
    // The leak check the sanitizer build makes at exit, made here since the exit skips it.
    __lsan_do_leak_check();
#endif
    // Only the program's own streams: another thread may hold the lock of some other one.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
}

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
    const int status = application.exec();
    // Everything of the user's is written by now and the data folder let go of. Speech still
    // busy with its daemon (making its engine, or a daemon that does not answer) is not waited
    // for: the process ends at once, since a new launch may be waiting for this one to go.
    if (!platform.stopSpeech(std::chrono::milliseconds(100)))
        endNow(status);
    return status;
}
