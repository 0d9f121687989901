/*
 * Enlarges a picture to twice its width and height with bilinear weights of 3/4 and 1/4, writing
 * only a wanted box of the copy. Each copy row is made in two passes: weighRows blends two picture
 * rows into 16-bit sums, and weighColumns blends neighbouring sums and divides by 16 once. The
 * sums travel in a scratch row with one spare column on either side, so the second pass needs no
 * edge tests. SIMD and scalar loops give the same results.
 */
#include "engine/image/DoubledPixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {
namespace {

// Four 16-bit channels a pixel, the layout both passes share.
constexpr int kChannels = 4;

// Repeats the edge pixel outside the picture: -1 becomes 0 and `length` becomes length - 1.
int clampedIndex(int index, int length) { return std::clamp(index, 0, length - 1); }

// The row pair's vertical weighting, 3 near + far a channel, for picture columns `first` - 1 .. `last` + 1, clamped.
void weighRows(const uint32_t* near, const uint32_t* far, int width, int first, int last, uint16_t* weighed)
{
    // Sums stay undivided, so precision is lost only once, in weighColumns: near 100 and far 20
    // give 320, at most 4 * 255 = 1020.
    const auto weighOne = [&](int column, uint16_t* out) {
        const uint32_t n = near[clampedIndex(column, width)], f = far[clampedIndex(column, width)];
        for (int channel = 0; channel < kChannels; ++channel) {
            out[channel] = uint16_t(3 * (n >> (8 * channel) & 0xff) + (f >> (8 * channel) & 0xff));
        }
    };
    int column = first - 1;
    uint16_t* out = weighed;
    // Runs once, for column -1, when the box touches the left edge; the vector loops load straight
    // from the rows and cannot clamp.
    for (; column < 0 && column <= last + 1; ++column, out += kChannels) {
        weighOne(column, out);
    }
    // Last column that exists in the picture, which bounds the four-pixel loads.
    const int inside = std::min(last + 1, width - 1);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; column + 3 <= inside; column += 4, out += 4 * kChannels) {
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(near + column));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(far + column));
        const auto weigh
            = [](__m128i n16, __m128i f16) { return _mm_add_epi16(_mm_add_epi16(n16, n16), _mm_add_epi16(n16, f16)); };
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out), weigh(_mm_unpacklo_epi8(n, zero), _mm_unpacklo_epi8(f, zero)));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + 8), weigh(_mm_unpackhi_epi8(n, zero), _mm_unpackhi_epi8(f, zero)));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; column + 3 <= inside; column += 4, out += 4 * kChannels) {
        const uint8x16_t n = vreinterpretq_u8_u32(vld1q_u32(near + column));
        const uint8x16_t f = vreinterpretq_u8_u32(vld1q_u32(far + column));
        const auto weigh = [](uint8x8_t n8, uint8x8_t f8) {
            const uint16x8_t n16 = vmovl_u8(n8);
            return vaddq_u16(vaddq_u16(n16, n16), vaddw_u8(n16, f8));
        };
        vst1q_u16(out, weigh(vget_low_u8(n), vget_low_u8(f)));
        vst1q_u16(out + 8, weigh(vget_high_u8(n), vget_high_u8(f)));
    }
#endif
    // Takes what is left over from the steps of four, and column `width`, clamped, when the box
    // touches the right edge.
    for (; column <= last + 1; ++column, out += kChannels) {
        weighOne(column, out);
    }
}

