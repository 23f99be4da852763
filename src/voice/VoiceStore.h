#pragma once

#include "voice/VoiceClip.h"

#include <QString>

#include <optional>

// The recorded names of a set live beside its two files, in a folder "<set>.voices" of the
// "Game Sets" folder, one WAV file per tile: "tile-01.wav" for the top-left tile to
// "tile-24.wav", row by row. The set listings look only at ".jpg" files and never see the folder;
// a set copied without it simply has no recordings.
class VoiceStore
{
public:
    explicit VoiceStore(const QString &gameSetsFolder);

    static QString folderName(const QString &setName);
    static QString fileName(int tile);
    QString folderPath(const QString &setName) const;
    QString filePath(const QString &setName, int tile) const;

    // Writes the tile's recording in one step, making the folder when needed.
    bool save(const QString &setName, int tile, const VoiceClip &clip) const;
    // The tile's recording; nothing when there is none, or when its file is not a recording
    // that can be played (damaged, too large, not a regular file).
    std::optional<VoiceClip> load(const QString &setName, int tile) const;
    bool has(const QString &setName, int tile) const { return load(setName, tile).has_value(); }
    // True when the tile has no recording file any more (also when it never had one).
    bool remove(const QString &setName, int tile) const;
    // Every recording of the set, and the folder once it is empty. Files of the user's own in it
    // stay, and a link in its place is removed, never followed. True when no recording is left.
    bool removeAll(const QString &setName) const;

private:
    QString m_folder;
};
