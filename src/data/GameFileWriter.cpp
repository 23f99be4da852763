#include "data/GameFileWriter.h"

#include "data/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

GameFileWriter::GameFileWriter(const QString &path)
    : m_path(path)
{
    // One thread: requests are carried out in the order they were made.
    m_thread.setMaxThreadCount(1);
}

GameFileWriter::~GameFileWriter()
{
    finish();
}

void GameFileWriter::save(const QStringList &lines)
{
    ask({false, lines});
}

void GameFileWriter::remove()
{
    ask({true, {}});
}

void GameFileWriter::finish()
{
    m_thread.waitForDone();
}

void GameFileWriter::ask(Request request)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_pending = std::move(request);
    }
    // Each request queues one run; a run finds the latest request, or nothing when an earlier
    // run has already carried it out.
    m_thread.start([this] { runPending(); });
}

void GameFileWriter::runPending()
{
    std::optional<Request> request;
    {
        const QMutexLocker lock(&m_mutex);
        request.swap(m_pending);
    }
    if (!request)
        return;
    bool done = false;
    if (request->remove) {
        // A link is removed, never what it leads to.
        const QFileInfo file(m_path);
        done = (!file.exists() && !file.isSymLink()) || QFile::remove(m_path);
    } else {
        done = AtomicFile::writeLines(m_path, request->lines);
    }
    // The game goes on whatever the disk does; a host who starts the program from a terminal
    // learns once that it cannot be offered back after a crash.
    if (!done && !m_failed.exchange(true))
        std::fprintf(stderr, "Marvelo: cannot keep the game in play in %s; it cannot be offered back after a crash.\n",
                     qPrintable(QDir::toNativeSeparators(m_path)));
}
