#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
const QByteArray Request = "marvelo: come to the front\n";
const QByteArray Answer = "ok\n";
// A connection that says nothing sensible is dropped; the holder never waits on a caller.
constexpr int MaxRequestBytes = 256;
constexpr int CallerTimeLimitMs = 5000;
// How long a holder whose socket took the request may take to answer before it counts as busy
// (starting up, say): it reads the request once its event loop runs.
constexpr std::chrono::milliseconds AnswerPatience(1000);
const QString PrivateFolderName = QStringLiteral(".marvelo-private");

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

int openNoFollow(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder that this user alone owns and can enter, and that is not a link: nobody else can put
// anything in it. Returns a descriptor of it, or -1. The program's own private folder is made
// when missing and given back its private mode when it has lost it; a runtime folder that is
// not private is not ours to change.
int openPrivateFolder(const QString &path, bool ours, bool create)
{
    const QByteArray name = encoded(path);
    if (ours && create && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || ((info.st_mode & 077) != 0 && !(ours && create && ::fchmod(fd, 0700) == 0))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The address of a socket in a folder; through the folder's descriptor when the path itself is
// too long for a socket address. False when neither fits.
bool socketAddress(const QString &folder, int folderDescriptor, const QString &name, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    QByteArray path = encoded(folder + QLatin1Char('/') + name);
    if (path.size() >= qsizetype(sizeof address.sun_path))
        path = "/proc/self/fd/" + QByteArray::number(folderDescriptor) + '/' + encoded(name);
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

void writeHolder(int fd)
{
    // The format of Qt's lock files: process number, program and host, one a line. Only people
    // read it; the lock itself is what counts.
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + "\nMarvelo\n"
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
        const ssize_t written = ::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

bool sameFile(int fd, const QByteArray &path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
           && held.st_ino == named.st_ino;
}
}

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
{
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(20);
    m_socketName = QStringLiteral("marvelo-") + QString::fromLatin1(digest);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime))
        m_socketFolders.append(QDir::cleanPath(runtime));
    m_socketFolders.append(m_dataFolder + QLatin1Char('/') + PrivateFolderName);
    // Where the data folder itself cannot be written to, beside the sets.
    m_socketFolders.append(m_dataFolder + QStringLiteral("/Game Sets/") + PrivateFolderName);
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockFileName()
{
    return QStringLiteral(".marvelo.lock");
}

QString SingleInstance::lockPath() const
{
    return m_dataFolder + QLatin1Char('/') + lockFileName();
}

QString SingleInstance::serverName() const
{
    if (!m_socketFolder.isEmpty())
        return m_socketFolder + QLatin1Char('/') + m_socketName;
    // Where it would be made: the runtime folder if it is private, the program's own otherwise.
    for (const QString &folder : m_socketFolders) {
        const bool ours = folder.endsWith(PrivateFolderName);
        const int fd = openPrivateFolder(folder, ours, false);
        if (fd >= 0 || ours) {
            if (fd >= 0)
                ::close(fd);
            return folder + QLatin1Char('/') + m_socketName;
        }
    }
    return {};
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    for (;;) {
        switch (tryLock()) {
        case Attempt::Taken:
            listen();
            return Claim::First;
        case Attempt::Unusable:
            return Claim::NoLock;
        case Attempt::Held:
            break;
        }
        const auto remaining = std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
        if (askHolder(std::min(remaining, AnswerPatience)) != Asked::Unreachable)
            return Claim::HandedOver;
        // Nobody answers for the lock: its holder is ending (and lets go of it in a moment) or
        // has only just taken it and is not listening yet.
        if (deadline.hasExpired())
            return Claim::HandOverFailed;
        QThread::msleep(50);
    }
}

SingleInstance::Attempt SingleInstance::tryLock()
{
    // The data folder as a rule; beside "Game Sets" when the data folder cannot hold a lock file
    // (made read-only, say) while the sets can still be written; in the private folder when
    // neither can, so that one program per data folder still holds on this computer.
    const QString besideTheSets = m_dataFolder + QStringLiteral("/Game Sets/") + lockFileName();
    for (const QString &path : {lockPath(), besideTheSets}) {
        const Attempt attempt = tryLockAt(path);
        if (attempt != Attempt::Unusable)
            return attempt;
    }
    for (const QString &folder : std::as_const(m_socketFolders)) {
        const bool ours = folder.endsWith(PrivateFolderName);
        const int fd = openPrivateFolder(folder, ours, true);
        if (fd < 0)
            continue;
        ::close(fd);
        const Attempt attempt = tryLockAt(folder + QLatin1Char('/') + m_socketName + QStringLiteral(".lock"));
        if (attempt != Attempt::Unusable)
            return attempt;
    }
    return Attempt::Unusable;
}

SingleInstance::Attempt SingleInstance::tryLockAt(const QString &path)
{
    const QByteArray name = encoded(path);
    for (int round = 0; round < 4; ++round) {
        int fd = openNoFollow(name, O_RDWR | O_CREAT, 0644);
        bool writable = fd >= 0;
        // A lock file that this user may not write (a read-only folder, or the file of another
        // user) can still be locked through a descriptor for reading.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = openNoFollow(name, O_RDONLY);
        if (fd < 0) {
            // A link, a socket, a folder or a file nobody may open in the lock's place is not a
            // lock of ours: it goes, if the folder lets it, and the lock is made anew.
            const int error = errno;
            const bool foreign = error == ELOOP || error == EISDIR || error == ENXIO || error == EOPNOTSUPP
                                 || error == EACCES || error == EPERM;
            if (!foreign || (::unlink(name.constData()) != 0 && ::rmdir(name.constData()) != 0))
                return Attempt::Unusable;
            continue;
        }
        struct stat info
        {
        };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            // A FIFO or a device: opened without waiting, and never read.
            ::close(fd);
            if (::unlink(name.constData()) != 0)
                return Attempt::Unusable;
            continue;
        }
        int locked = -1;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(fd);
            return held ? Attempt::Held : Attempt::Unusable;
        }
        // Its last holder may have removed the file between our open and our lock; a lock on a
        // file nobody else can find holds nothing.
        if (!sameFile(fd, name)) {
            ::close(fd);
            continue;
        }
        if (writable)
            writeHolder(fd);
        m_lockDescriptor = fd;
        m_heldLock = path;
        return Attempt::Taken;
    }
    return Attempt::Unusable;
}

bool SingleInstance::listen()
{
    for (const QString &folder : std::as_const(m_socketFolders)) {
        const int folderDescriptor = openPrivateFolder(folder, folder.endsWith(PrivateFolderName), true);
        if (folderDescriptor < 0)
            continue;
        sockaddr_un address{};
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // We hold the lock, so whatever stands under the socket's name was left by a holder that died.
        ::unlinkat(folderDescriptor, encoded(m_socketName).constData(), 0);
        if (fd < 0 || !socketAddress(folder, folderDescriptor, m_socketName, address)
            || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
            if (fd >= 0)
                ::close(fd);
            ::close(folderDescriptor);
            continue;
        }
        m_server = new QLocalServer(this);
        if (!m_server->listen(qintptr(fd))) {
            delete m_server;
            m_server = nullptr;
            ::close(fd);
            ::unlinkat(folderDescriptor, encoded(m_socketName).constData(), 0);
            ::close(folderDescriptor);
            continue;
        }
        m_socketFolder = folder;
        m_socketFolderDescriptor = folderDescriptor;
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection())
                serve(socket);
        });
        return true;
    }
    return false;
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(CallerTimeLimitMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxRequestBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(MaxRequestBytes);
        if (line == Request) {
            socket->write(Answer);
            Q_EMIT activationRequested();
        }
        socket->disconnectFromServer();
    });
}

