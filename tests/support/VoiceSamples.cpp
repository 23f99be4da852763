/*
 * Builds synthetic 16-bit mono clips for the recorded-name tests. Each generator sizes a clip with
 * made(), turns a level in decibels below full scale into a linear amplitude with amplitude(), and
 * rounds and limits every sample through clamped(). joined() puts clips end to end and mixed()
 * adds them sample by sample. take() uses both to surround a spoken clip with silence laid over a
 * hiss floor, and peak() measures any clip against full scale.
 */
#include "VoiceSamples.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace VoiceSamples {

namespace {
double amplitude(double db)
{
    // Decibels to a linear peak: 0 dB gives 32767, -20 dB gives a tenth of that (3276.7), and -6
    // dB gives about half.
    return 32767.0 * std::pow(10.0, db / 20.0);
}

qint16 clamped(double value)
{
    // Rounds to the nearest integer and then limits the value to the qint16 range, so the sums in
    // mixed() saturate instead of wrapping. The bounds are long because lround returns long.
    return qint16(std::clamp(std::lround(value), -32768L, 32767L));
}

VoiceClip made(double seconds, int rate)
{
    VoiceClip clip;
    clip.sampleRate = rate;
    // The length is seconds times rate, rounded: 0.6 s at 16000 Hz gives 9600 samples, all zero,
    // which is already silence.
    clip.samples.resize(qsizetype(std::lround(seconds * rate)));
    return clip;
}
}

VoiceClip silence(double seconds, int rate)
{
    return made(seconds, rate);
}

VoiceClip hiss(double db, double seconds, int rate)
{
    VoiceClip clip = made(seconds, rate);
    // The same noise every run.
    QRandomGenerator random(26);
    // Uniform noise over [-A, A] has an RMS of A divided by the square root of 3, so scaling by
    // that root makes the RMS equal the given level rather than the peak. Near 0 dB the peaks
    // exceed full scale and are clamped.
    const double a = amplitude(db) * std::sqrt(3.0);
    for (qint16 &sample : clip.samples)
        sample = clamped((random.generateDouble() * 2 - 1) * a);
    return clip;
}

VoiceClip hum(double db, double seconds, int rate)
{
    VoiceClip clip = made(seconds, rate);
    const double a = amplitude(db);
    for (qsizetype i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = clamped(a * std::sin(2 * std::numbers::pi * 50 * double(i) / rate));
    return clip;
}

VoiceClip name(double peakDb, double seconds, int rate)
{
    VoiceClip clip = made(seconds, rate);
    const qsizetype n = clip.samples.size();
    std::vector<double> raw(size_t(n), 0.0);
    double loudest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // Runs from 0 up to just below 1 across the clip. The squared sine peaks at 0.25 and 0.75
        // and falls to zero at 0.5, where the 0.1 floor takes over.
        const double position = double(i) / double(n);
        // Two syllables: two humps of loudness with a dip of a tenth of full loudness between.
        const double envelope = std::max(0.1 * std::sin(std::numbers::pi * position),
                                         std::pow(std::sin(2 * std::numbers::pi * position), 2.0));
        double voiced = 0;
        for (int harmonic = 1; harmonic <= 5; ++harmonic)
            voiced += std::sin(2 * std::numbers::pi * 140 * harmonic * t) / harmonic;
        raw[size_t(i)] = envelope * voiced;
        loudest = std::max(loudest, std::abs(raw[size_t(i)]));
    }
    // Dividing by the loudest raw value puts the loudest sample exactly at peakDb, whatever the
    // envelope and harmonics summed to.
    const double scale = amplitude(peakDb) / loudest;
    for (qsizetype i = 0; i < n; ++i)
        clip.samples[i] = clamped(raw[size_t(i)] * scale);
    return clip;
}

VoiceClip joined(std::initializer_list<VoiceClip> parts)
{
    VoiceClip clip;
    // An empty list still gets the default rate. The later parts' rates are not checked; their
    // samples are appended as they are.
    clip.sampleRate = parts.size() > 0 ? parts.begin()->sampleRate : Rate;
    for (const VoiceClip &part : parts)
        clip.samples.append(part.samples);
    return clip;
}

VoiceClip mixed(const VoiceClip &a, const VoiceClip &b)
{
    // Copies the longer clip (a on a tie) and adds the shorter one into its start, so the result
    // keeps the longer clip's length and rate.
    VoiceClip clip = a.samples.size() >= b.samples.size() ? a : b;
    const VoiceClip &other = a.samples.size() >= b.samples.size() ? b : a;
    for (qsizetype i = 0; i < other.samples.size(); ++i)
        clip.samples[i] = clamped(double(clip.samples[i]) + other.samples[i]);
    return clip;
}

VoiceClip take(double before, const VoiceClip &spoken, double after, double hissDb)
{
    // The silences take the spoken clip's rate so that joined() keeps it, and the hiss spans the
    // whole quiet-plus-name clip, so noise lies under every sample.
    const VoiceClip quiet = joined({silence(before, spoken.sampleRate), spoken, silence(after, spoken.sampleRate)});
    return mixed(quiet, hiss(hissDb, quiet.seconds(), spoken.sampleRate));
}

double peak(const VoiceClip &clip)
{
    int loudest = 0;
    for (const qint16 sample : clip.samples)
        loudest = std::max(loudest, std::abs(int(sample)));
    // Divides by 32768, so a sample of -32768 reads as 1.0 and 32767 reads just under it; an empty
    // clip gives 0.
    return loudest / 32768.0;
}

}
