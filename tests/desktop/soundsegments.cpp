// Finds the stretches of sound in a raw recording (16-bit little-endian mono) and prints one
// line per stretch: its start and end in seconds. Pauses between the words of one utterance are
// short; a pause longer than the gap given ends a stretch.
//
//   soundsegments FILE RATE [GAP_SECONDS]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: soundsegments FILE RATE [GAP_SECONDS]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soundsegments: cannot read %s\n", argv[1]);
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const double gap = argc > 3 ? std::atof(argv[3]) : 0.5;
    if (rate <= 0 || gap <= 0) {
        std::fprintf(stderr, "soundsegments: bad rate or gap\n");
        return 2;
    }

    // Loudness in windows of 10 ms; speech from espeak-ng at full volume is far above this.
    const int window = rate / 100;
    constexpr int Threshold = 600;
    std::vector<bool> loud;
    std::vector<int16_t> samples(static_cast<size_t>(window));
    while (in.read(reinterpret_cast<char *>(samples.data()), std::streamsize(samples.size() * 2))) {
        int peak = 0;
        for (int16_t sample : samples)
            peak = std::max(peak, std::abs(int(sample)));
        loud.push_back(peak > Threshold);
    }

    const auto seconds = [](size_t windowIndex) { return double(windowIndex) / 100.0; };
    const size_t longestPause = size_t(std::lround(gap * 100));
    bool inside = false;
    size_t start = 0;
    size_t last = 0;
    for (size_t i = 0; i < loud.size(); ++i) {
        if (!loud[i])
            continue;
        if (inside && i - last > longestPause) {
            std::printf("%.3f %.3f\n", seconds(start), seconds(last + 1));
            inside = false;
        }
        if (!inside) {
            inside = true;
            start = i;
        }
        last = i;
    }
    if (inside)
        std::printf("%.3f %.3f\n", seconds(start), seconds(last + 1));
    return 0;
}
