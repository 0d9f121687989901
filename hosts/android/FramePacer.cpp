#include "hosts/android/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace host {

double FramePacer::advance(int64_t frameTimeNanos, double interval)
{
    if (!lastFrameNanos_ || !(interval > 0)) {
        lastFrameNanos_ = frameTimeNanos;
        owedSeconds_ = 0;
        return interval > 0 ? interval : 0;
    }
    // A clock that steps back owes nothing.
    const int64_t elapsedNanos = std::max<int64_t>(frameTimeNanos - *lastFrameNanos_, 0);
    lastFrameNanos_ = frameTimeNanos;
    const double owed = owedSeconds_ + static_cast<double>(elapsedNanos) * 1e-9;
    // A frame runs once three quarters of an interval are owed: a display twice the game's rate, whose frames
    // owe exactly half, then alternates steadily instead of flipping with every jitter.
    const double due = std::floor(owed / interval + 0.25);
    const double frames = std::min(due, double(kMaxFrames));
    // What a stall owes beyond kMaxFrames is dropped; a part of an interval is carried to the next frame.
    owedSeconds_ = due > kMaxFrames ? 0 : owed - frames * interval;
    return frames * interval;
}

void FramePacer::restart()
{
    lastFrameNanos_.reset();
    owedSeconds_ = 0;
}

} // namespace host
