#pragma once

namespace host {

/// The double whose shortest decimal is the float's shortest decimal (0.1f gives 0.1, not 0.10000000149),
/// so that points written to scripts and dumps read as they were meant.
double shortestDouble(float value);

/// Seconds rounded to whole microseconds: sums of frame intervals print as the times they stand for.
double roundToMicroseconds(double seconds);

} // namespace host
