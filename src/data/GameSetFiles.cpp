#include "data/GameSetFiles.h"

#include "data/AtomicFile.h"
#include "data/BuiltInNames.h"
#include "data/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {
const QString PictureSuffix = QStringLiteral(".jpg");
const QString NamesSuffix = QStringLiteral(".txt");
constexpr qint64 MaxNamesFileRead = 1 << 20;
}

GameSetFiles::GameSetFiles(const QString &folder)
    : m_folder(folder)
{
}

bool GameSetFiles::folderExists() const
{
    return QFileInfo(m_folder).isDir();
}

bool GameSetFiles::ensureFolder() const
{
    return QDir().mkpath(m_folder);
}

QString GameSetFiles::picturePath(const QString &setName) const
{
    const QString exact = m_folder + QLatin1Char('/') + setName + PictureSuffix;
    if (RegularFile::isRegular(exact))
        return exact;
    // The listing takes the ending in any letter case ("Photo.JPG" from a camera is the set
    // "Photo"), so reading, writing and deleting must reach that same file, not a missing "Photo.jpg".
    const QStringList entries = QDir(m_folder).entryList(QDir::Files, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.size() == setName.size() + PictureSuffix.size() && entry.startsWith(setName)
            && entry.endsWith(PictureSuffix, Qt::CaseInsensitive)
            && RegularFile::isRegular(m_folder + QLatin1Char('/') + entry))
            return m_folder + QLatin1Char('/') + entry;
    }
    return exact;
}

QString GameSetFiles::namesPath(const QString &setName) const
{
    return m_folder + QLatin1Char('/') + setName + NamesSuffix;
}

QStringList GameSetFiles::list(Listing listing) const
{
    QStringList names;
    if (!folderExists())
        return names;
    const QDir dir(m_folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &entry : entries) {
        if (!entry.endsWith(PictureSuffix, Qt::CaseInsensitive))
            continue;
        const QString setName = entry.chopped(PictureSuffix.size());
        if (!isOpenableName(setName))
            continue;
        // A FIFO, a device or a link to one is no picture, and reading it could stall the program.
        if (!RegularFile::isRegular(dir.filePath(entry)))
            continue;
        switch (listing) {
        case Listing::Complete:
            if (!isComplete(setName))
                continue;
            break;
        case Listing::UserSets:
            if (BuiltInNames::isBuiltIn(setName))
                continue;
            break;
        case Listing::All:
            break;
        }
        names.append(setName);
    }
    return names;
}

bool GameSetFiles::isComplete(const QString &setName) const
{
    if (!isOpenableName(setName))
        return false;
    bool ok = false;
    const QString line = readFirstLine(namesPath(setName), &ok);
    if (!ok)
        return false;
    const TileNames names = splitNames(line);
    return std::none_of(names.begin(), names.end(), [](const QString &name) { return name.isEmpty(); });
}

bool GameSetFiles::exists(const QString &setName) const
{
    return isOpenableName(setName) && RegularFile::isRegular(picturePath(setName))
           && RegularFile::isRegular(namesPath(setName));
}

GameSetContents GameSetFiles::read(const QString &setName) const
{
    GameSetContents set;
    set.composite = isOpenableName(setName) ? loadPicture(picturePath(setName)) : QImage();
    const QImage composite = set.composite.convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < TileGrid::Count; ++i) {
        QImage tile = TileGrid::blankTile();
        if (!composite.isNull()) {
            QPainter painter(&tile);
            painter.drawImage(QPoint(0, 0), composite,
                              QRect(TileGrid::origin(i), QSize(TileGrid::Side, TileGrid::Side)));
        }
        set.tiles[i] = tile;
    }
    set.names = readNames(setName);
    return set;
}

TileNames GameSetFiles::readNames(const QString &setName) const
{
    if (!isOpenableName(setName))
        return {};
    return splitNames(readFirstLine(namesPath(setName)));
}

bool GameSetFiles::writeComposite(const QString &setName, const QImage &composite) const
{
    return isOpenableName(setName) && AtomicFile::writeJpeg(picturePath(setName), composite);
}

bool GameSetFiles::writeNames(const QString &setName, const TileNames &names) const
{
    return isOpenableName(setName) && AtomicFile::writeLines(namesPath(setName), {joinNames(names)});
}

bool GameSetFiles::remove(const QString &setName) const
{
    if (!isOpenableName(setName))
        return false;
    bool removed = true;
    for (const QString &path : {picturePath(setName), namesPath(setName)}) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            removed = false;
    }
    return removed;
}

bool GameSetFiles::isOpenableName(const QString &setName)
{
    // Hidden names (".", ".." and the program's own temporary files among them) are never sets.
    // Control characters would break the one-line preferences file the set in play is kept in.
    if (setName.isEmpty() || setName.startsWith(QLatin1Char('.')))
        return false;
#ifdef Q_OS_WIN
    const QString separators = QStringLiteral("/\\:");
#else
    const QString separators = QStringLiteral("/");
#endif
    for (const QChar c : setName) {
        if (c.category() == QChar::Other_Control || separators.contains(c))
            return false;
    }
    return true;
}

bool GameSetFiles::isSafeName(const QString &setName)
{
    if (!isOpenableName(setName))
        return false;
    // Characters some systems forbid in file names: a set made here can be copied to any of them.
    for (const QChar c : setName) {
        if (QStringLiteral("\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

TileNames GameSetFiles::splitNames(const QString &line)
{
    TileNames names;
    const QStringList fields = line.split(QLatin1Char(','));
    for (int i = 0; i < TileGrid::Count && i < fields.size(); ++i)
        names[i] = fields[i];
    return names;
}

QString GameSetFiles::joinNames(const TileNames &names)
{
    return QStringList(names.begin(), names.end()).join(QLatin1Char(','));
}

QString GameSetFiles::readFirstLine(const QString &path, bool *ok)
{
    bool opened = false;
    QByteArray bytes = RegularFile::read(path, MaxNamesFileRead, &opened);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const qsizetype end = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    qsizetype cut = end;
    if (cr >= 0 && (cut < 0 || cr < cut))
        cut = cr;
    if (cut >= 0)
        bytes.truncate(cut);
    return QString::fromUtf8(bytes);
}

QImage GameSetFiles::loadPicture(const QString &path)
{
    QFile file;
    if (!RegularFile::open(file, path))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
