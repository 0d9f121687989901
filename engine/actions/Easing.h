#pragma once

namespace engine {

/// Easing curves: progress 0..1 in, eased progress out; each maps 0 to 0 and 1 to 1.

/// Back-out: overshoots past 1 and settles (overshoot 1.70158).
float easeBackOut(float t);
/// The standard bounce-out: four falling arcs, the last one landing on 1.
float easeBounceOut(float t);
/// Elastic-out with the given period: 2^(-10t) sin((t - p/4) 2 pi / p) + 1, exact at 0 and 1.
float easeElasticOut(float t, float period);

} // namespace engine
