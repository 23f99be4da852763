// A launch of the program reduced to its claim on the data folder, for the single-instance tests
// that need processes of their own (another user, a holder that is ending):
//   marvelo_instance_helper <data folder> <patience in ms>
// prints the claim ("First", "HandedOver", "HandOverFailed" or "NoLock") and, when it holds the
// folder, the socket's path, then serves hand-overs until its standard input says:
//   "end"    stop listening, hold the lock half a second longer (a program that is ending), let go
//   or closes: let go at once.
// It prints "asked" for every hand-over it receives.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    SingleInstance instance(arguments[1]);
    const SingleInstance::Claim claim = instance.claim(std::chrono::milliseconds(arguments[2].toInt()));
    const char *names[] = {"First", "HandedOver", "HandOverFailed", "NoLock"};
    std::printf("%s\n", names[int(claim)]);
    std::fflush(stdout);
    if (claim != SingleInstance::Claim::First)
        return 0;
    std::printf("%s\n%s\n", qPrintable(instance.serverName()), qPrintable(instance.heldLockPath()));
    std::fflush(stdout);
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("asked\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0 && QByteArray(buffer, int(count)).startsWith("end")) {
            for (QLocalServer *server : instance.findChildren<QLocalServer *>())
                server->close();
            QThread::msleep(500);
        }
        instance.release();
        application.quit();
    });
    return application.exec();
}
