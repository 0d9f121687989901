#include "engine/image/TurnedBilinearPixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {
namespace {

constexpr int32_t kHalf = 0x8000;
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

// pixman_transform_point_3d's row at the centre of target pixel (x, y): whole and fractional halves multiplied
// apart, the fractional sum rounded half up. pixman keeps the point in 32 bits, as does the stepping here.
int32_t centreRow(const int32_t (&row)[3], int x, int y)
{
    const int64_t whole = int64_t(row[0]) * x + int64_t(row[1]) * y + row[2];
    return int32_t(whole + ((int64_t(row[0]) * kHalf + int64_t(row[1]) * kHalf + kHalf) >> 16));
}

int weightOf(int32_t corner) { return corner >> (16 - kWeightBits) & (kWeightOne - 1); }

// The sample's top-left tap point, stepped along a row with pixman's wrapping 32-bit sums.
struct Walk {
    int32_t x, y;
    int32_t stepX, stepY;

    void step(int count)
    {
        x = int32_t(uint32_t(x) + uint32_t(stepX) * uint32_t(count));
        y = int32_t(uint32_t(y) + uint32_t(stepY) * uint32_t(count));
    }
};

// The four taps of one sample and its weights.
struct Taps {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
    int weightX, weightY;
};

inline Taps clampedTaps(const PaddedPicture& picture, const Walk& at)
{
    const int column = at.x >> 16, row = at.y >> 16;
    const int left = std::clamp(column, 0, picture.width - 1), right = std::clamp(column + 1, 0, picture.width - 1);
    const uint32_t* top = picture.pixels + std::size_t(std::clamp(row, 0, picture.height - 1)) * picture.stride;
    const uint32_t* bottom = picture.pixels + std::size_t(std::clamp(row + 1, 0, picture.height - 1)) * picture.stride;
    return { top[left], top[right], bottom[left], bottom[right], weightOf(at.x), weightOf(at.y) };
}

// Every tap of the samples at `at` and `count` - 1 steps on lies inside the picture, unclamped: the points move on
// a line, so the ends decide. The far end is found without wrapping; inside, none of the points wrapped.
bool tapsInside(const PaddedPicture& picture, const Walk& at, int count)
{
    const auto inside = [&](int64_t x, int64_t y) {
        return x >= 0 && (x >> 16) < picture.width - 1 && y >= 0 && (y >> 16) < picture.height - 1;
    };
    return inside(at.x, at.y) && inside(at.x + int64_t(at.stepX) * (count - 1), at.y + int64_t(at.stepY) * (count - 1));
}

inline uint32_t interpolate(const Taps& taps)
{
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [shift](uint32_t pixel) { return int(pixel >> shift & 0xff); };
        const int left = channel(taps.topLeft) * (kWeightOne - taps.weightY) + channel(taps.bottomLeft) * taps.weightY;
        const int right
            = channel(taps.topRight) * (kWeightOne - taps.weightY) + channel(taps.bottomRight) * taps.weightY;
        word |= uint32_t((left * (kWeightOne - taps.weightX) + right * taps.weightX) >> (2 * kWeightBits)) << shift;
    }
    return word;
}

#if defined(__SSE2__)
// One sample from its row pairs, left and right of each channel side by side in 16-bit lanes: rows weighed as
// top x 128 + (bottom - top) x wy (at most 255 x 128, signed 16 bits), then the columns in one multiply-add into the
// four channels' 32-bit sums, shifted down. `rowWeights` holds wy in every 16-bit lane, `columnWeights` the pair
// 128 - wx, wx in every 32-bit one.
inline __m128i weighedPairs(__m128i top, __m128i bottom, __m128i columnWeights, __m128i rowWeights)
{
    const __m128i rows
        = _mm_add_epi16(_mm_slli_epi16(top, kWeightBits), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), rowWeights));
    return _mm_srli_epi32(_mm_madd_epi16(rows, columnWeights), 2 * kWeightBits);
}

inline __m128i weighedSums(const Taps& taps)
{
    const __m128i zero = _mm_setzero_si128();
    const auto pairs = [zero](uint32_t left, uint32_t right) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(left)), _mm_cvtsi32_si128(int(right))), zero);
    };
    return weighedPairs(pairs(taps.topLeft, taps.topRight), pairs(taps.bottomLeft, taps.bottomRight),
        _mm_set1_epi32(int(uint32_t(taps.weightX) << 16 | uint32_t(kWeightOne - taps.weightX))),
        _mm_set1_epi16(int16_t(taps.weightY)));
}

// The weights of four samples on from `at`, one sample's in each 32-bit lane, laid out as weighedPairs takes them
// once spread by spreadLane.
struct FourWeights {
    __m128i columns, rows;
};

inline FourWeights fourWeights(const Walk& at, __m128i stepsX, __m128i stepsY)
{
    const __m128i mask = _mm_set1_epi32(kWeightOne - 1);
    const auto weights = [&](int32_t start, __m128i steps) {
        return _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(_mm_set1_epi32(start), steps), 16 - kWeightBits), mask);
    };
    const __m128i x = weights(at.x, stepsX), y = weights(at.y, stepsY);
    return { _mm_or_si128(_mm_slli_epi32(x, 16), _mm_sub_epi32(_mm_set1_epi32(kWeightOne), x)),
        _mm_or_si128(_mm_slli_epi32(y, 16), y) };
}

