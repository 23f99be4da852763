#include "game/RecordedNames.h"

#include "platform/VoicePlayer.h"

RecordedNames::RecordedNames(const QString &gameSetsFolder, VoicePlayer &player)
    : m_bank(gameSetsFolder)
    , m_player(player)
{
}

void RecordedNames::prepare(const QString &setName)
{
    m_bank.load(setName);
    m_prepared = true;
}

bool RecordedNames::play(const QString &setName, int tile)
{
    // Another set came into play without being prepared: read it now rather than play the old
    // set's voice.
    if (!m_prepared || setName != m_bank.setName())
        prepare(setName);
    const VoiceClip *clip = m_bank.clip(tile);
    if (!clip)
        return false;
    m_player.play(*clip);
    return true;
}
