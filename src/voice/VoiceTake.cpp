/*
 * Collects captured samples into one clip whose length is capped in samples. begin sets the cap
 * from the maximum seconds and the given rate, and must come before add.
 */
#include "voice/VoiceTake.h"

#include "voice/VoiceProcessing.h"

#include <algorithm>
#include <cmath>

VoiceTake::VoiceTake(double maxSeconds)
    : m_maxSeconds(maxSeconds)
{
}

void VoiceTake::begin(int sampleRate)
{
    m_clip = VoiceClip{sampleRate, {}};
    // 5 s at 44100 Hz caps the take at 220500 samples; a rate of 0 or less gives a cap of 0, so
    // the take is full at once.
    m_maxSamples = qsizetype(std::llround(m_maxSeconds * std::max(0, sampleRate)));
    m_clip.samples.reserve(m_maxSamples);
    m_level = 0;
}

bool VoiceTake::add(const QList<qint16> &samples)
{
    const qsizetype room = std::max<qsizetype>(0, m_maxSamples - m_clip.samples.size());
    const qsizetype taken = std::min(room, samples.size());
    // Samples past the cap are dropped, but the meter below still reads the whole batch.
    m_clip.samples.append(samples.first(taken));
    if (!samples.isEmpty())
        m_level = VoiceProcessing::meterLevel(samples);
    return isFull();
}

bool VoiceTake::isFull() const
{
    return m_clip.samples.size() >= m_maxSamples;
}
