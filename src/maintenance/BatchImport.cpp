#include "maintenance/BatchImport.h"

#include "platform/BackgroundWork.h"

#include <QFutureWatcher>
#include <QThread>

BatchImport::BatchImport(QObject *parent)
    : QObject(parent)
{
}

BatchImport::~BatchImport()
{
    cancel();
}

void BatchImport::start(const ImportRequest &request, int wanted, const ImportSources::Limits &limits)
{
    cancel();
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_running = true;
    m_wanted = wanted;
    // One decode a core: a decode is mostly arithmetic on data already in memory.
    m_parallel = std::max(1, QThread::idealThreadCount());
    m_request = request;
    m_items.clear();
    m_results.clear();
    m_skipped.clear();
    m_next = 0;
    m_inFlight = 0;
    m_pictures = 0;
    m_failures = 0;
    Q_EMIT progress(0, 0);

    auto *watcher = new QFutureWatcher<ImportSources::Collected>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        collected(watcher->result());
    });
    // The task holds copies and the flag, never this object, which may be gone when it ends.
    watcher->setFuture(BackgroundWork::run([paths = request.paths, limits, flag = m_cancelled] {
        return ImportSources::collect(paths, limits, flag.get());
    }));
}

void BatchImport::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    m_running = false;
    // Their tasks finish on the pool; nobody is told.
    const auto watchers = findChildren<QFutureWatcherBase *>(Qt::FindDirectChildrenOnly);
    for (QFutureWatcherBase *watcher : watchers) {
        watcher->disconnect(this);
        watcher->deleteLater();
    }
}

void BatchImport::collected(const ImportSources::Collected &sources)
{
    if (!m_running)
        return;
    if (!m_request.picture.isEmpty()) {
        m_items.append(
            {QString(), m_request.picture, m_request.pictureName, false, QStringLiteral("the pasted picture")});
    }
    for (const ImportSources::File &file : sources.files)
        m_items.append({file.path, {}, file.fileName, true, file.shownName});
    for (const ImportSources::Skipped &skipped : sources.skipped)
        m_skipped.append({skipped.shownName, PictureBatch::reasonFor(skipped.reason)});
    for (const QString &address : std::as_const(m_request.remote))
        m_skipped.append({address, PictureBatch::Reason::NotLocal});
    m_results.resize(m_items.size());
    Q_EMIT progress(0, total());
    launchMore();
}

int BatchImport::total() const
{
    return int(std::min<qsizetype>(m_items.size(), qsizetype(m_wanted) + m_failures));
}

void BatchImport::launchMore()
{
    // Files are decoded in order and no further than needed: with a picture for every empty
    // tile in hand or on its way, the rest stay unopened.
    while (m_running && m_inFlight < m_parallel && m_pictures + m_inFlight < m_wanted && m_next < m_items.size()) {
        const qsizetype index = m_next++;
        const Item &item = m_items[index];
        auto *watcher = new QFutureWatcher<PictureBatch::Decoded>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, index] {
            watcher->deleteLater();
            decoded(index, watcher->result());
        });
        ++m_inFlight;
        watcher->setFuture(BackgroundWork::run([path = item.path, bytes = item.bytes] {
            return path.isEmpty() ? PictureBatch::decodeBytes(bytes) : PictureBatch::decodeFile(path);
        }));
    }
    if (m_running && m_inFlight == 0)
        finish();
}

void BatchImport::decoded(qsizetype index, const PictureBatch::Decoded &result)
{
    if (!m_running)
        return;
    --m_inFlight;
    m_results[index] = result;
    if (result.ok())
        ++m_pictures;
    else
        ++m_failures;
    const int done = int(m_next) - m_inFlight;
    const int all = total();
    launchMore();
    // Told last, with this object's work done: whoever shows the progress may run the event loop,
    // and other decodes come back meanwhile.
    if (m_running)
        Q_EMIT progress(done, all);
}

void BatchImport::finish()
{
    m_running = false;
    PictureBatch::Outcome outcome;
    outcome.leftOut = m_skipped;
    for (qsizetype k = 0; k < m_items.size(); ++k) {
        const Item &item = m_items[k];
        if (k >= m_next) {
            outcome.leftOut.append({item.shownName, PictureBatch::untriedReason(item.path)});
            continue;
        }
        const PictureBatch::Decoded &result = *m_results[k];
        if (!result.ok()) {
            outcome.leftOut.append({item.shownName, result.failure});
            continue;
        }
        outcome.pictures.append({result.tile, item.nameText, item.nameIsFileName, item.shownName});
    }
    Q_EMIT finished(outcome);
}