SingleInstance::Asked SingleInstance::askHolder(std::chrono::milliseconds patience) const
{
    const QDeadlineTimer deadline(patience);
    for (const QString &folder : m_socketFolders) {
        const int folderDescriptor = openPrivateFolder(folder, folder.endsWith(PrivateFolderName), false);
        if (folderDescriptor < 0)
            continue;
        // Only a socket this user made is spoken to.
        struct stat info
        {
        };
        sockaddr_un address{};
        const bool trusted =
            ::fstatat(folderDescriptor, encoded(m_socketName).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid()
            && socketAddress(folder, folderDescriptor, m_socketName, address);
        const int fd = trusted ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
        const bool connected =
            fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        // A full backlog: someone is listening, only busy.
        const bool busy = !connected && fd >= 0 && errno == EAGAIN;
        ::close(folderDescriptor);
        if (!connected) {
            if (fd >= 0)
                ::close(fd);
            if (busy)
                return Asked::Busy;
            continue;
        }
        Asked asked = Asked::Busy;
        qsizetype sent = 0;
        QByteArray reply;
        while (!deadline.hasExpired()) {
            pollfd watch{fd, short(sent < Request.size() ? POLLOUT : POLLIN), 0};
            const int ready = ::poll(&watch, 1, int(std::max<qint64>(1, deadline.remainingTime())));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            if (sent < Request.size()) {
                const ssize_t count =
                    ::send(fd, Request.constData() + sent, size_t(Request.size() - sent), MSG_NOSIGNAL);
                if (count < 0 && errno != EAGAIN && errno != EINTR) {
                    asked = Asked::Unreachable;
                    break;
                }
                sent += std::max<ssize_t>(0, count);
                continue;
            }
            char buffer[64];
            const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
            if (count < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (count <= 0) {
                // Closed before it answered: the holder went away with the request.
                asked = reply.startsWith(Answer) ? Asked::Answered : Asked::Unreachable;
                break;
            }
            reply.append(buffer, count);
            if (reply.startsWith(Answer)) {
                asked = Asked::Answered;
                break;
            }
        }
        ::close(fd);
        return asked;
    }
    return Asked::Unreachable;
}

void SingleInstance::release()
{
    if (m_server) {
        // Qt removes the socket file through the address it listened at, the folder's
        // descriptor included, so that descriptor goes last.
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_socketFolderDescriptor >= 0) {
        ::unlinkat(m_socketFolderDescriptor, encoded(m_socketName).constData(), 0);
        ::close(m_socketFolderDescriptor);
        m_socketFolderDescriptor = -1;
        m_socketFolder.clear();
    }
    if (m_lockDescriptor >= 0) {
        // Removed while still locked: whoever opened it meanwhile finds it gone once locked, and
        // makes a new one.
        const QByteArray name = encoded(m_heldLock);
        if (sameFile(m_lockDescriptor, name))
            ::unlink(name.constData());
        ::close(m_lockDescriptor);
        m_lockDescriptor = -1;
        m_heldLock.clear();
        // The program's private folders go with the last thing in them.
        for (const QString &folder : std::as_const(m_socketFolders)) {
            if (folder.endsWith(PrivateFolderName))
                ::rmdir(encoded(folder).constData());
        }
    }
}
