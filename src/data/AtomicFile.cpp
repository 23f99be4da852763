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

bool replace(const QString &temporary, const QString &path)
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

// Writes the new content beside the file and puts it in the file's place only once all of it
// is on the disk: a full disk, a crash or a kill leaves the old file as it was.
bool writeAtomically(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    // A file made read-only stays as it is, although its folder would let it be replaced.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable())
        return false;
    QTemporaryFile file(temporaryTemplate(path));
    if (!file.open())
        return false;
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
        return false;
    file.close();
    if (!replace(file.fileName(), path))
        return false;
    file.setAutoRemove(false);
    return true;
}

bool isLeftover(const QString &fileName, const QRegularExpression &finalName)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.(.+)") + QRegularExpression::escape(TemporaryMark)
                                              + QStringLiteral("[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch match = temporary.match(fileName);
    return match.hasMatch()
           && QRegularExpression(QRegularExpression::anchoredPattern(finalName.pattern()), finalName.patternOptions())
                  .match(match.captured(1))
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
    QByteArray content;
    for (const QString &line : lines)
        content += (line + lineEnd()).toUtf8();
    return writeAtomically(path, [&content](QIODevice &file) { return file.write(content) == content.size(); });
}

bool writeBytes(const QString &path, const QByteArray &content)
{
    return writeAtomically(path, [&content](QIODevice &file) { return file.write(content) == content.size(); });
}

bool writeJpeg(const QString &path, const QImage &image, int quality)
{
    if (image.isNull())
        return false;
    return writeAtomically(path, [&image, quality](QIODevice &file) {
        QImageWriter writer(&file, "jpg");
        writer.setQuality(quality);
        return writer.write(image);
    });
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
