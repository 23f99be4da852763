#pragma once

#include "maintenance/ImportRequest.h"
#include "maintenance/ImportSources.h"
#include "maintenance/PictureBatch.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

// Turns a drop or a paste into pictures without holding up the user-interface thread: the
// folders are listed, then the files read and decoded on the program's background pool, a few
// at a time and in order, until there are as many pictures as the set has empty tiles. Files
// after that are not opened. Nothing is written here.
class BatchImport : public QObject
{
    Q_OBJECT
public:
    explicit BatchImport(QObject *parent = nullptr);
    // Cancels; work already running on the pool ends on its own and is thrown away.
    ~BatchImport() override;

    // wanted: how many pictures can be used at most (the empty tiles).
    void start(const ImportRequest &request, int wanted, const ImportSources::Limits &limits = {});
    // Stops at once: finished is not emitted.
    void cancel();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // done of total files decoded; total 0 while the folders are still being listed.
    void progress(int done, int total);
    void finished(const PictureBatch::Outcome &outcome);

private:
    struct Item
    {
        QString path;       // empty for a pasted picture
        QByteArray bytes;   // a pasted picture
        QString nameText;   // the text the picture's name is made from
        bool nameIsFileName = true;
        QString shownName;
    };

    void collected(const ImportSources::Collected &sources);
    void launchMore();
    void decoded(qsizetype index, const PictureBatch::Decoded &result);
    void finish();
    int total() const;

    std::shared_ptr<std::atomic_bool> m_cancelled;
    bool m_running = false;
    int m_wanted = 0;
    int m_parallel = 1;
    ImportRequest m_request;
    QList<Item> m_items;
    QList<std::optional<PictureBatch::Decoded>> m_results;
    QList<PictureBatch::LeftOut> m_skipped;
    qsizetype m_next = 0;
    int m_inFlight = 0;
    int m_pictures = 0;
    int m_failures = 0;
};
