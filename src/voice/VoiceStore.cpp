#include "voice/VoiceStore.h"

#include "data/AtomicFile.h"
#include "data/GameSetFiles.h"
#include "data/RegularFile.h"
#include "data/TileGrid.h"
#include "voice/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString Suffix = QStringLiteral(".voices");

bool validTile(int tile)
{
    return tile >= 0 && tile < TileGrid::Count;
}
}

VoiceStore::VoiceStore(const QString &gameSetsFolder)
    : m_folder(gameSetsFolder)
{
}

QString VoiceStore::folderName(const QString &setName)
{
    return setName + Suffix;
}

QString VoiceStore::fileName(int tile)
{
    return QStringLiteral("tile-%1.wav").arg(tile + 1, 2, 10, QLatin1Char('0'));
}

QString VoiceStore::folderPath(const QString &setName) const
{
    return m_folder + QLatin1Char('/') + folderName(setName);
}

QString VoiceStore::filePath(const QString &setName, int tile) const
{
    return folderPath(setName) + QLatin1Char('/') + fileName(tile);
}

bool VoiceStore::save(const QString &setName, int tile, const VoiceClip &clip) const
{
    // The set's name is a file name stem here as for its two files, with the same rules.
    if (!validTile(tile) || clip.isEmpty() || !GameSetFiles::isOpenableName(setName))
        return false;
    const QString folder = folderPath(setName);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    // What an earlier save of this tile, cut off by a crash, may have left behind.
    AtomicFile::removeLeftovers(folder, QRegularExpression(QRegularExpression::escape(fileName(tile))));
    return AtomicFile::writeBytes(filePath(setName, tile), WaveFile::encode(clip));
}

std::optional<VoiceClip> VoiceStore::load(const QString &setName, int tile) const
{
    if (!validTile(tile) || !GameSetFiles::isOpenableName(setName))
        return std::nullopt;
    bool ok = false;
    // One byte more than allowed tells a file that is too large without reading all of it.
    const QByteArray data = RegularFile::read(filePath(setName, tile), WaveFile::MaxBytes + 1, &ok);
    if (!ok)
        return std::nullopt;
    return WaveFile::decode(data);
}

bool VoiceStore::remove(const QString &setName, int tile) const
{
    if (!validTile(tile) || !GameSetFiles::isOpenableName(setName))
        return true;
    const QString path = filePath(setName, tile);
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return true;
    return QFile::remove(path);
}

bool VoiceStore::removeAll(const QString &setName) const
{
    if (!GameSetFiles::isOpenableName(setName))
        return true;
    const QString folder = folderPath(setName);
    const QFileInfo info(folder);
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!info.isDir())
        return true;
    bool allGone = true;
    for (int tile = 0; tile < TileGrid::Count; ++tile)
        allGone = remove(setName, tile) && allGone;
    static const QRegularExpression tileFile(QStringLiteral("tile-\\d\\d\\.wav"));
    AtomicFile::removeLeftovers(folder, tileFile);
    // Fails, and leaves the folder, when something of the user's own is still in it.
    QDir().rmdir(folder);
    return allGone;
}
