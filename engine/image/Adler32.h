#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// The Adler-32 checksum that ends a zlib stream, `adler` carried on over `length` more bytes; 1 starts one.
/// Gives zlib's adler32() results, 16 bytes a step on SSE2 and NEON.
uint32_t updateAdler32(uint32_t adler, const uint8_t* bytes, std::size_t length);

} // namespace engine
