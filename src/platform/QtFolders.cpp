/*
 * Gives the preferences folder for each platform, and the candidate folders for installed
 * resources, all found relative to the executable.
 */
#include "platform/QtFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

QString QtFolders::preferencesFolder() const
{
#if defined(Q_OS_MACOS)
    return QDir::homePath() + QStringLiteral("/Library/Preferences");
#elif defined(Q_OS_WIN)
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
}

QStringList QtFolders::resourceFolders() const
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // These paths are fixed relative to the executable, so an installation moved as a whole still
    // finds its resources.
    return {
        appDir,                                                          // build tree
        QDir::cleanPath(appDir + QStringLiteral("/../share/marvelo")),   // installed
        QDir::cleanPath(appDir + QStringLiteral("/../Resources")),       // macOS bundle
    };
}