// The horizontal weighting of one weighed row into copy columns [x0, x1): column 2k is (3 v[k] + v[k - 1]) / 16,
// column 2k + 1 is (3 v[k] + v[k + 1]) / 16; `weighed` starts at picture column `first` - 1.
void weighColumns(const uint16_t* weighed, int first, int x0, int x1, uint32_t* target)
{
    // The + 1 skips the spare column at the front of `weighed`. With 320 in both columns the
    // result is (960 + 320) >> 4 = 80, and the largest sum, 16 * 255, gives 255, so no channel
    // spills into the next.
    const auto one = [&](int column) {
        const int k = column / 2;
        const uint16_t* v = weighed + (k - first + 1) * kChannels;
        const uint16_t* side = v + (column % 2 == 0 ? -kChannels : kChannels);
        uint32_t word = 0;
        for (int channel = 0; channel < kChannels; ++channel) {
            word |= uint32_t((3 * v[channel] + side[channel]) >> 4) << (8 * channel);
        }
        target[column - x0] = word;
    };
    // The vector loops work on whole even and odd pairs, so an odd start is done alone: columns 3
    // to 8 go as 3, then 4 to 7 together, then 8.
    int column = x0;
    if (column % 2 != 0 && column < x1) {
        one(column++);
    }
#if defined(__SSE2__)
    // Two picture columns, k and k + 1, make four copy columns; `right` reaches k + 2, at most the
    // spare column at the end.
    for (; column + 3 < x1; column += 4) {
        const uint16_t* v = weighed + (column / 2 - first + 1) * kChannels;
        const __m128i middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
        const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v - kChannels));
        const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + kChannels));
        const __m128i three = _mm_add_epi16(middle, _mm_add_epi16(middle, middle));
        const __m128i even = _mm_srli_epi16(_mm_add_epi16(three, left), 4);
        const __m128i odd = _mm_srli_epi16(_mm_add_epi16(three, right), 4);
        // Lanes even k, even k + 1, odd k, odd k + 1, put in copy order.
        const __m128i words = _mm_shuffle_epi32(_mm_packus_epi16(even, odd), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + (column - x0)), words);
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; column + 3 < x1; column += 4) {
        const uint16_t* v = weighed + (column / 2 - first + 1) * kChannels;
        const uint16x8_t middle = vld1q_u16(v);
        const uint16x8_t three = vaddq_u16(middle, vaddq_u16(middle, middle));
        const uint8x8_t even = vshrn_n_u16(vaddq_u16(three, vld1q_u16(v - kChannels)), 4);
        const uint8x8_t odd = vshrn_n_u16(vaddq_u16(three, vld1q_u16(v + kChannels)), 4);
        const uint32x2x2_t words = vzip_u32(vreinterpret_u32_u8(even), vreinterpret_u32_u8(odd));
        vst1q_u32(target + (column - x0), vcombine_u32(words.val[0], words.val[1]));
    }
#endif
    for (; column < x1; ++column) {
        one(column);
    }
}

} // namespace

void makeDoubledCopy(
    const uint32_t* picture, int width, int height, std::size_t stride, const PixelBox& kept, uint32_t* target)
{
    std::vector<uint16_t> scratch;
    makeDoubledCopy(picture, width, height, stride, kept, target, scratch);
}

// `scratch` is resized for each call and its old contents are not used, so a caller can keep one
// vector over many copies to save allocations.
void makeDoubledCopy(const uint32_t* picture, int width, int height, std::size_t stride, const PixelBox& kept,
    uint32_t* target, std::vector<uint16_t>& scratch)
{
    const PixelBox box = kept.intersection({ 0, 0, 2 * width, 2 * height });
    if (box.isEmpty()) {
        return;
    }
    // Picture columns under the box. Copy columns 3 to 8 (x1 = 9) need 1 to 4, and with a
    // neighbour on either side the scratch row holds 4 - 1 + 3 = 6 columns.
    const int first = box.x0 / 2, last = (box.x1 - 1) / 2;
    std::vector<uint16_t>& weighed = scratch;
    weighed.resize(std::size_t(last - first + 3) * kChannels);
    // Rows of `target` are laid out for `kept`, not for the clipped box: with kept.x0 = -2,
    // writing starts two words into the row, and words outside the picture are left untouched.
    const std::size_t rowLength = std::size_t(kept.x1 - kept.x0);
    for (int y = box.y0; y < box.y1; ++y) {
        const int k = y / 2;
        // Even copy rows lean on the picture row before, odd ones on the row after: y = 4 blends
        // rows 2 and 1, y = 5 rows 2 and 3. At the top and bottom edges both are the same row.
        const int far = clampedIndex(y % 2 == 0 ? k - 1 : k + 1, height);
        weighRows(
            picture + std::size_t(k) * stride, picture + std::size_t(far) * stride, width, first, last, weighed.data());
        weighColumns(weighed.data(), first, box.x0, box.x1,
            target + std::size_t(y - kept.y0) * rowLength + std::size_t(box.x0 - kept.x0));
    }
}

} // namespace engine
