/*
 * Builds WAV and MPEG byte buffers in memory and checks the length in seconds that soundDuration
 * reads from them, or that it reads nothing. The helpers nest: a maker yields a complete file and
 * the others prefix, extend or shorten it, so a case is one expression with its expected seconds
 * beside it. Expected MPEG lengths are frames times samples per frame over the sample rate. A
 * separate test covers the path that opens a file by name.
 */
#include "engine/audio/SoundDuration.h"
#include "tests/engine/AudioTestFiles.h"

#include <gtest/gtest.h>

namespace {

using audio_test::appendLittle;
using engine::soundDuration;

// MPEG audio Layer III frames with silent bodies: the header alone fixes a frame's length and samples.
// version: 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5.
std::vector<uint8_t> mpegFrames(
    int count, unsigned version, unsigned bitrateIndex, unsigned frameLength, bool padded = false)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        // The fields left at zero pick the first sample rate of the version, 44100 Hz for MPEG-1;
        // bits 17 and 16 mean Layer III without a checksum. Version 3 with bitrate index 9 gives
        // 0xFFFB90C0.
        const uint32_t header = 0xFFE00000u | version << 19 | 1u << 17 | 1u << 16 | bitrateIndex << 12
            | (padded ? 1u << 9 : 0u) | 3u << 6;
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(uint8_t(header >> shift));
        }
        // frameLength includes the four header bytes, so they come off here: 417 unpadded leaves
        // 413 zero bytes.
        bytes.resize(bytes.size() + frameLength + (padded ? 1 : 0) - 4, 0);
    }
    return bytes;
}

std::vector<uint8_t> withId3Tag(std::vector<uint8_t> frames)
{
    // The size leaves out the ten header bytes, so the first frame starts at offset 138.
    std::vector<uint8_t> bytes { 'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0 }; // 128 bytes of tag, syncsafe
    bytes.resize(bytes.size() + 128, 0);
    bytes.insert(bytes.end(), frames.begin(), frames.end());
    return bytes;
}

std::vector<uint8_t> concat(std::vector<uint8_t> first, const std::vector<uint8_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A WAV whose data chunk follows a "LIST" chunk of odd size, which RIFF pads to an even length.
std::vector<uint8_t> waveWithOddChunk()
{
    std::vector<uint8_t> wave = audio_test::makeWave(0.25);
    std::vector<uint8_t> list { 'L', 'I', 'S', 'T' };
    appendLittle(list, 3, 4);
    list.insert(list.end(), { 'a', 'b', 'c', 0 });
    // Offset 36 is the end of the 12-byte RIFF header plus the 24-byte format chunk, so the reader
    // has to step over 12 extra bytes to reach the data chunk.
    wave.insert(wave.begin() + 36, list.begin(), list.end());
    return wave;
}

// A cut leaves the header's claims as they were: 44 + 8000 bytes of a one-second wave still
// announce 16000 data bytes but hold 4000 samples, hence 0.5 s.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct DurationCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<double> seconds;
};

void PrintTo(const DurationCase& durationCase, std::ostream* out) { *out << durationCase.name; }

class SoundDurationTest : public ::testing::TestWithParam<DurationCase> { };

TEST_P(SoundDurationTest, ReadsTheLengthOrNothing)
{
    const std::optional<double> seconds = soundDuration(GetParam().bytes);
    // An assertion, because the comparison below dereferences both optionals and needs them to
    // agree.
    ASSERT_EQ(seconds.has_value(), GetParam().seconds.has_value());
    if (seconds) {
        EXPECT_NEAR(*seconds, *GetParam().seconds, 1e-9);
    }
}

// 128 kbit/s at 44.1 kHz: 417 bytes a frame, 418 when padded; 64 kbit/s at 22.05 kHz (MPEG-2): 208;
// 32 kbit/s at 11.025 kHz (MPEG-2.5): 208.
INSTANTIATE_TEST_SUITE_P(AudioSoundDuration, SoundDurationTest,
    ::testing::Values(DurationCase { "wave", audio_test::makeWave(1.5), 1.5 },
        DurationCase { "wave_at_44100", audio_test::makeWave(0.1, 44100), 0.1 },
        DurationCase { "wave_with_odd_chunk", waveWithOddChunk(), 0.25 },
        DurationCase { "wave_cut_short", truncated(audio_test::makeWave(1.0), 44 + 8000), 0.5 },
        DurationCase { "wave_without_format", truncated(audio_test::makeWave(1.0), 12), std::nullopt },
        DurationCase { "mpeg1", mpegFrames(10, 3, 9, 417), 10 * 1152 / 44100.0 },
        DurationCase { "mpeg1_padded", mpegFrames(7, 3, 9, 417, true), 7 * 1152 / 44100.0 },
        DurationCase { "mpeg2", mpegFrames(4, 2, 8, 208), 4 * 576 / 22050.0 },
        DurationCase { "mpeg25", mpegFrames(4, 0, 4, 208), 4 * 576 / 11025.0 },
        DurationCase { "mpeg_after_id3", withId3Tag(mpegFrames(3, 3, 9, 417)), 3 * 1152 / 44100.0 },
        DurationCase {
            "mpeg_then_id3v1", concat(mpegFrames(2, 3, 9, 417), { 'T', 'A', 'G', 0, 0, 0, 0, 0 }), 2 * 1152 / 44100.0 },
        DurationCase { "mpeg_last_frame_cut", truncated(mpegFrames(3, 3, 9, 417), 417 * 3 - 1), 2 * 1152 / 44100.0 },
        DurationCase { "mpeg_bad_bitrate", mpegFrames(3, 3, 15, 417), std::nullopt },
        DurationCase { "empty", {}, std::nullopt }, DurationCase { "text", { 'h', 'e', 'l', 'l', 'o' }, std::nullopt },
        DurationCase {
            "id3_claiming_more_than_the_file", truncated(withId3Tag(mpegFrames(1, 3, 9, 417)), 20), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSoundDuration, FileThatCannotBeRead_GivesNothing)
{
    EXPECT_FALSE(engine::soundFileDuration("no/such/file.wav").has_value());
}

} // namespace
