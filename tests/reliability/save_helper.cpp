// A separate process that saves one of the user's files the way the program does, so that the
// fault-injection test can limit, deprive or kill it without touching itself.
//   marvelo_save_helper <composite|names|preferences|game|set> <root> <0|1>   save that version once
//   marvelo_save_helper <composite|names|preferences|game|set> <root> loop    save 0, 1, 0, ... until killed
//   marvelo_save_helper set <root> <0|1> <step>   save that version, killed after the given step
// Exit status: 0 saved, 3 the save reported failure, 2 wrong arguments. (1 is the sanitizers'.)
#include "SaveVariants.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    SaveVariants::Kind kind;
    if ((arguments.size() != 4 && arguments.size() != 5) || !SaveVariants::fromName(arguments[1], &kind))
        return 2;
    const QString root = arguments[2];
    if (arguments[3] == QLatin1String("loop")) {
        std::puts("saving");
        std::fflush(stdout);
        for (int version = 0;; version = 1 - version)
            SaveVariants::save(kind, root, version);
    }
    bool isNumber = false;
    const int version = arguments[3].toInt(&isNumber);
    if (!isNumber || (version != 0 && version != 1))
        return 2;
    const int killAfter = arguments.size() == 5 ? arguments[4].toInt() : -1;
    return SaveVariants::save(kind, root, version,
                              [killAfter](int step) {
                                  if (step == killAfter)
                                      ::raise(SIGKILL);
                              })
               ? 0
               : 3;
}
