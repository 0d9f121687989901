#include "engine/image/TurnedBilinearPixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {
namespace {

constexpr int64_t kHalf = 0x8000;
constexpr int kWeightBits = 7;
constexpr int kWeightOne = 1 << kWeightBits;

// pixman_transform_point_3d's row at the centre of target pixel (x, y): whole and fractional halves multiplied
// apart, the fractional sum rounded half up.
int64_t centreRow(const int32_t (&row)[3], int x, int y)
{
    const int64_t whole = int64_t(row[0]) * x + int64_t(row[1]) * y + row[2];
    return whole + ((int64_t(row[0]) * kHalf + int64_t(row[1]) * kHalf + kHalf) >> 16);
}

// The four taps of one sample and its weights.
struct Taps {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
    int weightX, weightY;
};

Taps tapsAt(const PaddedPicture& picture, int64_t pointX, int64_t pointY)
{
    const int64_t cornerX = pointX - kHalf, cornerY = pointY - kHalf;
    const int64_t column = cornerX >> 16, row = cornerY >> 16;
    const auto clampTo = [](int64_t index, int length) { return int(std::clamp<int64_t>(index, 0, length - 1)); };
    const int left = clampTo(column, picture.width), right = clampTo(column + 1, picture.width);
    const uint32_t* top = picture.pixels + std::size_t(clampTo(row, picture.height)) * picture.stride;
    const uint32_t* bottom = picture.pixels + std::size_t(clampTo(row + 1, picture.height)) * picture.stride;
    return { top[left], top[right], bottom[left], bottom[right], int(cornerX >> (16 - kWeightBits)) & (kWeightOne - 1),
        int(cornerY >> (16 - kWeightBits)) & (kWeightOne - 1) };
}

uint32_t interpolate(const Taps& taps)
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
// One sample's four channels as 32-bit sums before the shift: rows weighed in 16 bits (at most 255 x 128), then the
// columns by pairs in one multiply-add.
__m128i weighedSums(const Taps& taps)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(taps.topLeft)), _mm_cvtsi32_si128(int(taps.topRight)));
    const __m128i bottom
        = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(taps.bottomLeft)), _mm_cvtsi32_si128(int(taps.bottomRight)));
    // Lanes: left and right of each channel side by side.
    const __m128i rows = _mm_add_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), _mm_set1_epi16(int16_t(kWeightOne - taps.weightY))),
        _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), _mm_set1_epi16(int16_t(taps.weightY))));
    const __m128i columns = _mm_set1_epi32(int(uint32_t(taps.weightX) << 16 | uint32_t(kWeightOne - taps.weightX)));
    return _mm_srli_epi32(_mm_madd_epi16(rows, columns), 2 * kWeightBits);
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
uint16x4_t weighedChannels(const Taps& taps)
{
    const uint8x8_t top = vreinterpret_u8_u32(vset_lane_u32(taps.topRight, vdup_n_u32(taps.topLeft), 1));
    const uint8x8_t bottom = vreinterpret_u8_u32(vset_lane_u32(taps.bottomRight, vdup_n_u32(taps.bottomLeft), 1));
    const uint16x8_t rows = vmlal_u8(
        vmull_u8(top, vdup_n_u8(uint8_t(kWeightOne - taps.weightY))), bottom, vdup_n_u8(uint8_t(taps.weightY)));
    const uint32x4_t sums = vmlal_n_u16(vmull_n_u16(vget_low_u16(rows), uint16_t(kWeightOne - taps.weightX)),
        vget_high_u16(rows), uint16_t(taps.weightX));
    return vshrn_n_u32(sums, 2 * kWeightBits);
}
#endif

} // namespace

void sampleTurnedRow(const PaddedPicture& picture, const int32_t (&fixed)[2][3], int y, int x0, int x1, uint32_t* out)
{
    if (x0 >= x1 || picture.width <= 0 || picture.height <= 0) {
        return;
    }
    int64_t pointX = centreRow(fixed[0], x0, y), pointY = centreRow(fixed[1], x0, y);
    const int64_t stepX = fixed[0][0], stepY = fixed[1][0];
    int x = x0;
    const auto next = [&] {
        const Taps taps = tapsAt(picture, pointX, pointY);
        pointX += stepX;
        pointY += stepY;
        return taps;
    };
#if defined(__SSE2__)
    for (; x + 3 < x1; x += 4, out += 4) {
        // Named one by one: arguments have no order of evaluation.
        const __m128i sample0 = weighedSums(next()), sample1 = weighedSums(next());
        const __m128i sample2 = weighedSums(next()), sample3 = weighedSums(next());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
            _mm_packus_epi16(_mm_packs_epi32(sample0, sample1), _mm_packs_epi32(sample2, sample3)));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; x + 1 < x1; x += 2, out += 2) {
        const uint16x4_t first = weighedChannels(next()), second = weighedChannels(next());
        const uint8x8_t both = vmovn_u16(vcombine_u16(first, second));
        vst1_u32(out, vreinterpret_u32_u8(both));
    }
#endif
    for (; x < x1; ++x) {
        *out++ = interpolate(next());
    }
}

} // namespace engine
