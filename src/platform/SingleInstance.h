#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QLocalServer;
class QLocalSocket;

// One running program per data folder. The first launch holds a lock file and listens on a local
// socket; a later launch finds the lock held, asks the holder over that socket to come to the
// front, and ends without writing anything.
//
// The lock is the system's own lock on the open file (flock), which ends with the process that
// holds it: a lock file left by a crash, or one that is empty, garbled or from another program,
// is simply locked again, and no companion file is ever needed. It lives in the data folder;
// where that folder cannot hold it, beside "Game Sets"; failing both, in the private folder
// below. With no lock anywhere the program refuses to run rather than run twice.
//
// The socket lives only in a folder that this user alone owns and can enter: the runtime folder
// when it is so, or else a private folder the program makes in the data folder. A socket there
// that another user made is never spoken to.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,            // this process holds the data folder from now on
        HandedOver,       // another process holds it and has been asked to come to the front
        HandOverFailed,   // another process holds it but could not be reached in time
        NoLock,           // no lock can be made for this data folder anywhere
    };

    // The data folder should exist: the lock file lives in it.
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the data folder, or hands over to its holder. A holder that is ending (it answers
    // no more, or has just let go) is waited for, up to the patience given, and the folder taken
    // once it is free. Writes nothing unless it returns First; then it keeps the lock and listens
    // until release() or destruction.
    Claim claim(std::chrono::milliseconds patience = std::chrono::milliseconds(3000));
    // Stops listening and lets go of the lock, so that a new launch can start at once.
    void release();

    static QString lockFileName();
    // The lock file in the data folder, where it is as a rule.
    QString lockPath() const;
    // The lock file this process holds; empty unless it holds one.
    QString heldLockPath() const { return m_heldLock; }
    // The local socket of this data folder.
    QString serverName() const;

Q_SIGNALS:
    // A later launch asked for the program to come to the front.
    void activationRequested();

private:
    enum class Attempt {
        Taken,
        Held,
        Unusable
    };
    Attempt tryLock();
    Attempt tryLockAt(const QString &path);
    bool listen();
    void serve(QLocalSocket *socket);
    enum class Asked {
        Answered,      // the holder said it comes to the front
        Busy,          // the holder took the request but has not answered yet: it reads it later
        Unreachable,   // nobody listens, or the connection closed unanswered
    };
    Asked askHolder(std::chrono::milliseconds patience) const;

    QString m_dataFolder;
    QString m_socketName;          // file name of the socket in a private folder
    QStringList m_socketFolders;   // private folders the socket may be in, in order
    QString m_heldLock;
    int m_lockDescriptor = -1;
    int m_socketFolderDescriptor = -1;   // keeps a long folder path reachable for the socket
    QString m_socketFolder;
    QLocalServer *m_server = nullptr;
};
