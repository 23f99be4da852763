#pragma once

struct VoiceClip;

// Playing recorded names on the desktop's default output.
class VoicePlayer
{
public:
    virtual ~VoicePlayer() = default;
    // Plays after whatever is playing now; never interrupts it and never blocks.
    virtual void play(const VoiceClip &clip) = 0;
    // Silence at once: what is playing and what waits to be played.
    virtual void stop() = 0;
    // Whether a clip is playing or waiting to play, for a caller that waits until a name is heard.
    virtual bool isPlaying() const = 0;
};
