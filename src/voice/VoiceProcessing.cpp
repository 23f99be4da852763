#include "voice/VoiceProcessing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VoiceProcessing {

namespace {
constexpr double FullScale = 32768.0;
// The loudest 10 ms of a take must reach this for anything to count as said: a microphone that
// is off or muted stays far below it, quiet speech at arm's length above. It also bounds how far
// a take is raised.
constexpr double SilenceDb = -50.0;
// Speech must stand this far above the take's own background (its quieter frames), so that a
// steady hum or hiss is not kept as a name.
constexpr double AboveBackgroundDb = 12.0;
// Frames this far below the loudest one still belong to the name (a soft last consonant).
constexpr double BelowLoudestDb = 30.0;
// Shorter than this between the first and the last loud frame is a click, not a name.
constexpr double ShortestNameSeconds = 0.08;
// Kept before the first and after the last loud frame, so that the name starts and fades out
// naturally.
constexpr double LeadSeconds = 0.04;
constexpr double TailSeconds = 0.12;
// The loudness every name is brought to, and the ceiling no sample may pass.
constexpr double TargetDb = -18.0;
constexpr double PeakCeilingDb = -1.0;
constexpr double FadeInSeconds = 0.005;
constexpr double FadeOutSeconds = 0.02;

double toDb(double amplitude)
{
    return amplitude > 0 ? 20.0 * std::log10(amplitude / FullScale) : -200.0;
}

double fromDb(double db)
{
    return FullScale * std::pow(10.0, db / 20.0);
}

struct Frames
{
    qsizetype length = 1;
    std::vector<double> rms;
};

// The take in frames of 10 ms and the loudness (root mean square) of each.
Frames frames(const VoiceClip &clip)
{
    Frames result;
    result.length = std::max(1, clip.sampleRate / 100);
    const qsizetype total = clip.samples.size();
    for (qsizetype start = 0; start < total; start += result.length) {
        const qsizetype end = std::min(total, start + result.length);
        double sum = 0;
        for (qsizetype i = start; i < end; ++i)
            sum += double(clip.samples[i]) * clip.samples[i];
        result.rms.push_back(std::sqrt(sum / double(end - start)));
    }
    return result;
}

struct Speech
{
    qsizetype firstFrame = 0;
    qsizetype lastFrame = 0;
    double threshold = 0;
};

std::optional<Speech> findSpeech(const Frames &f)
{
    if (f.rms.empty())
        return std::nullopt;
    const double loudest = *std::max_element(f.rms.begin(), f.rms.end());
    if (toDb(loudest) < SilenceDb)
        return std::nullopt;
    // The background: the level that a tenth of the frames stay under; a name, even one said
    // without a pause, has that many quiet frames between and around its sounds.
    std::vector<double> sorted = f.rms;
    const auto tenth = sorted.begin() + qsizetype(sorted.size() / 10);
    std::nth_element(sorted.begin(), tenth, sorted.end());
    const double background = *tenth;
    if (toDb(loudest) - toDb(background) < AboveBackgroundDb)
        return std::nullopt;
    Speech speech;
    // Relative to the take alone, so that a quiet take and a loud one are measured alike.
    speech.threshold = std::max(background * std::pow(10.0, AboveBackgroundDb / 20.0),
                                loudest * std::pow(10.0, -BelowLoudestDb / 20.0));
    speech.firstFrame = qsizetype(
        std::find_if(f.rms.begin(), f.rms.end(), [&](double rms) { return rms >= speech.threshold; }) - f.rms.begin());
    speech.lastFrame =
        qsizetype(f.rms.rend()
                  - std::find_if(f.rms.rbegin(), f.rms.rend(), [&](double rms) { return rms >= speech.threshold; }))
        - 1;
    return speech;
}

double speechRms(const Frames &f, const Speech &speech)
{
    double sum = 0;
    int counted = 0;
    for (qsizetype i = speech.firstFrame; i <= speech.lastFrame; ++i) {
        if (f.rms[size_t(i)] < speech.threshold)
            continue;
        sum += f.rms[size_t(i)] * f.rms[size_t(i)];
        ++counted;
    }
    return counted > 0 ? std::sqrt(sum / counted) : 0.0;
}
}

std::optional<VoiceClip> process(const VoiceClip &take)
{
    if (take.isEmpty())
        return std::nullopt;
    const Frames f = frames(take);
    const std::optional<Speech> speech = findSpeech(f);
    if (!speech)
        return std::nullopt;
    const double spoken = double(speech->lastFrame - speech->firstFrame + 1) * double(f.length) / take.sampleRate;
    if (spoken < ShortestNameSeconds)
        return std::nullopt;

    const qsizetype total = take.samples.size();
    const qsizetype begin =
        std::max<qsizetype>(0, speech->firstFrame * f.length - qsizetype(LeadSeconds * take.sampleRate));
    const qsizetype end =
        std::min(total, (speech->lastFrame + 1) * f.length + qsizetype(TailSeconds * take.sampleRate));

    double peak = 0;
    for (qsizetype i = begin; i < end; ++i)
        peak = std::max(peak, std::abs(double(take.samples[i])));
    const double gain = std::min(fromDb(TargetDb) / speechRms(f, *speech), fromDb(PeakCeilingDb) / peak);

    VoiceClip result;
    result.sampleRate = take.sampleRate;
    result.samples.resize(end - begin);
    const qsizetype fadeIn = std::max<qsizetype>(1, qsizetype(FadeInSeconds * take.sampleRate));
    const qsizetype fadeOut = std::max<qsizetype>(1, qsizetype(FadeOutSeconds * take.sampleRate));
    const qsizetype length = end - begin;
    for (qsizetype i = 0; i < length; ++i) {
        // Short fades keep the cut edges from clicking.
        double envelope = 1.0;
        if (i < fadeIn)
            envelope = double(i) / fadeIn;
        if (length - 1 - i < fadeOut)
            envelope = std::min(envelope, double(length - 1 - i) / fadeOut);
        const double value = take.samples[begin + i] * gain * envelope;
        result.samples[i] = qint16(std::clamp(std::lround(value), -32768L, 32767L));
    }
    return result;
}

double speechLevelDb(const VoiceClip &clip)
{
    const Frames f = frames(clip);
    const std::optional<Speech> speech = findSpeech(f);
    return speech ? toDb(speechRms(f, *speech)) : -200.0;
}

double meterLevel(const QList<qint16> &samples)
{
    int peak = 0;
    for (const qint16 sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return std::clamp((toDb(peak) + 60.0) / 60.0, 0.0, 1.0);
}

}
