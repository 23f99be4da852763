/*
 * Gathers the files under the paths given and records every entry it leaves out, with a reason.
 * collect counts each path against the entry limit and passes them to level at depth 0. level
 * sorts one level by a case-insensitive, numeric collation, takes that level's files, then goes
 * into its folders one by one. Files are kept once per canonical path, folders are entered once
 * per canonical path, and the optional cancel flag is checked between folders and between entries.
 */
#include "maintenance/ImportSources.h"

#include "data/RegularFile.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace ImportSources {

namespace {

QCollator nameCollator()
{
    // Numeric mode puts "img2" before "img10".
    QLocale locale;
    // The C locale orders by code unit, "img10" before "img2" and "Zebra" before "apple";
    // nobody sorts their files that way.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

struct Entry
{
    QFileInfo info;
    // The path from the given item down to this entry, used in skipped reports and in the
    // collected files.
    QString shownName;
};

class Walk
{
public:
    // cancelled may be null; the walk then never stops early.
    Walk(const Limits &limits, const std::atomic_bool *cancelled)
        : m_limits(limits)
        , m_cancelled(cancelled)
        , m_collator(nameCollator())
    {
    }

    Collected result;

    // One level: its files in name order, then its folders in name order.
    void level(QList<Entry> entries, int depth)
    {
        // A key per name, made once: a folder of thousands of photos is sorted in a blink.
        QList<std::pair<QCollatorSortKey, qsizetype>> keys;
        keys.reserve(entries.size());
        for (qsizetype k = 0; k < entries.size(); ++k)
            keys.append({m_collator.sortKey(entries[k].info.fileName()), k});
        // Names that collate as equal fall back to exact comparison, then to their first order. So
        // "Photo.jpg" comes before "photo.jpg", and the order never depends on the sort.
        std::sort(keys.begin(), keys.end(), [&entries](const auto &a, const auto &b) {
            const int order = a.first.compare(b.first);
            if (order != 0)
                return order < 0;
            const QString nameA = entries[a.second].info.fileName();
            const QString nameB = entries[b.second].info.fileName();
            return nameA != nameB ? nameA < nameB : a.second < b.second;
        });
        QList<Entry> sorted;
        sorted.reserve(entries.size());
        for (const auto &key : std::as_const(keys))
            sorted.append(entries[key.second]);
        entries = std::move(sorted);
        QList<Entry> folders;
        // All of a level's files come before anything found in its subfolders.
        for (const Entry &entry : std::as_const(entries)) {
            if (entry.info.isDir())
                folders.append(entry);
            else
                file(entry);
        }
        for (const Entry &folderEntry : std::as_const(folders)) {
            if (stopped())
                return;
            folder(folderEntry, depth);
        }
    }

    bool stopped() const { return m_cancelled && m_cancelled->load(); }
    // Counts every entry seen across the whole walk, folders and given paths included.
    bool full() const { return m_entries >= m_limits.maxEntries; }
    void count() { ++m_entries; }

private:
    void file(const Entry &entry)
    {
        const QString path = entry.info.absoluteFilePath();
        // Looked at by stat, never opened: a FIFO would wait for a writer.
        if (!RegularFile::isRegular(path)) {
            result.skipped.append({entry.shownName, entry.info.exists() ? Reason::NotAFile : Reason::Missing});
            return;
        }
        const QString canonical = entry.info.canonicalFilePath();
        // One file reached twice, through a link or given twice, is collected only once.
        if (m_files.contains(canonical)) {
            result.skipped.append({entry.shownName, Reason::Duplicate});
            return;
        }
        m_files.insert(canonical);
        result.files.append({path, entry.shownName, entry.info.fileName()});
    }

    void folder(const Entry &entry, int depth)
    {
        const QString canonical = entry.info.canonicalFilePath();
        // A folder reached a second time by any route is reported as LinkLoop.
        if (m_folders.contains(canonical)) {
            result.skipped.append({entry.shownName, Reason::LinkLoop});
            return;
        }
        m_folders.insert(canonical);
        // With maxDepth 2, a given folder and its subfolders are read, but the folders inside
        // those subfolders are reported as TooDeep.
        if (depth >= m_limits.maxDepth) {
            result.skipped.append({entry.shownName, Reason::TooDeep});
            return;
        }
        // Listing a folder needs both read and execute permission.
        if (!entry.info.isReadable() || !entry.info.isExecutable()) {
            result.skipped.append({entry.shownName, Reason::Unreadable});
            return;
        }
        // Hidden entries are what a file manager does not show either (".thumbnails", "._IMG").
        // System entries are FIFOs, devices, sockets and links that lead nowhere.
        QDirIterator it(entry.info.absoluteFilePath(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        QList<Entry> children;
        while (it.hasNext()) {
            // When the walk is cancelled, the entries gathered in this folder are dropped without
            // being walked.
            if (stopped())
                return;
            // Once the limit is reached, the rest of this folder is left out with one report. The
            // entries read so far are still walked.
            if (full()) {
                result.skipped.append({entry.shownName, Reason::TooManyFiles});
                break;
            }
            it.next();
            count();
            children.append({it.fileInfo(), entry.shownName + QLatin1Char('/') + it.fileName()});
        }
        level(std::move(children), depth + 1);
    }

    const Limits &m_limits;
    const std::atomic_bool *m_cancelled;
    QCollator m_collator;
    QSet<QString> m_files;
    QSet<QString> m_folders;
    int m_entries = 0;
};
}

Collected collect(const QStringList &paths, const Limits &limits, const std::atomic_bool *cancelled)
{
    Walk walk(limits, cancelled);
    QList<Entry> dropped;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(QDir::cleanPath(path));
        if (walk.full()) {
            walk.result.skipped.append({info.fileName(), Reason::TooManyFiles});
            continue;
        }
        walk.count();
        dropped.append({info, info.fileName()});
    }
    walk.level(std::move(dropped), 0);
    return std::move(walk.result);
}

// Falls back to exact comparison, so two different names never compare as equal.
bool nameLess(const QString &a, const QString &b)
{
    const int order = nameCollator().compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

}
