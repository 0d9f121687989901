#pragma once

#include <cstdint>

/// A small seeded generator (xorshift32) so every build synthesises the same samples.
class SynthRandom {
public:
    explicit SynthRandom(uint32_t seed)
        : state_(seed ? seed : 0x9E3779B9u)
    {
    }

    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [0, 1).
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }
    /// Uniform in [low, high).
    double range(double low, double high) { return low + (high - low) * uniform(); }
    /// Uniform in [-1, 1).
    double noise() { return 2.0 * uniform() - 1.0; }

private:
    uint32_t state_;
};
