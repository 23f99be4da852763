#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <optional>

// Keeps one small file of the program's own up to date without making the user-interface thread
// wait for the disk: saves (atomic, as every save of the program) and the removal run one after
// another, in the order asked, on a thread of their own. A save that a later request has
// replaced before it began is skipped, so a slow disk only ever falls behind by one.
class GameFileWriter
{
public:
    explicit GameFileWriter(const QString &path);
    // Waits for what was asked to be done.
    ~GameFileWriter();
    GameFileWriter(const GameFileWriter &) = delete;
    GameFileWriter &operator=(const GameFileWriter &) = delete;

    const QString &path() const { return m_path; }

    // Replaces the file with these lines, each followed by the platform's line end.
    void save(const QStringList &lines);
    // Deletes the file, whatever stands in its place, if it is there.
    void remove();
    // Waits until everything asked so far is done.
    void finish();
    // Whether any save or removal asked so far failed.
    bool hasFailed() const { return m_failed; }

private:
    struct Request
    {
        bool remove = false;
        QStringList lines;
    };
    void ask(Request request);
    void runPending();

    QString m_path;
    QMutex m_mutex;
    std::optional<Request> m_pending;
    std::atomic<bool> m_failed = false;
    QThreadPool m_thread;
};