template <int kLane> __m128i spreadLane(__m128i lanes)
{
    return _mm_shuffle_epi32(lanes, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// An inside sample: its left and right taps are neighbours in memory.
template <int kLane> inline __m128i insideSums(const PaddedPicture& picture, const Walk& at, const FourWeights& weights)
{
    const uint32_t* top = picture.pixels + std::size_t(at.y >> 16) * picture.stride + std::size_t(at.x >> 16);
    const __m128i zero = _mm_setzero_si128();
    const auto pairs = [zero](const uint32_t* left) {
        const __m128i both = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(left));
        return _mm_unpacklo_epi8(_mm_unpacklo_epi8(both, _mm_srli_si128(both, 4)), zero);
    };
    return weighedPairs(
        pairs(top), pairs(top + picture.stride), spreadLane<kLane>(weights.columns), spreadLane<kLane>(weights.rows));
}

inline void storeFour(__m128i sample0, __m128i sample1, __m128i sample2, __m128i sample3, uint32_t* out)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
        _mm_packus_epi16(_mm_packs_epi32(sample0, sample1), _mm_packs_epi32(sample2, sample3)));
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
inline uint16x4_t weighedChannels(uint8x8_t top, uint8x8_t bottom, int weightX, int weightY)
{
    const uint16x8_t rows
        = vmlal_u8(vmull_u8(top, vdup_n_u8(uint8_t(kWeightOne - weightY))), bottom, vdup_n_u8(uint8_t(weightY)));
    const uint32x4_t sums = vmlal_n_u16(
        vmull_n_u16(vget_low_u16(rows), uint16_t(kWeightOne - weightX)), vget_high_u16(rows), uint16_t(weightX));
    return vshrn_n_u32(sums, 2 * kWeightBits);
}

inline uint16x4_t weighedChannels(const Taps& taps)
{
    const uint8x8_t top = vreinterpret_u8_u32(vset_lane_u32(taps.topRight, vdup_n_u32(taps.topLeft), 1));
    const uint8x8_t bottom = vreinterpret_u8_u32(vset_lane_u32(taps.bottomRight, vdup_n_u32(taps.bottomLeft), 1));
    return weighedChannels(top, bottom, taps.weightX, taps.weightY);
}

inline uint16x4_t insideChannels(const PaddedPicture& picture, const Walk& at)
{
    const uint32_t* top = picture.pixels + std::size_t(at.y >> 16) * picture.stride + std::size_t(at.x >> 16);
    return weighedChannels(vreinterpret_u8_u32(vld1_u32(top)), vreinterpret_u8_u32(vld1_u32(top + picture.stride)),
        weightOf(at.x), weightOf(at.y));
}
#endif

} // namespace

void sampleTurnedRow(const PaddedPicture& picture, const int32_t (&fixed)[2][3], int y, int x0, int x1, uint32_t* out)
{
    if (x0 >= x1 || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    Walk at { int32_t(uint32_t(centreRow(fixed[0], x0, y)) - kHalf),
        int32_t(uint32_t(centreRow(fixed[1], x0, y)) - kHalf), fixed[0][0], fixed[1][0] };
    int x = x0;
#if defined(__SSE2__)
    const auto stepsOf = [](int32_t step) {
        return _mm_setr_epi32(0, step, int32_t(uint32_t(step) * 2), int32_t(uint32_t(step) * 3));
    };
    const __m128i stepsX = stepsOf(at.stepX), stepsY = stepsOf(at.stepY);
    for (; x + 3 < x1; x += 4, out += 4) {
        __m128i samples[4];
        if (tapsInside(picture, at, 4)) {
            const FourWeights weights = fourWeights(at, stepsX, stepsY);
            const auto next = [&](Walk& point) {
                point.step(1);
                return point;
            };
            Walk point = at;
            samples[0] = insideSums<0>(picture, point, weights);
            samples[1] = insideSums<1>(picture, next(point), weights);
            samples[2] = insideSums<2>(picture, next(point), weights);
            samples[3] = insideSums<3>(picture, next(point), weights);
            at.step(4);
        } else {
            for (__m128i& sample : samples) {
                sample = weighedSums(clampedTaps(picture, at));
                at.step(1);
            }
        }
        storeFour(samples[0], samples[1], samples[2], samples[3], out);
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; x + 3 < x1; x += 4, out += 4) {
        uint16x4_t samples[4];
        if (tapsInside(picture, at, 4)) {
            for (uint16x4_t& sample : samples) {
                sample = insideChannels(picture, at);
                at.step(1);
            }
        } else {
            for (uint16x4_t& sample : samples) {
                sample = weighedChannels(clampedTaps(picture, at));
                at.step(1);
            }
        }
        const uint8x16_t bytes = vcombine_u8(
            vmovn_u16(vcombine_u16(samples[0], samples[1])), vmovn_u16(vcombine_u16(samples[2], samples[3])));
        vst1q_u32(out, vreinterpretq_u32_u8(bytes));
    }
#endif
    for (; x < x1; ++x, at.step(1)) {
        *out++ = interpolate(clampedTaps(picture, at));
    }
}

} // namespace engine
