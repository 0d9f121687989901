#include "engine/image/TintConversion.h"

#include "engine/image/PixelConversion.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using engine::Color3B;
using engine::tintedWord;
using engine::tintWords;

void expectTintedWords(const std::vector<uint32_t>& words, const std::vector<uint32_t>& tinted, Color3B tint)
{
    for (std::size_t index = 0; index < words.size(); ++index) {
        ASSERT_EQ(tinted[index], tintedWord(words[index], tint.r, tint.g, tint.b))
            << "word " << index << " tint " << int(tint.r) << ", " << int(tint.g) << ", " << int(tint.b);
    }
}

TEST(TintConversion, TintsAsTintedWord_ForEveryChannelAndTintByte_InWideStepsAndTail)
{
    // Each channel takes every byte against every alpha; 3 words more than a multiple of 16 reach the tail.
    std::vector<uint32_t> words(256 * 256 + 3);
    for (std::size_t index = 0; index < words.size(); ++index) {
        const uint32_t alpha = uint32_t(index >> 8) & 0xff;
        words[index] = alpha << 24 | uint32_t(index * 13 + 5) % 256 << 16 | uint32_t(index * 7 + 3) % 256 << 8
            | uint32_t(index % 256);
    }
    std::vector<uint32_t> tinted(words.size());
    for (uint32_t byte = 0; byte < 256; ++byte) {
        // Odd steps walk each channel's tint through all 256 bytes.
        const Color3B tint { uint8_t(byte), uint8_t(byte * 3 + 1), uint8_t(byte * 5 + 2) };
        tintWords(words.data(), words.size(), tint, tinted.data());
        expectTintedWords(words, tinted, tint);
    }
}

TEST(TintConversion, RetintingAnEarlierTintGivesTheNewTint_WhereClearRunsLeaveWordsAsTheyWere)
{
    // Clear runs of every length up to 40 at every phase, between see-through and opaque words.
    std::vector<uint32_t> words;
    for (uint32_t run = 1; run <= 40; ++run) {
        words.insert(words.end(), run, 0u);
        words.push_back(0x80406020u + run);
        words.insert(words.end(), run % 7, 0xffc08040u);
    }
    std::vector<uint32_t> tinted(words.size(), 0);
    tintWords(words.data(), words.size(), { 10, 200, 90 }, tinted.data());
    expectTintedWords(words, tinted, { 10, 200, 90 });
    tintWords(words.data(), words.size(), { 250, 3, 128 }, tinted.data());
    expectTintedWords(words, tinted, { 250, 3, 128 });
}

} // namespace
