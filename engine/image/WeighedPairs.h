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

/// Each target pixel's pair, weighed from one picture row (both rows the same, weight 0), weighed along the row:
/// (first (128 - w) + second w) >> 7, the row's taps weighed exactly, four 16-bit lanes a pixel.
void weighAlongRow(const WeighedRow& row, int16_t* lines);

/// A target row's samples from the two picture rows it reads, each weighed along the row (`top` and `bottom`,
/// four lanes a pixel), weighed (128 - w) and w: the four taps' exact sum shifted down by 14, as the pairs give.
/// With w below one half, top + (bottom - top) w / 128 rounded down, which a 16-bit high multiply gives exactly;
/// above, bottom less (bottom - top) (128 - w) / 128 alike.
struct LinePair {
    /// `top` for w below 64, else `bottom`.
    const int16_t* base;
    /// bottom - top.
    const int16_t* difference;
    /// w 512 below 64, else -(128 - w) 512: the high half of difference x multiplier is the rounded-down share.
    int16_t multiplier;
    int count;
};

/// `lanes` lanes of `lower` less `upper`.
void subtractLines(const int16_t* lower, const int16_t* upper, int lanes, int16_t* difference);

/// Grey lines (pictures whose four channels are equal in every pixel) keep one lane a pixel: the weighed line's
/// alpha lanes of `count` pixels. Grey lines are read eight lanes at a time, so they have room for kGreyPadding
/// lanes past their end.
void keepAlphaLanes(const int16_t* lanes, int count, int16_t* alpha);
constexpr int kGreyPadding = 8;

/// A grey line pair's samples (one lane a pixel) put onto `target` as blendFactored puts them with `opacity` in all
/// four bytes of its factors and `op`.
void blendGreyLinePair(const LinePair& pair, uint32_t* target, uint32_t opacity, PixelOperator op);

/// The line pair's samples put onto `target` as blendFactored puts them with `factors` and `op`.
void blendLinePair(const LinePair& pair, uint32_t* target, uint32_t factors, PixelOperator op);

} // namespace engine::weighed
