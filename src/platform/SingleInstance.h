#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per data folder. The first launch holds a lock file in the folder (a
// crashed holder's lock is recognised as stale and taken over) and listens on a local socket; a
// later launch finds the lock held, asks the holder over that socket to come to the front, and
// ends without writing anything. Lock and socket are named after the data folder, so two users,
// or two data folders, never meet.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,            // this process holds the data folder from now on
        HandedOver,       // another process holds it and has been asked to come to the front
        HandOverFailed,   // another process holds it but could not be reached in time
    };

    // The data folder must exist: the lock file lives in it.
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the data folder, or hands over to its holder within the time given. Writes nothing
    // unless it returns First; then it keeps the lock and listens until it is destroyed.
    Claim claim(std::chrono::milliseconds patience = std::chrono::milliseconds(800));

    // The lock file's name in the data folder.
    static QString lockFileName();
    QString lockPath() const;
    // The local socket of this data folder, in the user's private runtime folder.
    QString serverName() const;

Q_SIGNALS:
    // A later launch asked for the program to come to the front.
    void activationRequested();

private:
    bool listen();
    void serve(QLocalSocket *socket);
    bool handOver(std::chrono::milliseconds patience);

    QString m_dataFolder;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
