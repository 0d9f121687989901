/*
 * Pure functions from progress to eased progress, each handing back 0 and 1 untouched before it
 * evaluates its curve.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Actions land exactly on their end values only at progress exactly 1, which rounding in a curve would miss.
bool isEndpoint(float t) { return t == 0.0f || t == 1.0f; }

} // namespace

float easeBackOut(float t)
{
    if (isEndpoint(t)) {
        return t;
    }
    constexpr float overshoot = 1.70158f;
    // Moves the end to t = 0, where the cubic vanishes and leaves 1.
    t -= 1.0f;
    return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
}

float easeBounceOut(float t)
{
    if (isEndpoint(t)) {
        return t;
    }
    constexpr float scale = 7.5625f;
    if (t < 1.0f / 2.75f) {
        return scale * t * t;
    }
    if (t < 2.0f / 2.75f) {
        // Centres the arc on its lowest point, 0.75; at both edges, 0.5 / 2.75 away, the square
        // adds 0.25 and reaches 1.
        t -= 1.5f / 2.75f;
        return scale * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return scale * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return scale * t * t + 0.984375f;
}

float easeElasticOut(float t, float period)
{
    if (isEndpoint(t)) {
        return t;
    }
    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    // The period is a divisor, so it must not be zero.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - period / 4.0f) * twoPi / period) + 1.0f;
}

} // namespace engine
