#include "engine/image/TintConversion.h"

#include "engine/image/ByteLanes.h"
#include "engine/image/PixelConversion.h"

namespace engine {

void tintWords(const uint32_t* argb, std::size_t count, Color3B tint, uint32_t* tinted)
{
    std::size_t index = 0;
#if defined(__SSE2__)
    // Four words at a time in 16-bit lanes, with multiplyBytes' exact rounding. Alpha times 255 rounds back to alpha.
    const __m128i zero = _mm_setzero_si128();
    // Lanes in memory order of a little-endian 0xAARRGGBB word: B, G, R, A.
    const __m128i factor = _mm_set_epi16(255, tint.r, tint.g, tint.b, 255, tint.r, tint.g, tint.b);
    for (; index + 4 <= count; index += 4) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + index));
        // Particle pictures are mostly a clear surround.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(words, zero)) == 0xffff) {
            continue;
        }
        const __m128i low = multiplyByteLanes(_mm_unpacklo_epi8(words, zero), factor);
        const __m128i high = multiplyByteLanes(_mm_unpackhi_epi8(words, zero), factor);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tinted + index), _mm_packus_epi16(low, high));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    // Sixteen words at a time, one register per channel. Alpha passes through.
    const uint8x16_t red = vdupq_n_u8(tint.r), green = vdupq_n_u8(tint.g), blue = vdupq_n_u8(tint.b);
    for (; index + 16 <= count; index += 16) {
        // Particle pictures are mostly a clear surround.
        const uint32x4_t any = vorrq_u32(vorrq_u32(vld1q_u32(argb + index), vld1q_u32(argb + index + 4)),
            vorrq_u32(vld1q_u32(argb + index + 8), vld1q_u32(argb + index + 12)));
        if (vmaxvq_u32(any) == 0) {
            continue;
        }
        // B, G, R, A bytes: a little-endian 0xAARRGGBB word.
        const uint8x16x4_t words = vld4q_u8(reinterpret_cast<const uint8_t*>(argb + index));
        const uint8x16x4_t out { { multiplyBytes16(words.val[0], blue), multiplyBytes16(words.val[1], green),
            multiplyBytes16(words.val[2], red), words.val[3] } };
        vst4q_u8(reinterpret_cast<uint8_t*>(tinted + index), out);
    }
#endif
    for (; index < count; ++index) {
        tinted[index] = tintedWord(argb[index], tint.r, tint.g, tint.b);
    }
}

} // namespace engine
