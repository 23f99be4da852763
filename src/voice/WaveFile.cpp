/*
 * Writes and reads RIFF WAVE files of 16-bit PCM. encode writes the fixed 44-byte header for one
 * channel followed by the samples. decode walks the chunks from offset 12, keeps the latest format
 * chunk, and turns the first data chunk it reaches into a mono clip or refuses the file.
 */
#include "voice/WaveFile.h"

#include <QtEndian>

#include <cstring>

namespace WaveFile {

namespace {
constexpr quint16 PcmFormat = 1;
constexpr int HeaderBytes = 44;

// RIFF stores every number little-endian.
void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint16 get16(const char *at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 get32(const char *at)
{
    return qFromLittleEndian<quint32>(at);
}

struct Format
{
    quint16 tag = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 blockAlign = 0;
    quint16 bits = 0;
};
}

QByteArray encode(const VoiceClip &clip)
{
    const quint32 dataBytes = quint32(clip.samples.size()) * 2;
    QByteArray out;
    out.reserve(HeaderBytes + int(dataBytes));
    out.append("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, which is 36 header bytes plus the
    // data; 1000 samples give 36 + 2000 = 2036.
    put32(out, 36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    put32(out, 16);
    put16(out, PcmFormat);
    put16(out, 1);
    put32(out, quint32(clip.sampleRate));
    // Byte rate is the sample rate times 2 bytes per mono frame; the fields after it are block
    // align 2 and 16 bits.
    put32(out, quint32(clip.sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.append("data", 4);
    put32(out, dataBytes);
    for (const qint16 sample : clip.samples)
        put16(out, quint16(sample));
    return out;
}

std::optional<VoiceClip> decode(const QByteArray &data)
{
    // 12 bytes hold the RIFF tag, its size and the WAVE tag; the stored RIFF size itself is not
    // checked.
    if (data.size() > MaxBytes || data.size() < 12)
        return std::nullopt;
    const char *bytes = data.constData();
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::nullopt;

    std::optional<Format> format;
    qsizetype at = 12;
    // Chunks in any order, unknown ones (lists of tags, cue points) skipped; the data must come
    // after the format and lie wholly inside the file.
    while (at + 8 <= data.size()) {
        const quint32 size = get32(bytes + at + 4);
        const qsizetype body = at + 8;
        // The size is compared with the bytes left after the chunk header, so body + size stays
        // inside the data without the sum overflowing.
        if (size > quint32(data.size() - body))
            return std::nullopt;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (size < 16)
                return std::nullopt;
            // Fields are read at body offsets 0, 2, 4, 12 and 14, skipping the byte rate at 8. A
            // later format chunk replaces an earlier one.
            format = Format{get16(bytes + body), get16(bytes + body + 2), get32(bytes + body + 4),
                            get16(bytes + body + 12), get16(bytes + body + 14)};
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            if (!format || format->tag != PcmFormat || format->bits != 16 || format->channels < 1
                || format->channels > 2 || format->blockAlign != 2 * format->channels
                || format->sampleRate < quint32(MinSampleRate) || format->sampleRate > quint32(MaxSampleRate))
                return std::nullopt;
            // Bytes beyond whole frames are ignored: a mono chunk of 1001 bytes gives 500 frames.
            const quint32 frames = size / format->blockAlign;
            if (frames == 0 || double(frames) / format->sampleRate > MaxSeconds)
                return std::nullopt;
            VoiceClip clip;
            clip.sampleRate = int(format->sampleRate);
            clip.samples.resize(frames);
            for (quint32 i = 0; i < frames; ++i) {
                const char *frame = bytes + body + qsizetype(i) * format->blockAlign;
                int sum = 0;
                for (int channel = 0; channel < format->channels; ++channel)
                    sum += qint16(get16(frame + 2 * channel));
                // Stereo is averaged with truncation toward zero: -3 and 0 give -1.
                clip.samples[i] = qint16(sum / format->channels);
            }
            return clip;
        }
        // Chunks are padded to an even length.
        at = body + qsizetype(size) + (size & 1);
    }
    // The data ran out before a data chunk was found.
    return std::nullopt;
}

}
