/*
 * Converts a sound's float samples to 16-bit PCM and stores them as a WAVE file or an MP3. Both
 * writers expect interleaved channels, convert through toPcm and open the target through
 * openOutput. The MP3 writer encodes the whole sound in memory first and opens the file last, so
 * an encoder failure leaves an existing file as it was.
 */
#include "AudioFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <lame/lame.h>
#include <stdexcept>

namespace AudioFileWriter {
namespace {

// Clamps before scaling, since a value beyond full scale would not fit 16 bits: 1.5 becomes 32767,
// -1 becomes -32767 and 0.5 becomes 16384.
std::vector<int16_t> toPcm(const std::vector<float>& samples)
{
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

// The type decides how many bytes go out, so calls name it outright; a wrong width would shift
// every later header field.
template <typename T> void put(std::ofstream& out, T value)
{
    // RIFF is little-endian, as is every machine this builds on.
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

std::ofstream openOutput(const std::filesystem::path& file)
{
    // Opening a stream does not create folders, so they have to exist first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return out;
}

} // namespace

void writeWav(const std::filesystem::path& file, const SynthesizedSound& sound)
{
    const std::vector<int16_t> pcm = toPcm(sound.samples);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
    std::ofstream out = openOutput(file);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight leading bytes: 36 of header still to come plus the
    // data. One second of mono at 44100 Hz has 88200 data bytes and gives 88236.
    put<uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long and format 1 is plain PCM.
    put<uint32_t>(out, 16);
    put<uint16_t>(out, 1);
    put<uint16_t>(out, static_cast<uint16_t>(sound.channels));
    put<uint32_t>(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    put<uint32_t>(out, static_cast<uint32_t>(sound.sampleRate * sound.channels * 2));
    put<uint16_t>(out, static_cast<uint16_t>(sound.channels * 2));
    put<uint16_t>(out, 16);
    out.write("data", 4);
    put<uint32_t>(out, dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void writeMp3(const std::filesystem::path& file, const SynthesizedSound& sound)
{
    std::vector<int16_t> pcm = toPcm(sound.samples);
    // LAME counts samples per channel: 88200 interleaved stereo values are 44100 frames.
    const int frames = static_cast<int>(pcm.size() / sound.channels);
    lame_global_flags* lame = lame_init();
    if (!lame)
        throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(lame, sound.sampleRate);
    lame_set_out_samplerate(lame, sound.sampleRate);
    lame_set_num_channels(lame, sound.channels);
    lame_set_mode(lame, sound.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(lame, sound.channels == 2 ? 160 : 96);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame rejected the settings for " + file.string());
    }
    // LAME's worst case for one encode call, so 44100 frames reserve 62325 bytes.
    std::vector<unsigned char> mp3(static_cast<size_t>(1.25 * frames + 7200));
    // The interleaved call reads pairs, so mono takes the other one with no right channel.
    int bytes = sound.channels == 2
        ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, mp3.data(), static_cast<int>(mp3.size()))
        : lame_encode_buffer(lame, pcm.data(), nullptr, frames, mp3.data(), static_cast<int>(mp3.size()));
    if (bytes < 0) {
        lame_close(lame);
        throw std::runtime_error("lame could not encode " + file.string());
    }
    // Appends what the encoder still holds after the bytes already written; a negative result adds
    // nothing.
    const int flushed = lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    bytes += std::max(flushed, 0);
    // The stream starts with a placeholder frame that the info frame (length, encoder delay) replaces.
    std::vector<unsigned char> tag(8192);
    // The info frame is complete only after the flush and needs the encoder open, so it is fetched
    // between the two.
    const size_t tagBytes = lame_get_lametag_frame(lame, tag.data(), tag.size());
    lame_close(lame);
    if (tagBytes > 0 && tagBytes <= static_cast<size_t>(bytes))
        std::copy(tag.begin(), tag.begin() + tagBytes, mp3.begin());
    std::ofstream out = openOutput(file);
    out.write(reinterpret_cast<const char*>(mp3.data()), bytes);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace AudioFileWriter
