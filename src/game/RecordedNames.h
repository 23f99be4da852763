#pragma once

#include "voice/VoiceBank.h"

#include <QString>

class VoicePlayer;

// The names the host recorded for the set in play, read ahead so that a call plays its recording
// at once; a tile without one (or with a file that cannot be played) is left to speech.
class RecordedNames
{
public:
    RecordedNames(const QString &gameSetsFolder, VoicePlayer &player);

    // Reads the set's recordings before its first call.
    void prepare(const QString &setName);
    // Plays the tile's recording; false when it has none, and its name is to be spoken instead.
    bool play(const QString &setName, int tile);

private:
    VoiceBank m_bank;
    VoicePlayer &m_player;
    bool m_prepared = false;
};
