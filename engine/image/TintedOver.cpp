/*
 * Blends a run of tinted picture words over target words in place. blendTintedOver picks a vector
 * pass by platform and by whether an opacity has to be applied; that pass takes whole groups of
 * words from the front and returns how many it covered. The scalar tintedOverWord then finishes
 * the rest, or the entire run where neither vector set is built in. A pixel's result must not
 * depend on its place in the run, so all paths keep one order of rounded steps: tint, opacity,
 * target scaled by the alpha left over, clamped sum.
 */
#include "engine/image/TintedOver.h"

#include "engine/image/ByteLanes.h"
#include "engine/image/PixelConversion.h"

namespace engine {

uint32_t tintedOverWord(uint32_t source, Color3B tint, uint8_t opacity, uint32_t target)
{
    uint32_t tinted = tintedWord(source, tint.r, tint.g, tint.b);
    const auto channel = [](uint32_t word, int shift) { return (word >> shift) & 0xff; };
    if (opacity != 255) {
        uint32_t masked = 0;
        // Alpha is scaled along with the colours, so a lower opacity also lets more of the target
        // through below. Source 0x80808080 with a pure red tint and opacity 128 goes from
        // 0x80800000 to 0x40400000; beneath is then 191, and a target of 0xff0000ff becomes
        // 0xff4000bf.
        for (int shift = 0; shift < 32; shift += 8) {
            masked |= multiplyBytes(channel(tinted, shift), opacity) << shift;
        }
        tinted = masked;
    }
    const uint32_t beneath = 255 - (tinted >> 24);
    uint32_t blended = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // With premultiplied input no sum passes 255, as no colour exceeds its alpha. A colour
        // above its alpha can: 200 with alpha 100 over 255 gives 200 + 155, which must be clamped
        // or it would carry into the next channel.
        const uint32_t sum = channel(tinted, shift) + multiplyBytes(channel(target, shift), beneath);
        blended |= (sum > 255 ? 255 : sum) << shift;
    }
    return blended;
}

namespace {

#if defined(__SSE2__)
// Two words in 16-bit lanes (B, G, R, A each) over two target words.
inline __m128i overLanes(__m128i source, __m128i target)
{
    // Copies lane 3 of each half, the word's alpha, into all four of its lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
    // For values 0 to 255, flipping the low eight bits is 255 minus the value.
    const __m128i beneath = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
    // Sums can reach 510 here, which a 16-bit lane holds; the caller's pack clamps them.
    return _mm_add_epi16(source, multiplyByteLanes(target, beneath));
}

// Four words at a time; `masked` when the opacity is below 255.
template <bool masked>
std::size_t blendFours(const uint32_t* source, std::size_t count, Color3B tint, uint8_t opacity, uint32_t* target)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBits = _mm_set1_epi32(int(0xff000000u));
    // Lanes in memory order of a little-endian 0xAARRGGBB word: B, G, R, A.
    const __m128i factor = _mm_set_epi16(255, tint.r, tint.g, tint.b, 255, tint.r, tint.g, tint.b);
    const __m128i opacities = _mm_set1_epi16(opacity);
    std::size_t index = 0;
    for (; index + 4 <= count; index += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + index));
        // Clear words leave the target as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(words, zero)) == 0xffff) {
            continue;
        }
        __m128i low = multiplyByteLanes(_mm_unpacklo_epi8(words, zero), factor);
        __m128i high = multiplyByteLanes(_mm_unpackhi_epi8(words, zero), factor);
        if constexpr (masked) {
            // A second rounded multiply, as in tintedOverWord; folding the opacity into the tint
            // factor would round once and could differ by one.
            low = multiplyByteLanes(low, opacities);
            high = multiplyByteLanes(high, opacities);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(words, alphaBits), alphaBits)) == 0xffff) {
            // Opaque words replace it.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + index), _mm_packus_epi16(low, high));
            continue;
        }
        const __m128i beneath = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + index));
        low = overLanes(low, _mm_unpacklo_epi8(beneath, zero));
        high = overLanes(high, _mm_unpackhi_epi8(beneath, zero));
        // The pack saturates each sum as pixman's byte adds do.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + index), _mm_packus_epi16(low, high));
    }
    // The count rounded down to a multiple of four, skipped groups included: 10 words give 8.
    return index;
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
// Sixteen words at a time, one register per channel; `masked` when the opacity is below 255.
template <bool masked>
std::size_t blendSixteens(const uint32_t* source, std::size_t count, Color3B tint, uint8_t opacity, uint32_t* target)
{
    const uint8x16_t red = vdupq_n_u8(tint.r), green = vdupq_n_u8(tint.g), blue = vdupq_n_u8(tint.b);
    const uint8x16_t opacities = vdupq_n_u8(opacity);
    std::size_t index = 0;
    for (; index + 16 <= count; index += 16) {
        // Clear words leave the target as it is.
        const uint32x4_t any = vorrq_u32(vorrq_u32(vld1q_u32(source + index), vld1q_u32(source + index + 4)),
            vorrq_u32(vld1q_u32(source + index + 8), vld1q_u32(source + index + 12)));
        if (vmaxvq_u32(any) == 0) {
            continue;
        }
        // B, G, R, A bytes: a little-endian 0xAARRGGBB word.
        const uint8x16x4_t words = vld4q_u8(reinterpret_cast<const uint8_t*>(source + index));
        uint8x16x4_t tinted { { multiplyBytes16(words.val[0], blue), multiplyBytes16(words.val[1], green),
            multiplyBytes16(words.val[2], red), words.val[3] } };
        if constexpr (masked) {
            for (uint8x16_t& channel : tinted.val) {
                channel = multiplyBytes16(channel, opacities);
            }
        }
        uint8_t* into = reinterpret_cast<uint8_t*>(target + index);
        // Inverting a byte gives 255 minus it, so this is zero throughout only when all sixteen
        // alphas are 255 after the opacity.
        const uint8x16_t beneath = vmvnq_u8(tinted.val[3]);
        // Opaque words replace the target.
        if (vmaxvq_u8(beneath) != 0) {
            const uint8x16x4_t below = vld4q_u8(into);
            for (int channel = 0; channel < 4; ++channel) {
                tinted.val[channel] = vqaddq_u8(tinted.val[channel], multiplyBytes16(below.val[channel], beneath));
            }
        }
        vst4q_u8(into, tinted);
    }
    return index;
}
#endif

} // namespace

void blendTintedOver(const uint32_t* source, std::size_t count, Color3B tint, uint8_t opacity, uint32_t* target)
{
    std::size_t index = 0;
#if defined(__SSE2__)
    index = opacity == 255 ? blendFours<false>(source, count, tint, opacity, target)
                           : blendFours<true>(source, count, tint, opacity, target);
#elif defined(__ARM_NEON) && defined(__aarch64__)
    index = opacity == 255 ? blendSixteens<false>(source, count, tint, opacity, target)
                           : blendSixteens<true>(source, count, tint, opacity, target);
#endif
    // Starts where the vector pass stopped, or at 0 without one.
    for (; index < count; ++index) {
        target[index] = tintedOverWord(source[index], tint, opacity, target[index]);
    }
}

} // namespace engine
