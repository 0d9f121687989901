#include "engine/image/UprightBilinear.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

// Rows first: each target row weighs the picture's row pair once over the columns its taps read (few when the
// picture is upscaled), as 16-bit channels top (128 - w) + bottom w; then each target pixel weighs the two weighed
// columns of its taps, (left (128 - w) + right w) >> 14. The sum is the same as weighing the four taps at once.

namespace engine {
namespace {

constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;
constexpr int kChannels = 4;

struct Tap {
    /// The first tap, kept within [-1, length - 1]; there and beyond, both taps are the same edge pixel, so the
    /// weight is left 0.
    int first;
    int weight;
};

// pixman transforms the first centre of a row, rounding the product of the step and the half pixel to nearest, then
// adds the step for each next pixel: the same as this for every pixel.
Tap tapAt(int32_t step, int32_t origin, int index, int length)
{
    const int64_t point = int64_t(step) * index + origin + ((int64_t(step) + 1) >> 1) - 0x8000;
    const int64_t first = point >> 16;
    if (first <= -1 || first >= length - 1) {
        return { first <= -1 ? -1 : length - 1, 0 };
    }
    return { int(first), int(point >> (16 - kWeightBits)) & (kWeightOne - 1) };
}

int clampedIndex(int index, int length) { return std::clamp(index, 0, length - 1); }

/// The picture columns one target row span reads and how each target pixel weighs them.
struct ColumnPlan {
    /// Picture columns, padded (-1 .. width), ascending, each once: a weighed row holds one pixel for each.
    std::vector<int> columns;
    /// For each target pixel: where its first tap is in `columns` (the second is the next), and its weights as
    /// 16-bit halves, first (128 - w) | second w << 16.
    std::vector<uint32_t> positions, weights;
    bool contiguous = false;

    void plan(int32_t step, int32_t origin, int x0, int x1, int width)
    {
        const int count = x1 - x0;
        columns.clear();
        positions.resize(std::size_t(count));
        weights.resize(std::size_t(count));
        // Taps run along the target's columns one way (backwards in a mirror), so each new one is the last or new.
        for (int n = 0; n < count; ++n) {
            const int i = step >= 0 ? n : count - 1 - n;
            const Tap tap = tapAt(step, origin, x0 + i, width);
            if (columns.empty() || columns.back() < tap.first) {
                columns.push_back(tap.first);
            }
            positions[std::size_t(i)] = uint32_t(columns.size() - (columns.back() == tap.first ? 1 : 2));
            if (columns.back() == tap.first) {
                columns.push_back(tap.first + 1);
            }
            weights[std::size_t(i)] = uint32_t(kWeightOne - tap.weight) | uint32_t(tap.weight) << 16;
        }
        contiguous = columns.back() - columns.front() + 1 == int(columns.size());
    }
};

void weighOne(uint32_t top, uint32_t bottom, int weight, uint16_t* out)
{
    for (int channel = 0; channel < kChannels; ++channel) {
        out[channel] = uint16_t((top >> (8 * channel) & 0xff) * uint32_t(kWeightOne - weight)
            + (bottom >> (8 * channel) & 0xff) * uint32_t(weight));
    }
}

#if defined(__SSE2__)
struct RowWeights {
    __m128i top, bottom;
    explicit RowWeights(int weight)
        : top(_mm_set1_epi16(int16_t(kWeightOne - weight)))
        , bottom(_mm_set1_epi16(int16_t(weight)))
    {
    }
};

void weighFour(__m128i top, __m128i bottom, const RowWeights& weights, uint16_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const auto weigh = [&](__m128i t, __m128i b) {
        return _mm_add_epi16(_mm_mullo_epi16(t, weights.top), _mm_mullo_epi16(b, weights.bottom));
    };
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out), weigh(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero)));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + 8), weigh(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero)));
}

__m128i loadFour(const uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }

