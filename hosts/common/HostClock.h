#pragma once

#include <optional>

namespace host {

/// The wall-clock time the game starts at, in whole seconds since 1970. The game seeds its random numbers
/// from it (engine::currentTimeSeconds), so fixing it (`--seed N`) makes every run of a script the same.
class HostClock {
public:
    /// A fixed start time for the engine's clock, or nothing for the real one.
    static void fixStartSeconds(std::optional<long> seconds);
    /// The fixed time, else the real time now.
    static long getStartSeconds();
};

} // namespace host
