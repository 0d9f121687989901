#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

/// Baselines that use libpng (or the C library) and nothing of the engine.

/// Decodes a PNG file into straight RGBA8 with libpng's simplified API, into a fresh buffer as the engine's loader
/// does. Returns the pixel bytes decoded, 0 when the file does not decode.
std::size_t decodeWithLibpng(const std::string& path);
/// Writes straight RGBA8 rows (no padding) as an 8-bit RGBA PNG, zlib level 1 and the Up filter as the engine
/// writes photos. False when it cannot.
bool writeWithLibpng(const std::string& path, int width, int height, const uint8_t* rgba);
/// Reads the whole file into a fresh buffer; returns its length (0 when it cannot be read).
std::size_t readWholeFile(const std::string& path);

} // namespace bench
