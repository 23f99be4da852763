#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A fuzz target is one function over a byte string. The replay test calls it directly for every
// stored input; built with MARVELO_FUZZ_ENTRY it also becomes the entry point libFuzzer drives.
#ifdef MARVELO_FUZZ_ENTRY
#define MARVELO_FUZZ_TARGET(name)                                                                                      \
    int fuzz_##name(const std::uint8_t *data, std::size_t size);                                                       \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)                                  \
    {                                                                                                                  \
        return fuzz_##name(data, size);                                                                                \
    }                                                                                                                  \
    int fuzz_##name(const std::uint8_t *data, std::size_t size)
#else
#define MARVELO_FUZZ_TARGET(name) int fuzz_##name(const std::uint8_t *data, std::size_t size)
#endif

// A property the code under test must keep for every input. Breaking it aborts, which libFuzzer
// records as a finding and which fails the replay test.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
