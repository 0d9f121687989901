#pragma once

#include "Synthesizer.h"

#include <filesystem>

/// Writers of synthesised sounds; each throws std::runtime_error naming the file when it cannot write.
namespace AudioFileWriter {

/// 16-bit PCM RIFF WAVE.
void writeWav(const std::filesystem::path& file, const SynthesizedSound& sound);
/// MPEG-1 Layer III through LAME, constant bit rate, with a LAME info frame.
void writeMp3(const std::filesystem::path& file, const SynthesizedSound& sound);

} // namespace AudioFileWriter
