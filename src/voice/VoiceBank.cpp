/*
 * Caches one entry per tile of the current set. load fills every entry, and clip refreshes a
 * single entry on demand when the file's presence, modification time or size differs from what was
 * recorded at its last read.
 */
#include "voice/VoiceBank.h"

#include <QFileInfo>

VoiceBank::VoiceBank(const QString &gameSetsFolder)
    : m_store(gameSetsFolder)
{
}

void VoiceBank::load(const QString &setName)
{
    // The name is stored before reading because read uses it; with an empty name every entry comes
    // back absent.
    m_setName = setName;
    for (int tile = 0; tile < TileGrid::Count; ++tile)
        m_entries[size_t(tile)] = read(tile);
}

VoiceBank::Entry VoiceBank::read(int tile) const
{
    Entry entry;
    if (m_setName.isEmpty())
        return entry;
    const QFileInfo file(m_store.filePath(m_setName, tile));
    entry.present = file.exists();
    if (!entry.present)
        return entry;
    entry.modified = file.lastModified();
    entry.size = file.size();
    entry.clip = m_store.load(m_setName, tile);
    return entry;
}

const VoiceClip *VoiceBank::clip(int tile)
{
    if (tile < 0 || tile >= TileGrid::Count)
        return nullptr;
    Entry &entry = m_entries[size_t(tile)];
    const QFileInfo file(m_store.filePath(m_setName, tile));
    const bool present = !m_setName.isEmpty() && file.exists();
    // A name recorded again with the same size but a newer time is read again, and a deleted file
    // flips present, which clears the entry.
    if (present != entry.present || (present && (file.lastModified() != entry.modified || file.size() != entry.size)))
        entry = read(tile);
    // The clip is empty when the file exists but could not be loaded.
    return entry.clip ? &*entry.clip : nullptr;
}
