#pragma once

#include <optional>

namespace engine {

/// The wall-clock time in whole seconds since 1970, which the game reads once, to seed its random numbers.
/// A host that replays scripts fixes it so every run is the same.
long currentTimeSeconds();
/// A fixed answer for currentTimeSeconds, or nothing for the real clock.
void fixCurrentTimeSeconds(std::optional<long> seconds);

} // namespace engine
