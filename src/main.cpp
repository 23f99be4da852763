#include "app/App.h"
#include "platform/QtServices.h"

#include "BuildInfo.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvelo"));
    QApplication::setOrganizationName(QStringLiteral("Marvelo"));
    QApplication::setApplicationVersion(QString::fromLatin1(BuildInfo::ShortVersion));
    // Other windows may still be open when the Game Window closes; its Close event ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QtServices platform;
    App app(platform.services());
    QObject::connect(&app, &App::quitRequested, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    app.start();
    return application.exec();
}
