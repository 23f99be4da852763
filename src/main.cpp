#include "app/App.h"
#include "platform/QtServices.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marvelo"));
    QApplication::setOrganizationName(QStringLiteral("Marvelo"));
    QApplication::setApplicationVersion(QString::fromLatin1(BuildInfo::ShortVersion));
    // Wayland docks find the icon through the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Marvelo"));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/marvelo-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Other windows may still be open when the Game Window closes; its Close event ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QtServices platform;
    App app(platform.services());
    QObject::connect(&app, &App::quitRequested, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    app.start();
    return application.exec();
}
