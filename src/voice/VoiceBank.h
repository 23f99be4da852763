#pragma once

#include "data/TileGrid.h"
#include "voice/VoiceClip.h"
#include "voice/VoiceStore.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

// The recorded names of the set in play, read before they are needed so that a call plays its
// recording at once. A file changed since it was read (a name recorded again, deleted, or the
// set's folder copied in) is noticed at the next look, which costs one look at the file's date.
class VoiceBank
{
public:
    explicit VoiceBank(const QString &gameSetsFolder);

    // Reads every recording of the set.
    void load(const QString &setName);
    const QString &setName() const { return m_setName; }
    // The tile's recording, read again first when its file changed; null when it has none that
    // can be played.
    const VoiceClip *clip(int tile);

private:
    struct Entry
    {
        bool present = false;
        QDateTime modified;
        qint64 size = -1;
        std::optional<VoiceClip> clip;
    };
    Entry read(int tile) const;

    VoiceStore m_store;
    QString m_setName;
    std::array<Entry, TileGrid::Count> m_entries;
};
