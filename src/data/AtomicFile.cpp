#include "data/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace AtomicFile {

namespace {
// The temporary file of a save is hidden and carries a mark no user would give a file, so that
// start-up can recognise and delete what a killed save left behind without ever touching a file
// of the user's own (a "Holiday.jpg.backup" beside the sets, say).
const QString TemporaryMark = QStringLiteral(".marvelo-");

QString temporaryTemplate(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + TemporaryMark + QStringLiteral("XXXXXX");
}

bool replaceFile(const QString &temporary, const QString &path)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(temporary).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    // rename() replaces the old file in one step: anyone looking sees the old file or the new one.
    return ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0;
#endif
}

// Writes the new content beside the file, in full and on the disk, and keeps it there; the
// temporary file's path, or an empty string when anything failed (and then nothing is left).
QString prepare(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // A file made read-only stays as it is, although its folder would let it be replaced.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return {};
    QTemporaryFile file(temporaryTemplate(path));
    if (!file.open())
        return {};
    const QFile::Permissions permissions =
        existing.exists() ? QFile::permissions(path)
                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Every write is checked, the last buffered one too, and the data reaches the disk before
    // the old file is given up.
    bool written = write(file) && file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written || !file.setPermissions(permissions))
        return {};
    file.close();
    file.setAutoRemove(false);
    return file.fileName();
}

// Writes the new content beside the file and puts it in the file's place only once all of it
// is on the disk: a full disk, a crash or a kill leaves the old file as it was.
bool writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const QString temporary = prepare(path, write);
    if (temporary.isEmpty())
        return false;
    if (!replaceFile(temporary, path)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QByteArray linesContent(const QStringList &lines)
{
    QByteArray content;
    for (const QString &line : lines)
        content += (line + lineEnd()).toUtf8();
    return content;
}

std::function<bool(QIODevice &)> jpegWriter(const QImage &image, int quality)
{
    return [&image, quality](QIODevice &file) {
        QImageWriter writer(&file, "jpg");
        writer.setQuality(quality);
        return writer.write(image);
    };
}

bool isLeftover(const QString &fileName, const QRegularExpression &finalName)
{
    const QString saved = finalNameOf(fileName);
    return !saved.isEmpty()
           && QRegularExpression(QRegularExpression::anchoredPattern(finalName.pattern()), finalName.patternOptions())
                  .match(saved)
                  .hasMatch();
}
}

QString lineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

bool writeLines(const QString &path, const QStringList &lines)
{
    const QByteArray content = linesContent(lines);
    return writeAtomically(path, [&content](QIODevice &file) { return file.write(content) == content.size(); });
}

bool writeBytes(const QString &path, const QByteArray &content)
{
    return writeAtomically(path, [&content](QIODevice &file) { return file.write(content) == content.size(); });
}

bool writeJpeg(const QString &path, const QImage &image, int quality)
{
    return !image.isNull() && writeAtomically(path, jpegWriter(image, quality));
}

QString prepareLines(const QString &path, const QStringList &lines)
{
    const QByteArray content = linesContent(lines);
    return prepare(path, [&content](QIODevice &file) { return file.write(content) == content.size(); });
}

QString prepareJpeg(const QString &path, const QImage &image, int quality)
{
    return image.isNull() ? QString() : prepare(path, jpegWriter(image, quality));
}

bool replace(const QString &temporary, const QString &path)
{
    return replaceFile(temporary, path);
}

bool syncFolder(const QString &folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

QString finalNameOf(const QString &temporaryFileName)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.(.+)") + QRegularExpression::escape(TemporaryMark)
                                              + QStringLiteral("[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = temporary.match(temporaryFileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

int removeLeftovers(const QString &folder, const QRegularExpression &finalName)
{
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || !isLeftover(entry.fileName(), finalName))
            continue;
        if (QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

}
