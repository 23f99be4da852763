#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const QByteArray Request = "marvelo: come to the front\n";
const QByteArray Answer = "ok\n";
// A connection that says nothing sensible is dropped; the holder never waits on a caller.
constexpr int MaxRequestBytes = 256;
constexpr int CallerTimeLimitMs = 5000;
// Unix socket paths are short; a longer one goes to the temporary folder instead.
constexpr qsizetype MaxSocketPath = 100;

QString ownerTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return QString();
#endif
}

// Whatever stands at the lock's path that is not a regular file would make the lock's own
// reading of its holder stall (a FIFO) or follow somewhere else (a link): it is not ours, and is
// removed. False when something stays that a lock file cannot be made in place of.
bool clearForeignLock(const QString &path)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    if (::lstat(name.constData(), &info) != 0 || S_ISREG(info.st_mode))
        return true;
    QFile::remove(path);
    return ::lstat(name.constData(), &info) != 0;
#else
    Q_UNUSED(path);
    return true;
#endif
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
    const QString name = QStringLiteral("marvelo-") + QString::fromLatin1(digest);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || folder.size() + name.size() + 1 > MaxSocketPath)
        folder = QDir::tempPath();
    // The temporary folder is shared by every user: the user's number keeps the names apart.
    m_serverName = folder + QLatin1Char('/') + name + QLatin1Char('-') + ownerTag();
}

SingleInstance::~SingleInstance() = default;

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
    return m_serverName;
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience)
{
    // A folder the lock cannot be made in cannot be written by anyone: nothing to protect.
    if (!clearForeignLock(lockPath()))
        return Claim::First;
    auto lock = std::make_unique<QLockFile>(lockPath());
    // Held for the whole run: only a holder that is no longer running makes the lock stale,
    // never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        listen();
        return Claim::First;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Claim::First;
    return handOver(patience) ? Claim::HandedOver : Claim::HandOverFailed;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    if (m_server->listen(m_serverName))
        return true;
    // We hold the lock, so a socket left under this name belongs to a holder that has died.
    QLocalServer::removeServer(m_serverName);
    return m_server->listen(m_serverName);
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

bool SingleInstance::handOver(std::chrono::milliseconds patience)
{
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    // The holder may have taken the lock an instant ago and not be listening yet.
    for (;;) {
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(Request);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
        return false;
    // The request is with the holder now; its answer only says it has come to the front, and a
    // holder busy starting up reads the request later all the same.
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    return true;
}
