#include "data/GameSetFiles.h"

#include "data/AtomicFile.h"
#include "data/BuiltInNames.h"
#include "data/PictureDecoder.h"
#include "data/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {
const QString PictureSuffix = QStringLiteral(".jpg");
const QString NamesSuffix = QStringLiteral(".txt");
const QString ChangeSuffix = QStringLiteral(".marvelo-change");
constexpr qint64 MaxNamesFileRead = 1 << 20;
constexpr qint64 MaxChangeRecordRead = 64 * 1024;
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

QString GameSetFiles::changeRecordPath(const QString &setName) const
{
    return m_folder + QStringLiteral("/.") + setName + ChangeSuffix;
}

bool GameSetFiles::writeSet(const QString &setName, const QImage &composite, const TileNames &names,
                            const std::function<void(SetChangeStep)> &afterStep) const
{
    if (!isOpenableName(setName))
        return false;
    const auto step = [&afterStep](SetChangeStep done) {
        if (afterStep)
            afterStep(done);
    };
    const QString picture = picturePath(setName);
    const QString namesFile = namesPath(setName);
    // Once the change is recorded it must land: what would stop a file from being replaced (a
    // folder or the like in its place) stops the change before it begins.
    for (const QString &path : {picture, namesFile}) {
        const QFileInfo existing(path);
        if (existing.exists() && !existing.isFile())
            return false;
    }
    const QString newPicture = AtomicFile::prepareJpeg(picture, composite);
    if (newPicture.isEmpty())
        return false;
    step(SetChangeStep::PictureWritten);
    const QString newNames = AtomicFile::prepareLines(namesFile, {joinNames(names)});
    if (newNames.isEmpty()) {
        QFile::remove(newPicture);
        return false;
    }
    step(SetChangeStep::NamesWritten);
    // The record names the two new files; written in one step, it is the moment the change is made.
    const QString record = changeRecordPath(setName);
    if (!AtomicFile::writeLines(record, {QFileInfo(newPicture).fileName(), QFileInfo(newNames).fileName()})
        || !AtomicFile::syncFolder(m_folder)) {
        QFile::remove(record);
        QFile::remove(newPicture);
        QFile::remove(newNames);
        return false;
    }
    step(SetChangeStep::Committed);
    bool replaced = AtomicFile::replace(newPicture, picture);
    step(SetChangeStep::PictureReplaced);
    replaced = AtomicFile::replace(newNames, namesFile) && replaced;
    step(SetChangeStep::NamesReplaced);
    // A rename that failed is tried once more now; failing again, the next start-up completes it.
    if (!replaced && recoverChanges() == 0)
        return false;
    AtomicFile::syncFolder(m_folder);
    QFile::remove(record);
    step(SetChangeStep::Finished);
    return true;
}

int GameSetFiles::recoverChanges() const
{
    int completed = 0;
    const QFileInfoList records =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + ChangeSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &record : records) {
        const QString recordName = record.fileName();
        if (record.isSymLink() || !recordName.startsWith(QLatin1Char('.')))
            continue;
        const QString setName = recordName.mid(1).chopped(ChangeSuffix.size());
        if (!isOpenableName(setName))
            continue;
        const QByteArray text = RegularFile::read(record.filePath(), MaxChangeRecordRead);
        bool intact = true;
        for (const QByteArray &line : text.split('\n')) {
            const QString fileName = QString::fromUtf8(line).trimmed();
            if (fileName.isEmpty())
                continue;
            // Only the new files of this very set, as the change wrote them, are put in place.
            const QString target = AtomicFile::finalNameOf(fileName);
            const bool ofThisSet =
                target.compare(setName + NamesSuffix) == 0
                || (target.size() == setName.size() + PictureSuffix.size() && target.startsWith(setName)
                    && target.endsWith(PictureSuffix, Qt::CaseInsensitive));
            if (fileName.contains(QLatin1Char('/')) || !ofThisSet)
                continue;
            const QString path = m_folder + QLatin1Char('/') + fileName;
            const QFileInfo file(path);
            // Already in place: the change went this far before it was cut short.
            if (!file.exists() && !file.isSymLink())
                continue;
            if (file.isSymLink() || !file.isFile() || !AtomicFile::replace(path, m_folder + QLatin1Char('/') + target))
                intact = false;
        }
        if (!intact)
            continue;
        AtomicFile::syncFolder(m_folder);
        if (QFile::remove(record.filePath()))
            ++completed;
    }
    return completed;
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
    // Read whole before decoding: a file cut short or rewritten meanwhile is unreadable, never
    // half of one version and half of another.
    const RegularFile::Whole file = RegularFile::readWhole(path, PictureDecoder::MaxFileBytes);
    if (file.status != RegularFile::Whole::Status::Read)
        return {};
    return PictureDecoder::decode(
               file.bytes,
               [](QImageReader &reader) {
                   const QSize stored = reader.size();
                   if (!stored.isValid())
                       return true;
                   const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
                   if (limit > 0 && qint64(stored.width()) * stored.height() * 4 > limit)
                       return false;
                   // Only the composite's own area is ever used: the decoder makes no more of a larger
                   // picture, so that its last pass stays short however large the picture says it is.
                   const QSize used = stored.boundedTo(QSize(TileGrid::CompositeWidth, TileGrid::CompositeHeight));
                   if (used != stored)
                       reader.setClipRect(QRect(QPoint(0, 0), used));
                   return true;
               })
        .image;
}
