/*
 * Records the clips played and counts stops. isPlaying returns the flag the test sets, which play
 * and stop leave untouched.
 */
#pragma once

#include "platform/VoicePlayer.h"
#include "voice/VoiceClip.h"

#include <QList>

class FakeVoicePlayer : public VoicePlayer
{
public:
    QList<VoiceClip> played;
    int stops = 0;
    bool playing = false;
    void play(const VoiceClip &clip) override { played.append(clip); }
    void stop() override { ++stops; }
    bool isPlaying() const override { return playing; }
};
