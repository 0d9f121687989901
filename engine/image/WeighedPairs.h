#pragma once

// How the upright bilinear sampler keeps a target row's weighed tap pairs, shared by the pass that turns them into
// samples and the pass that blends them straight onto a target.

#include "engine/image/FactoredBlend.h"

#include <cstdint>

namespace engine::weighed {

constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kChannels = 4;

#if defined(__SSE2__)
// A tap pair's weighed pixels: each channel's first and second tap side by side, so one multiply-add with the
// target pixel's two weights weighs all four channels.
constexpr int lane(int channel, int second) { return 2 * channel + second; }
// Each target pixel's weights word repeated to fill a register, so the multiply-add takes it as it is loaded.
constexpr int kWeightCopies = 4;
#else
// A tap pair's weighed pixels: the first tap's four channels, then the second's.
constexpr int lane(int channel, int second) { return kChannels * second + channel; }
constexpr int kWeightCopies = 1;
#endif
constexpr int kPairLanes = 2 * kChannels;

/// A run of `count` target pixels of one row: for each, the index of its pair in `pairs` and its weights, first
/// (128 - w) and second w in 16 bits, kWeightCopies times.
struct WeighedRow {
    const uint16_t* pairs;
    const uint32_t* positions;
    const uint32_t* weights;
    int count;
};

/// Each target pixel from its weighed pair, (first (128 - w) + second w) >> 14 a channel.
void sampleRow(const WeighedRow& row, uint32_t* target);

/// The same samples put onto `target` as blendFactored puts them with `factors` and `op`, never kept in memory.
void blendRow(const WeighedRow& row, uint32_t* target, uint32_t factors, PixelOperator op);

} // namespace engine::weighed
