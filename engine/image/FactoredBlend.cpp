/*
 * Scales a run of premultiplied pixels by per-channel factors and puts them onto a target row with
 * one of three operators. Blocks of four pixels go through SSE2 or 64-bit NEON where the build has
 * them, and blendOne takes the rest. The paths must round and saturate alike, or a pixel's result
 * would depend on its place in the run. The factors are applied first, so Over weakens the target
 * by the scaled alpha, not the source's own.
 */
#include "engine/image/FactoredBlend.h"

#include "engine/image/ByteLanes.h"
#include "engine/image/PixelConversion.h"

namespace engine {
namespace {

constexpr uint32_t kAllOnes = 0xffffffff;

// Each byte is multiplied by the byte at the same place in `factors`: 0x80402010 times 0x80808080
// gives 0x40201008.
uint32_t channelsTimes(uint32_t pixel, uint32_t factors)
{
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        word |= uint32_t(multiplyBytes(pixel >> shift & 0xff, factors >> shift & 0xff)) << shift;
    }
    return word;
}

// Capping each channel at 255 keeps a carry out of the channel above: 0xf0 + 0x20 gives 0xff, not
// 0x110.
uint32_t saturatedSum(uint32_t a, uint32_t b)
{
    uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = (a >> shift & 0xff) + (b >> shift & 0xff);
        word |= (sum > 0xff ? 0xff : sum) << shift;
    }
    return word;
}

uint32_t blendOne(uint32_t source, uint32_t target, uint32_t factors, PixelOperator op)
{
    const uint32_t scaled = channelsTimes(source, factors);
    if (op == PixelOperator::Source) {
        return scaled;
    }
    if (op == PixelOperator::Add) {
        return saturatedSum(target, scaled);
    }
    // The product copies `left` into all four bytes. Source 0x80800000 with full factors over
    // 0xff0000ff: left is 0x7f, the target shrinks to 0x7f00007f and the sum is 0xff80007f.
    const uint32_t left = 0xff - (scaled >> 24);
    return saturatedSum(scaled, channelsTimes(target, left * 0x01010101u));
}

} // namespace

void blendFactored(const uint32_t* source, uint32_t* target, int count, uint32_t factors, PixelOperator op)
{
    int index = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i factorLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(factors)), zero);
    const __m128i byteMax = _mm_set1_epi16(0xff);
    // Both halves of four pixels, 16-bit lanes.
    const auto scaledHalf
        = [&](__m128i half) { return factors == kAllOnes ? half : multiplyByteLanes(half, factorLanes); };
    // Expects lanes already scaled: lane 3 of each pixel, its alpha, is spread over the pixel's
    // four lanes and taken from 255.
    const auto leftOf = [&](__m128i half) {
        const __m128i alpha
            = _mm_shufflehi_epi16(_mm_shufflelo_epi16(half, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_sub_epi16(byteMax, alpha);
    };
    for (; index + 3 < count; index += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + index));
        // Clear pixels change nothing beneath: a soft picture's surround leaves the target's memory alone.
        if (op != PixelOperator::Source && _mm_movemask_epi8(_mm_cmpeq_epi32(pixels, zero)) == 0xffff) {
            // Source never comes here, as its clear pixels must still overwrite the target with 0.
            continue;
        }
        const __m128i low = scaledHalf(_mm_unpacklo_epi8(pixels, zero)),
                      high = scaledHalf(_mm_unpackhi_epi8(pixels, zero));
        const __m128i scaled = _mm_packus_epi16(low, high);
        if (op == PixelOperator::Source) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + index), scaled);
            continue;
        }
        __m128i beneath = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + index));
        // Add keeps the target at full strength and goes straight to the saturating sum.
        if (op == PixelOperator::Over) {
            beneath = _mm_packus_epi16(multiplyByteLanes(_mm_unpacklo_epi8(beneath, zero), leftOf(low)),
                multiplyByteLanes(_mm_unpackhi_epi8(beneath, zero), leftOf(high)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + index), _mm_adds_epu8(beneath, scaled));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    const uint8x16_t factorBytes = vreinterpretq_u8_u32(vdupq_n_u32(factors));
    // Each pixel's alpha byte into all four of its bytes.
    const uint8x16_t alphaIndices = { 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15 };
    for (; index + 3 < count; index += 4) {
        uint8x16_t pixels = vreinterpretq_u8_u32(vld1q_u32(source + index));
        if (op != PixelOperator::Source && vmaxvq_u8(pixels) == 0) {
            continue;
        }
        if (factors != kAllOnes) {
            pixels = multiplyBytes16(pixels, factorBytes);
        }
        if (op == PixelOperator::Source) {
            vst1q_u32(target + index, vreinterpretq_u32_u8(pixels));
            continue;
        }
        uint8x16_t beneath = vreinterpretq_u8_u32(vld1q_u32(target + index));
        if (op == PixelOperator::Over) {
            // Inverting a byte gives 255 minus it: alpha 0x40 becomes 0xbf, which is 191.
            beneath = multiplyBytes16(beneath, vmvnq_u8(vqtbl1q_u8(pixels, alphaIndices)));
        }
        vst1q_u32(target + index, vreinterpretq_u32_u8(vqaddq_u8(beneath, pixels)));
    }
#endif
    // The last three pixels at most, or the whole run where neither vector block is built in.
    for (; index < count; ++index) {
        target[index] = blendOne(source[index], target[index], factors, op);
    }
}

} // namespace engine
