/*
 * Gives the audio tests real sound files without stored samples: makeWave composes a complete WAV
 * in memory, and the SoundFolder fixture writes such bytes under a temporary asset root.
 * Multi-byte WAV fields go through appendLittle, so their byte order does not depend on the
 * machine.
 */
#pragma once

#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace audio_test {

inline void appendLittle(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(uint8_t(value >> (8 * i)));
    }
}

/// A 16-bit mono PCM WAV of a quiet tone, `seconds` long.
inline std::vector<uint8_t> makeWave(double seconds, uint32_t sampleRate = 8000)
{
    const auto samples = uint32_t(std::lround(seconds * sampleRate));
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + size_t(samples) * 2);
    const auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(text[i]));
        }
    };
    tag("RIFF");
    // The RIFF size counts what follows its own first eight bytes: 36 bytes of headers plus two
    // per sample. For 0.25 s at 8000 Hz that is 2000 samples, so 4036 here and 4044 bytes in all.
    appendLittle(bytes, 36 + samples * 2, 4);
    tag("WAVE");
    tag("fmt ");
    appendLittle(bytes, 16, 4);
    appendLittle(bytes, 1, 2); // PCM
    appendLittle(bytes, 1, 2); // mono
    appendLittle(bytes, sampleRate, 4);
    appendLittle(bytes, sampleRate * 2, 4);
    appendLittle(bytes, 2, 2);
    appendLittle(bytes, 16, 2);
    tag("data");
    appendLittle(bytes, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        appendLittle(bytes, uint32_t(int16_t(2000 * std::sin(i * 0.3))) & 0xFFFF, 2);
    }
    return bytes;
}

/// A fresh asset folder for the test, made the file lookup's root while the test runs.
class SoundFolder : public ::testing::Test {
protected:
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a test reads the file.
        std::ofstream(folder_.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    ScopedAssetFolder folder_ { "audio" };
};

} // namespace audio_test
