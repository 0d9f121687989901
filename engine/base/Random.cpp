/*
 * Draws from the C library's lrand48 state, which all callers share.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace engine {

void seedRandom(long seed) { srand48(seed); }

float randomUnit() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

} // namespace engine
