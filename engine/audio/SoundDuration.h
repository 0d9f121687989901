#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

/// Seconds of sound in a RIFF WAVE file (data bytes / byte rate) or an MPEG audio Layer III stream
/// (its frames, after any ID3v2 tag); nothing for other or damaged bytes.
std::optional<double> soundDuration(std::span<const uint8_t> bytes);

/// The same for a file on disk; nothing when it cannot be read.
std::optional<double> soundFileDuration(const std::string& path);

} // namespace engine
