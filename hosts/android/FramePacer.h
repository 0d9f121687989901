#pragma once

#include <cstdint>
#include <optional>

namespace host {

/// Turns the display's frame times into game time, in whole frames of the game's interval, so a phone runs the
/// same frames as the headless host's virtual clock: one interval a frame on a display of the game's rate, every
/// other display frame on one twice as fast, several intervals at once after a late frame (at most kMaxFrames,
/// so a long stall slows the game instead of making it leap).
class FramePacer {
public:
    static constexpr int kMaxFrames = 4;

    /// Seconds of game time to run at a display frame of `frameTimeNanos` (a monotonic clock), a whole number of
    /// intervals: 0 while less than three quarters of one is owed. The first frame after construction or restart() runs
    /// one interval.
    double advance(int64_t frameTimeNanos, double interval);
    /// Forgets the last frame time: after a pause the time away is not owed.
    void restart();

private:
    std::optional<int64_t> lastFrameNanos_;
    double owedSeconds_ = 0;
};

} // namespace host
