#pragma once

#include "platform/VoicePlayer.h"

#include <atomic>
#include <memory>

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
    bool isPlaying() const override;

private:
    // Clips handed over and not yet played out or dropped; shared with the worker, which may
    // outlive this object when the sound server holds it.
    std::shared_ptr<std::atomic<int>> m_pending = std::make_shared<std::atomic<int>>(0);
    QThread *m_thread = nullptr;
    PlaybackWorker *m_worker = nullptr;
};
