#pragma once

namespace engine {

/// Times that are a whole number of frames must land on that frame despite float sums:
/// a timer or action is due when its elapsed time is within this many seconds of its target.
inline constexpr double kTimeEpsilon = 1e-6;

} // namespace engine
