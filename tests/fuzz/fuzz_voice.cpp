// A recorded name's file: any file in a set's ".voices" folder is either refused or read as a
// recording within the limits, the same from the store as from memory, written back unchanged,
// and trimmed and levelled without going past full scale.
#include "FuzzScratch.h"
#include "FuzzTarget.h"

#include "voice/VoiceProcessing.h"
#include "voice/VoiceStore.h"
#include "voice/WaveFile.h"

#include <QByteArray>
#include <QDir>

#include <algorithm>
#include <cstdlib>

MARVELO_FUZZ_TARGET(voice)
{
    const FuzzScratch &scratch = FuzzScratch::instance();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<VoiceClip> clip = WaveFile::decode(bytes);

    const VoiceStore store(scratch.gameSets());
    QDir().mkpath(store.folderPath(QStringLiteral("Fuzz")));
    scratch.write(QStringLiteral("Game Sets/Fuzz.voices/") + VoiceStore::fileName(0), data, size);
    FUZZ_CHECK(store.load(QStringLiteral("Fuzz"), 0) == clip);
    if (!clip)
        return 0;

    FUZZ_CHECK(!clip->isEmpty());
    FUZZ_CHECK(clip->sampleRate >= WaveFile::MinSampleRate && clip->sampleRate <= WaveFile::MaxSampleRate);
    FUZZ_CHECK(clip->seconds() <= WaveFile::MaxSeconds);
    FUZZ_CHECK(WaveFile::decode(WaveFile::encode(*clip)) == clip);

    const std::optional<VoiceClip> kept = VoiceProcessing::process(*clip);
    if (kept) {
        FUZZ_CHECK(kept->sampleRate == clip->sampleRate);
        FUZZ_CHECK(!kept->samples.isEmpty() && kept->samples.size() <= clip->samples.size());
        int peak = 0;
        for (const qint16 sample : kept->samples)
            peak = std::max(peak, std::abs(int(sample)));
        // 1 dB below full scale, and a sample for rounding.
        FUZZ_CHECK(peak <= 29205 + 1);
    }
    return 0;
}
