#pragma once

#include "voice/VoiceClip.h"

#include <optional>

// What becomes of a take before it is kept: the quiet before and after the name cut away and
// the level brought to one loudness, so that every name of a set sounds equally loud whoever
// recorded it and however close to the microphone. A take in which nothing was said is refused.
namespace VoiceProcessing {
// A take ends by itself after this long.
inline constexpr double MaxTakeSeconds = 5.0;

// The take trimmed and levelled; nothing when no name could be heard in it (silence, or nothing
// but a steady noise or a click).
std::optional<VoiceClip> process(const VoiceClip &take);

// Loudness of the spoken part, in decibels below full scale: what process() evens out.
double speechLevelDb(const VoiceClip &clip);

// For a level meter: the loudest sample of a stretch on a decibel scale, 0 at 60 dB below full
// scale or less, 1 at full scale.
double meterLevel(const QList<qint16> &samples);
}
