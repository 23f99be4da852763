/*
 * Turns raw interleaved device buffers into one channel of 16-bit samples. bytesPerSample gives
 * the width of one sample, sampleAt reads one sample as a fraction of full scale, and toMono16
 * averages each frame's channels and scales the average back to 16 bits.
 */
#include "voice/SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SampleConversion {

int bytesPerSample(Type type)
{
    switch (type) {
    case Type::UInt8:
        return 1;
    case Type::Int16:
        return 2;
    case Type::Int32:
    case Type::Float:
        return 4;
    }
    // Reached only for a value outside the enumeration; toMono16 takes 0 as an unusable type and
    // returns an empty list.
    return 0;
}

namespace {
// One sample as a fraction of full scale, -1 to 1.
double sampleAt(const char *data, Type type)
{
    switch (type) {
    case Type::UInt8:
        // Unsigned 8-bit samples centre on 128: byte 0 gives -1, byte 128 gives 0 and byte 255
        // gives 127/128.
        return (double(static_cast<unsigned char>(*data)) - 128.0) / 128.0;
    case Type::Int16: {
        qint16 value = 0;
        // The sample may sit at any byte offset, so it is copied out instead of being read through
        // a cast pointer.
        std::memcpy(&value, data, sizeof value);
        return value / 32768.0;
    }
    case Type::Int32: {
        qint32 value = 0;
        std::memcpy(&value, data, sizeof value);
        return value / 2147483648.0;
    }
    case Type::Float: {
        float value = 0;
        std::memcpy(&value, data, sizeof value);
        // A device may hand over values beyond full scale, or not a number at all.
        return std::isfinite(value) ? double(value) : 0.0;
    }
    }
    return 0.0;
}
}

QList<qint16> toMono16(const QByteArray &interleaved, Type type, int channels)
{
    const int sampleBytes = bytesPerSample(type);
    if (channels <= 0 || sampleBytes == 0)
        return {};
    const qsizetype frameBytes = qsizetype(sampleBytes) * channels;
    // Integer division leaves out a partial frame at the end: 10 bytes of stereo Int16, with 4
    // bytes per frame, give 2 frames.
    const qsizetype frames = interleaved.size() / frameBytes;
    QList<qint16> mono(frames);
    const char *data = interleaved.constData();
    for (qsizetype frame = 0; frame < frames; ++frame) {
        double sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += sampleAt(data + frame * frameBytes + qsizetype(channel) * sampleBytes, type);
        // Full scale +1.0 scales to 32768, one past the 16-bit range, so the second clamp brings
        // it to 32767.
        const double value = std::clamp(sum / channels, -1.0, 1.0) * 32768.0;
        mono[frame] = qint16(std::clamp(std::lround(value), -32768L, 32767L));
    }
    return mono;
}

}
