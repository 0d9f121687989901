#include "engine/image/PixelConversion.h"

#include "engine/image/ByteLanes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

bool premultiplyRgba(const uint8_t* rgba, std::size_t count, uint32_t* argb)
{
    std::size_t index = 0;
    bool opaque = true;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes, with multiplyBytes' exact rounding. Pictures and the rows a paint tick
    // wrote are converted here.
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    // Alpha times 255 rounds back to alpha.
    const __m128i alphaFactor = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto premultiplyHalf = [&](__m128i half) {
        const __m128i alpha
            = _mm_shufflehi_epi16(_mm_shufflelo_epi16(half, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i factor = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaFactor);
        const __m128i scaled = multiplyByteLanes(half, factor);
        // R, G, B, A lanes to B, G, R, A: the bytes of a little-endian 0xAARRGGBB word.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    };
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    const __m128i greenAlpha = _mm_set1_epi32(int(0xff00ff00u));
    const __m128i lowByte = _mm_set1_epi32(0xff);
    __m128i allBits = _mm_set1_epi8(-1);
    const auto premultiplyFour = [&](std::size_t first) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * first));
        allBits = _mm_and_si128(allBits, pixels);
        auto* out = reinterpret_cast<__m128i*>(argb + first);
        // Pictures and paint layers are mostly clear or opaque runs, which need no multiplying: the products are
        // 0 and the bytes themselves.
        const __m128i alphas = _mm_and_si128(pixels, alphaBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero)) == 0xffff) {
            _mm_storeu_si128(out, zero);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, alphaBytes)) == 0xffff) {
            const __m128i red = _mm_and_si128(pixels, lowByte);
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(pixels, 16), lowByte);
            _mm_storeu_si128(
                out, _mm_or_si128(_mm_and_si128(pixels, greenAlpha), _mm_or_si128(_mm_slli_epi32(red, 16), blue)));
            return;
        }
        const __m128i low = premultiplyHalf(_mm_unpacklo_epi8(pixels, zero));
        const __m128i high = premultiplyHalf(_mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(out, _mm_packus_epi16(low, high));
    };
    for (; index + 4 <= count; index += 4) {
        premultiplyFour(index);
    }
    // A paint tick converts short rows, where a scalar tail would cost as much as the rest: the last four pixels
    // again instead, which writes the same words twice.
    if (index < count && count >= 4) {
        premultiplyFour(count - 4);
        index = count;
    }
    // The alpha bytes are the top byte of each pixel.
    opaque = (_mm_movemask_epi8(_mm_cmpeq_epi8(allBits, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
#elif defined(__ARM_NEON) && defined(__aarch64__)
    // Sixteen pixels at a time, split into one register per channel.
    uint8x16_t allAlpha = vdupq_n_u8(255);
    const auto premultiplySixteen = [&](std::size_t first) {
        const uint8x16x4_t pixels = vld4q_u8(rgba + 4 * first);
        const uint8x16_t alpha = pixels.val[3];
        allAlpha = vandq_u8(allAlpha, alpha);
        // B, G, R, A bytes: a little-endian 0xAARRGGBB word.
        const uint8x16x4_t words { { multiplyBytes16(pixels.val[2], alpha), multiplyBytes16(pixels.val[1], alpha),
            multiplyBytes16(pixels.val[0], alpha), alpha } };
        vst4q_u8(reinterpret_cast<uint8_t*>(argb + first), words);
    };
    for (; index + 16 <= count; index += 16) {
        premultiplySixteen(index);
    }
    // The last sixteen again rather than a scalar tail, as on SSE2.
    if (index < count && count >= 16) {
        premultiplySixteen(count - 16);
        index = count;
    }
    opaque = vminvq_u8(allAlpha) == 255;
#endif
    for (rgba += 4 * index; index < count; ++index, rgba += 4) {
        const uint32_t alpha = rgba[3];
        opaque = opaque && alpha == 255;
        argb[index] = alpha << 24 | multiplyBytes(rgba[0], alpha) << 16 | multiplyBytes(rgba[1], alpha) << 8
            | multiplyBytes(rgba[2], alpha);
    }
    return opaque;
}

namespace {

// straight[alpha][channel]: the channel divided by alpha, rounded, and clamped because a composite may leave a channel
// slightly above its alpha. A table, since three divisions a pixel made a photo's conversion take longer than its
// capture; row 0 is unused (a fully transparent pixel becomes 0, 0, 0, 0).
struct StraightTable {
    StraightTable()
    {
        for (uint32_t alpha = 1; alpha < 256; ++alpha) {
            for (uint32_t channel = 0; channel < 256; ++channel) {
                const uint32_t value = (channel * 255 + alpha / 2) / alpha;
                bytes[alpha][channel] = uint8_t(value > 255 ? 255 : value);
            }
        }
    }
    uint8_t bytes[256][256] = {};
};

} // namespace

namespace {

// An opaque pixel's straight bytes are the word's own, R and B swapped.
uint32_t opaqueToRgba(uint32_t pixel)
{
    return (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
}

void unpremultiplyPixel(uint32_t pixel, uint8_t* rgba)
{
    static const StraightTable table;
    const uint32_t alpha = pixel >> 24;
    const uint8_t* straight = table.bytes[alpha];
    rgba[0] = straight[(pixel >> 16) & 0xff];
    rgba[1] = straight[(pixel >> 8) & 0xff];
    rgba[2] = straight[pixel & 0xff];
    rgba[3] = uint8_t(alpha);
}

} // namespace

void unpremultiplyRowToRgba(const uint32_t* argb, int width, uint8_t* rgba)
{
    // Most of a photo is opaque: runs of eight opaque pixels are swapped together, in a loop the compiler vectorises.
    constexpr int kRun = 8;
    int column = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; column + kRun <= width; column += kRun) {
            const uint32_t* run = argb + column;
            uint32_t alphas = 0xffffffffu;
            for (int index = 0; index < kRun; ++index) {
                alphas &= run[index];
            }
            uint8_t* out = rgba + std::size_t(column) * 4;
            if (alphas >> 24 == 255) {
                uint32_t swapped[kRun];
                for (int index = 0; index < kRun; ++index) {
                    swapped[index] = opaqueToRgba(run[index]);
                }
                std::memcpy(out, swapped, sizeof swapped);
            } else {
                for (int index = 0; index < kRun; ++index) {
                    unpremultiplyPixel(run[index], out + index * 4);
                }
            }
        }
    }
    for (; column < width; ++column) {
        unpremultiplyPixel(argb[column], rgba + std::size_t(column) * 4);
    }
}

std::vector<uint8_t> unpremultiplyToRgba(const uint32_t* argb, int width, int height, std::size_t strideWords)
{
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    for (int row = 0; row < height; ++row) {
        unpremultiplyRowToRgba(
            argb + std::size_t(row) * strideWords, width, rgba.data() + std::size_t(row) * width * 4);
    }
    return rgba;
}

void VisibleBoxScan::addRows(const uint32_t* rows, int firstRow, int rowCount)
{
    for (int row = 0; row < rowCount; ++row) {
        const uint32_t* words = rows + std::size_t(row) * std::size_t(width_);
        int first = 0;
        while (first < width_ && words[first] == 0) {
            ++first;
        }
        if (first == width_) {
            continue;
        }
        int last = width_ - 1;
        while (words[last] == 0) {
            --last;
        }
        found_ = found_.unionWith({ first, firstRow + row, last + 1, firstRow + row + 1 });
    }
}

PixelBox VisibleBoxScan::getBox(int height) const
{
    if (found_.isEmpty()) {
        return {};
    }
    return { std::max(found_.x0 - 1, 0), std::max(found_.y0 - 1, 0), std::min(found_.x1 + 1, width_),
        std::min(found_.y1 + 1, height) };
}

PixelBox visibleBoxOf(const uint32_t* argb, int width, int height)
{
    VisibleBoxScan scan(width);
    scan.addRows(argb, 0, height);
    return scan.getBox(height);
}

} // namespace engine
