#pragma once

namespace engine {

/// Seeds the C library's 48-bit generator (srand48).
void seedRandom(long seed);
/// Uniform in [0, 1): a non-negative 31-bit lrand48 value divided by 2^31.
float randomUnit();

} // namespace engine
