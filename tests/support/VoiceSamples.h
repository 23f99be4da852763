#pragma once

#include "voice/VoiceClip.h"

#include <initializer_list>

// Made-up takes for the tests of recorded names: levels in decibels below full scale.
namespace VoiceSamples {
inline constexpr int Rate = 16000;

VoiceClip silence(double seconds, int rate = Rate);
// A steady noise, like a microphone's own hiss.
VoiceClip hiss(double db, double seconds, int rate = Rate);
// A steady tone, like mains hum.
VoiceClip hum(double db, double seconds, int rate = Rate);
// Something like a spoken name of two syllables: a voiced sound whose loudness rises and falls
// twice, with a short dip between; its loudest sample is at the level given.
VoiceClip name(double peakDb, double seconds = 0.6, int rate = Rate);
// The clips one after the other (all at the first one's rate).
VoiceClip joined(std::initializer_list<VoiceClip> parts);
// The two clips added sample by sample; the result is as long as the longer one.
VoiceClip mixed(const VoiceClip &a, const VoiceClip &b);
// A typical take: quiet before, the name, quiet after, all over the background given.
VoiceClip take(double before, const VoiceClip &spoken, double after, double hissDb = -70);
// The loudest sample as a fraction of full scale.
double peak(const VoiceClip &clip);
}
