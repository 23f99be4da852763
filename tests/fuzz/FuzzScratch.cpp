/*
 * Gives the fuzz targets one process-wide scratch folder. instance() first makes a
 * QCoreApplication if the process has none, then builds the single FuzzScratch, whose
 * QTemporaryDir is made from a template under /dev/shm when that is a writable folder and under
 * the system temp folder otherwise.
 */
#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString scratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/marvelo-fuzz-XXXXXX");
}
}

FuzzScratch &FuzzScratch::instance()
{
    // The application object and its arguments are static so that they outlive every run; it is
    // made only when no application exists yet.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "marvelo-fuzz";
        static char *argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch()
    : m_dir(scratchTemplate())
{
    QDir().mkpath(gameSets());
}

QString FuzzScratch::gameSets() const
{
    return m_dir.filePath(QStringLiteral("Game Sets"));
}

QString FuzzScratch::path(const QString &relative) const
{
    return m_dir.filePath(relative);
}

QString FuzzScratch::write(const QString &relative, const std::uint8_t *data, std::size_t size) const
{
    const QString target = path(relative);
    QFile file(target);
    // A scratch file that cannot be written stops the process instead of letting a run go on over
    // stale bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write the scratch file %s", qPrintable(target));
    }
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return target;
}
