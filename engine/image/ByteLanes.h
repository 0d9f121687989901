#pragma once

// multiplyBytes' exact rounding for many bytes at once, shared by the SIMD loops of the pixel conversions.

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {

#if defined(__SSE2__)
/// Each 16-bit lane's value times its factor (both below 256) over 255, rounded as multiplyBytes: for p = x * f + 128,
/// (p + (p >> 8)) >> 8 is the high half of p * 257 for every such p, one multiply instead of two shifts and an add.
inline __m128i multiplyByteLanes(__m128i values, __m128i factors)
{
    const __m128i product = _mm_add_epi16(_mm_mullo_epi16(values, factors), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(product, _mm_set1_epi16(0x0101));
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
/// Each byte times its factor over 255, rounded as multiplyBytes, in 16-bit lanes that x * f + 128 plus its high
/// byte never overflows.
inline uint8x16_t multiplyBytes16(uint8x16_t values, uint8x16_t factors)
{
    const auto narrowed = [](uint16x8_t product) {
        const uint16x8_t rounded = vaddq_u16(product, vdupq_n_u16(128));
        return vaddhn_u16(rounded, vshrq_n_u16(rounded, 8));
    };
    return vcombine_u8(
        narrowed(vmull_u8(vget_low_u8(values), vget_low_u8(factors))), narrowed(vmull_high_u8(values, factors)));
}
#endif

} // namespace engine
