// Compares sounds for the recorded-names test: a stored recording (WAV) and stretches of the raw
// recording of what was heard (16-bit little-endian mono). Sounds are compared by their loudness
// over time, in steps of 10 ms, which is the same for one word whatever its sample rate, its
// level or the resampling on the way; the quiet around each is left out, and the best match over a
// shift of up to half a second counts.
//
//   voicecompare describe FILE.wav
//       seconds, quiet before and after the sound, the sound itself (seconds), its loudness (dB)
//   voicecompare match SOUND SOUND
//       correlation of the two, -1 to 1; a SOUND is FILE.wav or raw:FILE:RATE:START:END
//   voicecompare keep TAKE.wav RECORDING.wav
//       the take trimmed and levelled as "Keep" stores it
#include "voice/VoiceProcessing.h"
#include "voice/WaveFile.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {
std::optional<VoiceClip> readSound(const QString &spec)
{
    if (spec.startsWith(QStringLiteral("raw:"))) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        if (parts.size() != 5)
            return std::nullopt;
        QFile file(parts[1]);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const int rate = parts[2].toInt();
        const qint64 start = qint64(parts[3].toDouble() * rate) * 2;
        const qint64 end = qint64(parts[4].toDouble() * rate) * 2;
        if (rate <= 0 || start < 0 || end <= start || !file.seek(start))
            return std::nullopt;
        const QByteArray bytes = file.read(end - start);
        VoiceClip clip;
        clip.sampleRate = rate;
        clip.samples.resize(bytes.size() / 2);
        std::memcpy(clip.samples.data(), bytes.constData(), size_t(clip.samples.size()) * 2);
        return clip;
    }
    QFile file(spec);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return WaveFile::decode(file.readAll());
}

std::vector<double> envelope(const VoiceClip &clip)
{
    std::vector<double> frames;
    const qsizetype length = std::max(1, clip.sampleRate / 100);
    for (qsizetype at = 0; at + length <= clip.samples.size(); at += length) {
        double sum = 0;
        for (qsizetype i = at; i < at + length; ++i)
            sum += double(clip.samples[i]) * clip.samples[i];
        frames.push_back(std::sqrt(sum / double(length)));
    }
    return frames;
}

// The frames from the first to the last one less than 30 dB below the loudest: the sound itself,
// without the quiet around it.
std::pair<size_t, size_t> soundIn(const std::vector<double> &frames)
{
    const double loudest = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    const double threshold = loudest * std::pow(10.0, -30.0 / 20.0);
    size_t first = 0;
    while (first < frames.size() && frames[first] < threshold)
        ++first;
    size_t last = frames.size();
    while (last > first && frames[last - 1] < threshold)
        --last;
    return {first, last};
}

std::vector<double> soundEnvelope(const VoiceClip &clip)
{
    const std::vector<double> frames = envelope(clip);
    const auto [first, last] = soundIn(frames);
    return std::vector<double>(frames.begin() + qsizetype(first), frames.begin() + qsizetype(last));
}

void normalise(std::vector<double> &values)
{
    if (values.empty())
        return;
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    double energy = 0;
    for (double &v : values) {
        v -= mean;
        energy += v * v;
    }
    const double scale = energy > 0 ? 1.0 / std::sqrt(energy) : 0.0;
    for (double &v : values)
        v *= scale;
}

double correlation(std::vector<double> a, std::vector<double> b)
{
    normalise(a);
    normalise(b);
    double best = -1;
    const int reach = 50;
    for (int lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j >= 0 && size_t(j) < b.size())
                sum += a[i] * b[size_t(j)];
        }
        best = std::max(best, sum);
    }
    return best;
}

// Quiet before and after the sound: frames more than 30 dB below the loudest one.
void describe(const VoiceClip &clip)
{
    const std::vector<double> frames = envelope(clip);
    const auto [first, last] = soundIn(frames);
    std::printf("seconds %.3f before %.3f after %.3f sound %.3f level %.1f\n", clip.seconds(), double(first) / 100.0,
                double(frames.size() - last) / 100.0, double(last - first) / 100.0,
                VoiceProcessing::speechLevelDb(clip));
}
}

int main(int argc, char *argv[])
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("describe") && argc == 3) {
        const std::optional<VoiceClip> clip = readSound(QString::fromLocal8Bit(argv[2]));
        if (!clip) {
            std::fprintf(stderr, "voicecompare: cannot read %s\n", argv[2]);
            return 2;
        }
        describe(*clip);
        return 0;
    }
    if (mode == QStringLiteral("match") && argc == 4) {
        const std::optional<VoiceClip> a = readSound(QString::fromLocal8Bit(argv[2]));
        const std::optional<VoiceClip> b = readSound(QString::fromLocal8Bit(argv[3]));
        if (!a || !b) {
            std::fprintf(stderr, "voicecompare: cannot read %s\n", !a ? argv[2] : argv[3]);
            return 2;
        }
        std::printf("%.3f\n", correlation(soundEnvelope(*a), soundEnvelope(*b)));
        return 0;
    }
    if (mode == QStringLiteral("keep") && argc == 4) {
        const std::optional<VoiceClip> take = readSound(QString::fromLocal8Bit(argv[2]));
        const std::optional<VoiceClip> kept = take ? VoiceProcessing::process(*take) : std::nullopt;
        QFile out(QString::fromLocal8Bit(argv[3]));
        if (!kept || !out.open(QIODevice::WriteOnly) || out.write(WaveFile::encode(*kept)) < 0) {
            std::fprintf(stderr, "voicecompare: no recording made of %s\n", argv[2]);
            return 2;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: voicecompare describe FILE.wav | match SOUND SOUND | keep TAKE.wav RECORDING.wav\n");
    return 2;
}
