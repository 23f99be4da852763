#pragma once

#include "voice/VoiceClip.h"

// A take being recorded: the samples as they arrive, up to the longest take allowed, and the
// level of the latest ones for the meter. Time is counted in samples, so a take is as long as
// what was heard, however the device hands it over.
class VoiceTake
{
public:
    explicit VoiceTake(double maxSeconds);

    void begin(int sampleRate);
    // Adds what was captured, up to the limit; true once the take is full.
    bool add(const QList<qint16> &samples);
    bool isFull() const;
    // 0 to 1, for the meter: the loudest of the samples added last.
    double level() const { return m_level; }
    double seconds() const { return m_clip.seconds(); }
    const VoiceClip &clip() const { return m_clip; }

private:
    double m_maxSeconds;
    qsizetype m_maxSamples = 0;
    double m_level = 0;
    VoiceClip m_clip;
};
