#include "data/SetFingerprint.h"

#include "data/GameSetFiles.h"
#include "data/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>

namespace SetFingerprint {

namespace {
// Each file enters with its length first, so that bytes moved from the end of the picture to
// the start of the names file can never give the same fingerprint.
bool addFile(QCryptographicHash &hash, const QString &path)
{
    QFile file;
    if (!RegularFile::open(file, path))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > MaxFileBytes)
        return false;
    hash.addData(QByteArray(QByteArray::number(size) + ':'));
    constexpr qint64 Chunk = 1 << 16;
    qint64 read = 0;
    while (read <= size) {
        const QByteArray bytes = file.read(Chunk);
        if (bytes.isEmpty())
            break;
        read += bytes.size();
        hash.addData(bytes);
    }
    // A file that changed its length while it was read is not the file that was measured.
    return read == size && file.error() == QFileDevice::NoError;
}
}

QByteArray of(const GameSetFiles &files, const QString &setName)
{
    if (!GameSetFiles::isOpenableName(setName))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!addFile(hash, files.picturePath(setName)) || !addFile(hash, files.namesPath(setName)))
        return {};
    return hash.result().toHex();
}

}
