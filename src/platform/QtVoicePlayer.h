#pragma once

#include "platform/VoicePlayer.h"

class PlaybackWorker;
class QThread;

// Playback through Qt Multimedia on a thread of its own: Qt's PulseAudio output can wait without
// end on a sound server that holds the device back, and the windows must never wait with it.
// The connection to the sound server is made when this object is, so the first name played is
// heard as promptly as every later one.
class QtVoicePlayer : public VoicePlayer
{
public:
    QtVoicePlayer();
    ~QtVoicePlayer() override;
    QtVoicePlayer(const QtVoicePlayer &) = delete;
    QtVoicePlayer &operator=(const QtVoicePlayer &) = delete;

    void play(const VoiceClip &clip) override;
    void stop() override;

private:
    QThread *m_thread = nullptr;
    PlaybackWorker *m_worker = nullptr;
};
