#pragma once

#include <QList>
#include <QtGlobal>

// A recorded name: mono 16-bit samples at their sample rate.
struct VoiceClip
{
    int sampleRate = 0;
    QList<qint16> samples;

    bool isEmpty() const { return sampleRate <= 0 || samples.isEmpty(); }
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    friend bool operator==(const VoiceClip &, const VoiceClip &) = default;
};