__m128i gatherFour(const uint32_t* row, const int* columns)
{
    return _mm_set_epi32(int(row[columns[3]]), int(row[columns[2]]), int(row[columns[1]]), int(row[columns[0]]));
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
struct RowWeights {
    uint8x8_t top, bottom;
    explicit RowWeights(int weight)
        : top(vdup_n_u8(uint8_t(kWeightOne - weight)))
        , bottom(vdup_n_u8(uint8_t(weight)))
    {
    }
};

void weighFour(uint32x4_t top, uint32x4_t bottom, const RowWeights& weights, uint16_t* out)
{
    const uint8x16_t t = vreinterpretq_u8_u32(top), b = vreinterpretq_u8_u32(bottom);
    vst1q_u16(out, vmlal_u8(vmull_u8(vget_low_u8(t), weights.top), vget_low_u8(b), weights.bottom));
    vst1q_u16(out + 8, vmlal_u8(vmull_u8(vget_high_u8(t), weights.top), vget_high_u8(b), weights.bottom));
}

uint32x4_t loadFour(const uint32_t* pixels) { return vld1q_u32(pixels); }

uint32x4_t gatherFour(const uint32_t* row, const int* columns)
{
    const uint32_t four[4] = { row[columns[0]], row[columns[1]], row[columns[2]], row[columns[3]] };
    return vld1q_u32(four);
}
#endif

// One weighed pixel for each of the plan's columns, the rows `top` and `bottom` weighed (128 - weight) and weight.
void weighRows(const uint32_t* top, const uint32_t* bottom, int weight, const ColumnPlan& plan, int width,
    std::vector<int>& clamped, uint16_t* weighed)
{
    const int count = int(plan.columns.size());
    int k = 0;
#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
    const RowWeights weights(weight);
    if (plan.contiguous) {
        // Only the padding columns -1 and width lie outside the picture.
        const int first = plan.columns.front();
        for (; k < count && first + k < 0; ++k) {
            weighOne(top[0], bottom[0], weight, weighed + k * kChannels);
        }
        for (; k + 4 <= count && first + k + 3 < width; k += 4) {
            weighFour(loadFour(top + first + k), loadFour(bottom + first + k), weights, weighed + k * kChannels);
        }
    } else {
        clamped.resize(std::size_t(count));
        for (int index = 0; index < count; ++index) {
            clamped[std::size_t(index)] = clampedIndex(plan.columns[std::size_t(index)], width);
        }
        for (; k + 4 <= count; k += 4) {
            weighFour(gatherFour(top, clamped.data() + k), gatherFour(bottom, clamped.data() + k), weights,
                weighed + k * kChannels);
        }
    }
#else
    (void)clamped;
#endif
    for (; k < count; ++k) {
        const int column = clampedIndex(plan.columns[std::size_t(k)], width);
        weighOne(top[column], bottom[column], weight, weighed + k * kChannels);
    }
}

uint32_t sampleOne(const uint16_t* pair, uint32_t weights)
{
    const uint32_t first = weights & 0xffff, second = weights >> 16;
    uint32_t word = 0;
    for (int channel = 0; channel < kChannels; ++channel) {
        word |= (pair[channel] * first + pair[kChannels + channel] * second) >> (2 * kWeightBits) << (8 * channel);
    }
    return word;
}

// Each target pixel from its two weighed columns.
void weighColumns(const uint16_t* weighed, const ColumnPlan& plan, uint32_t* target)
{
    const int count = int(plan.positions.size());
    const auto pairOf = [&](int i) { return weighed + plan.positions[std::size_t(i)] * kChannels; };
    int i = 0;
#if defined(__SSE2__)
    const auto one = [&](int at) {
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairOf(at)));
        // Each channel's first and second tap side by side, for one multiply-add with the pixel's two weights.
        const __m128i sideBySide = _mm_unpacklo_epi16(pair, _mm_unpackhi_epi64(pair, pair));
        return _mm_srli_epi32(
            _mm_madd_epi16(sideBySide, _mm_set1_epi32(int(plan.weights[std::size_t(at)]))), 2 * kWeightBits);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i low = _mm_packs_epi32(one(i), one(i + 1)), high = _mm_packs_epi32(one(i + 2), one(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    const auto one = [&](int at) {
        const uint16x8_t pair = vld1q_u16(pairOf(at));
        const uint32_t weights = plan.weights[std::size_t(at)];
        const uint32x4_t sum = vmlal_n_u16(
            vmull_n_u16(vget_low_u16(pair), uint16_t(weights & 0xffff)), vget_high_u16(pair), uint16_t(weights >> 16));
        return vshrn_n_u32(sum, 2 * kWeightBits);
    };
    for (; i + 4 <= count; i += 4) {
        const uint8x8_t low = vmovn_u16(vcombine_u16(one(i), one(i + 1)));
        const uint8x8_t high = vmovn_u16(vcombine_u16(one(i + 2), one(i + 3)));
        vst1q_u32(target + i, vreinterpretq_u32_u8(vcombine_u8(low, high)));
    }
#endif
    for (; i < count; ++i) {
        target[i] = sampleOne(pairOf(i), plan.weights[std::size_t(i)]);
    }
}

struct Scratch {
    ColumnPlan columns;
    std::vector<int> clamped;
    std::vector<uint16_t> weighed;
};

} // namespace

void sampleUprightBilinear(
    const PictureView& picture, const UprightMapping& mapping, const PixelBox& box, uint32_t* target)
{
    if (box.isEmpty()) {
        return;
    }
    const int boxWidth = box.x1 - box.x0;
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) {
        std::fill(target, target + std::size_t(boxWidth) * std::size_t(box.y1 - box.y0), 0u);
        return;
    }
    thread_local Scratch scratch;
    ColumnPlan& plan = scratch.columns;
    plan.plan(mapping.stepX, mapping.originX, box.x0, box.x1, picture.width);
    scratch.weighed.resize(plan.columns.size() * kChannels);
    Tap weighedRows { -2, 0 };
    for (int y = box.y0; y < box.y1; ++y) {
        const Tap rows = tapAt(mapping.stepY, mapping.originY, y, picture.height);
        // Rows in the padding (or a vertical stretch of whole rows) weigh the same pair again.
        if (rows.first != weighedRows.first || rows.weight != weighedRows.weight) {
            const uint32_t* top
                = picture.pixels + std::size_t(clampedIndex(rows.first, picture.height)) * picture.stride;
            const uint32_t* bottom
                = picture.pixels + std::size_t(clampedIndex(rows.first + 1, picture.height)) * picture.stride;
            weighRows(top, bottom, rows.weight, plan, picture.width, scratch.clamped, scratch.weighed.data());
            weighedRows = rows;
        }
        weighColumns(scratch.weighed.data(), plan, target + std::size_t(y - box.y0) * std::size_t(boxWidth));
    }
}

} // namespace engine
