#pragma once

#include "voice/VoiceClip.h"

#include <QByteArray>

#include <optional>

// Recordings are kept as WAV files (RIFF, uncompressed 16-bit PCM), which any sound program
// plays and edits. Reading accepts what such programs commonly write for a spoken name, mono or
// stereo, within limits; anything else is refused rather than guessed at.
namespace WaveFile {
// Larger files are not read at all.
inline constexpr qint64 MaxBytes = 2 * 1024 * 1024;
// Longer recordings are refused: a name, not a song.
inline constexpr double MaxSeconds = 10.0;
inline constexpr int MinSampleRate = 8000;
inline constexpr int MaxSampleRate = 48000;

QByteArray encode(const VoiceClip &clip);
// The recording, mixed down to mono; nothing when the data is not such a file, is cut short,
// or lies outside the limits.
std::optional<VoiceClip> decode(const QByteArray &data);
}
