#include "data/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace AtomicFile {

namespace {
// QSaveFile::commit() writes out what is still buffered while it closes the file, but a write that
// fails there (a full disk) is not counted: commit() then renames the cut-off file over the old one
// and reports success. So everything is pushed to the disk first, where a failure can still be seen,
// and the old file kept.
bool commitComplete(QSaveFile &file)
{
    bool written = file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool isLeftover(const QString &fileName, const QRegularExpression &finalName)
{
    // QSaveFile writes "<final name>.XXXXXX" and renames it over the final file when complete.
    static const QRegularExpression temporarySuffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QRegularExpressionMatch suffix = temporarySuffix.match(fileName);
    if (!suffix.hasMatch())
        return false;
    const QString finalFileName = fileName.left(suffix.capturedStart());
    return QRegularExpression(QRegularExpression::anchoredPattern(finalName.pattern()), finalName.patternOptions())
        .match(finalFileName)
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray content;
    for (const QString &line : lines)
        content += (line + lineEnd()).toUtf8();
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return commitComplete(file);
}

bool writeJpeg(const QString &path, const QImage &image, int quality)
{
    if (image.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return commitComplete(file);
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
