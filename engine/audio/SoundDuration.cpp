/*
 * Works out how long a sound lasts from its headers, without decoding any audio. soundDuration
 * tries the bytes as WAVE first and, failing that, as MPEG Layer III. The WAVE path walks the
 * chunks to the data and divides by the byte rate, while the MPEG path steps from frame header to
 * frame header and adds up their times. The whole file is held in memory while this runs.
 */
#include "engine/audio/SoundDuration.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

// Does no bounds check: the caller must make sure that four bytes follow at.
uint32_t readLittle32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

uint32_t readBig32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8
        | uint32_t(bytes[at + 3]);
}

bool hasTag(std::span<const uint8_t> bytes, size_t at, const char (&tag)[5])
{
    return at + 4 <= bytes.size() && std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::optional<double> waveDuration(std::span<const uint8_t> bytes)
{
    if (!hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    // Each chunk is a 4-byte tag, a 4-byte size and the body. With a 16-byte "fmt " chunk at 12,
    // the body starts at 20 and the next chunk at 36.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = readLittle32(bytes, at + 4);
        const size_t body = at + 8;
        if (hasTag(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
            byteRate = readLittle32(bytes, body + 8);
        } else if (hasTag(bytes, at, "data")) {
            // The rate comes from "fmt ", so data that appears before it cannot be timed.
            if (byteRate == 0) {
                return std::nullopt;
            }
            // Streamed files leave the size open (0xFFFFFFFF): the data then runs to the end.
            const size_t available = bytes.size() - body;
            // The loop condition keeps body within the bytes, so available cannot wrap below zero.
            // The minimum also covers a file cut short. 352800 bytes at 176400 per second give 2
            // seconds.
            return double(std::min<size_t>(size, available)) / byteRate;
        }
        // Chunks are padded to an even length, and the pad byte is not counted in size.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

struct MpegFrame {
    size_t length = 0;
    unsigned samples = 0;
    unsigned sampleRate = 0;
};

// Layer III only: that is what the asset builder's encoder writes.
std::optional<MpegFrame> readLayer3Frame(std::span<const uint8_t> bytes, size_t at)
{
    static constexpr std::array<unsigned, 15> mpeg1Kbps { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256,
        320 };
    static constexpr std::array<unsigned, 15> mpeg2Kbps { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144,
        160 };
    static constexpr std::array<unsigned, 3> mpeg1Rates { 44100, 48000, 32000 };

    if (at + 4 > bytes.size()) {
        return std::nullopt;
    }
    const uint32_t header = readBig32(bytes, at);
    const unsigned version = (header >> 19) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const unsigned layer = (header >> 17) & 3; // 1: Layer III
    const unsigned bitrateIndex = (header >> 12) & 15;
    const unsigned rateIndex = (header >> 10) & 3;
    // Besides the 11 sync bits, this rejects reserved values and bitrate index 0 (free format),
    // whose frame length the header does not tell. It also keeps both table lookups below in
    // range.
    if ((header >> 21) != 0x7FF || version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15
        || rateIndex == 3) {
        return std::nullopt;
    }
    const bool isMpeg1 = version == 3;
    const unsigned rateDivisor = isMpeg1 ? 1 : (version == 2 ? 2 : 4);
    MpegFrame frame;
    frame.sampleRate = mpeg1Rates[rateIndex] / rateDivisor;
    frame.samples = isMpeg1 ? 1152 : 576;
    const unsigned kbps = (isMpeg1 ? mpeg1Kbps : mpeg2Kbps)[bitrateIndex];
    const unsigned padding = (header >> 9) & 1;
    // The factor is samples / 8 bits * 1000. Header FF FB 90 00 means MPEG-1, 128 kbps, 44100 Hz:
    // 144000 * 128 / 44100 rounds down to 417 bytes, or 418 with padding.
    frame.length = (isMpeg1 ? 144000 : 72000) * kbps / frame.sampleRate + padding;
    return frame;
}

size_t id3v2Size(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3') {
        return 0;
    }
    size_t size = 0;
    for (size_t i = 6; i < 10; ++i) {
        // Each size byte carries 7 bits: 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the tag takes 267
        // bytes with its 10-byte header.
        size = size << 7 | (bytes[i] & 0x7F);
    }
    const bool hasFooter = (bytes[5] & 0x10) != 0;
    return 10 + size + (hasFooter ? 10 : 0);
}

std::optional<double> mpegDuration(std::span<const uint8_t> bytes)
{
    size_t at = id3v2Size(bytes);
    double seconds = 0;
    bool sawFrame = false;
    // A stream ends at the first bytes that are not a whole frame (an ID3v1 tag, padding, damage).
    while (const auto frame = readLayer3Frame(bytes, at)) {
        if (at + frame->length > bytes.size()) {
            break;
        }
        seconds += double(frame->samples) / frame->sampleRate;
        // An accepted frame has a length above zero, so the loop always moves forward.
        at += frame->length;
        sawFrame = true;
    }
    return sawFrame ? std::optional<double>(seconds) : std::nullopt;
}

} // namespace

std::optional<double> soundDuration(std::span<const uint8_t> bytes)
{
    if (auto seconds = waveDuration(bytes)) {
        return seconds;
    }
    return mpegDuration(bytes);
}

std::optional<double> soundFileDuration(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return soundDuration(bytes);
}

} // namespace engine
