#include "data/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

bool isRegular(const QString &path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
#else
    return QFileInfo(path).isFile();
#endif
}

bool open(QFile &file, const QString &path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the
    // descriptor is then kept only when it turns out to be a regular file.
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

QByteArray read(const QString &path, qint64 maxBytes, bool *ok)
{
    QFile file;
    const bool opened = open(file, path);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    return file.read(maxBytes);
}

namespace {
#ifdef Q_OS_UNIX
// What tells one state of a file from another: a write in place changes the time, a cut or an
// append the size too, a replacement the file itself.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const Identity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

bool identify(int fd, Identity &identity)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        return false;
    identity = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}
#endif
}

Whole readWhole(const QString &path, qint64 maxBytes)
{
    QFile file;
    if (!open(file, path))
        return {};
#ifdef Q_OS_UNIX
    Identity before;
    if (!identify(file.handle(), before))
        return {};
    const qint64 size = before.size;
#else
    const qint64 size = file.size();
#endif
    if (size > maxBytes)
        return {{}, Whole::Status::TooLarge};
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 count = file.read(bytes.data() + done, size - done);
        if (count < 0)
            return {};
        if (count == 0)
            return {{}, Whole::Status::Changed};
        done += count;
    }
    // Nothing may follow what the file held when it was opened.
    char more = 0;
    const qint64 extra = file.read(&more, 1);
    if (extra < 0)
        return {};
    if (extra > 0)
        return {{}, Whole::Status::Changed};
#ifdef Q_OS_UNIX
    Identity after;
    if (!identify(file.handle(), after))
        return {};
    if (!(after == before))
        return {{}, Whole::Status::Changed};
#endif
    return {bytes, Whole::Status::Read};
}

}
