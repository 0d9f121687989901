#include "engine/image/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {
namespace {

constexpr uint32_t kModulus = 65521;
// Sixteen-byte steps between reductions: the sums stay within 32-bit lanes and, on NEON, the weighted sums within
// 16-bit ones.
constexpr std::size_t kStep = 16;
constexpr std::size_t kBlock = 256 * kStep;

// Over a block of whole steps: s2 gains s1 once per byte, plus each byte times the bytes from it to the end,
// which is 16 for every step after its own (summed as `earlier`, the bytes before each step) and 16 down to 1
// within its own (`weighted`).
struct BlockSums {
    uint64_t bytes = 0;
    uint64_t earlier = 0;
    uint64_t weighted = 0;
};

#if defined(__SSE2__)
uint64_t laneSum(__m128i lanes)
{
    alignas(16) uint32_t values[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(values), lanes);
    return uint64_t(values[0]) + values[1] + values[2] + values[3];
}

BlockSums sumSteps(const uint8_t* bytes, std::size_t steps)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i lastWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    __m128i sum = zero;
    __m128i earlier = zero;
    __m128i weighted = zero;
    for (std::size_t step = 0; step < steps; ++step) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + step * kStep));
        earlier = _mm_add_epi32(earlier, sum);
        sum = _mm_add_epi32(sum, _mm_sad_epu8(chunk, zero));
        weighted = _mm_add_epi32(weighted,
            _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(chunk, zero), firstWeights),
                _mm_madd_epi16(_mm_unpackhi_epi8(chunk, zero), lastWeights)));
    }
    return { laneSum(sum), laneSum(earlier), laneSum(weighted) };
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
BlockSums sumSteps(const uint8_t* bytes, std::size_t steps)
{
    static const uint8_t kWeights[16] = { 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 };
    const uint8x16_t weights = vld1q_u8(kWeights);
    uint32x4_t sum = vdupq_n_u32(0);
    uint32x4_t earlier = vdupq_n_u32(0);
    uint32x4_t weighted = vdupq_n_u32(0);
    for (std::size_t step = 0; step < steps; ++step) {
        const uint8x16_t chunk = vld1q_u8(bytes + step * kStep);
        earlier = vaddq_u32(earlier, sum);
        sum = vpadalq_u16(sum, vpaddlq_u8(chunk));
        const uint16x8_t products = vmlal_high_u8(vmull_u8(vget_low_u8(chunk), vget_low_u8(weights)), chunk, weights);
        weighted = vpadalq_u16(weighted, products);
    }
    return { vaddlvq_u32(sum), vaddlvq_u32(earlier), vaddlvq_u32(weighted) };
}
#else
BlockSums sumSteps(const uint8_t* bytes, std::size_t steps)
{
    BlockSums sums;
    for (std::size_t index = 0; index < steps * kStep; ++index) {
        if (index % kStep == 0) {
            sums.earlier += sums.bytes;
        }
        sums.bytes += bytes[index];
        sums.weighted += bytes[index] * (kStep - index % kStep);
    }
    return sums;
}
#endif

} // namespace

uint32_t updateAdler32(uint32_t adler, const uint8_t* bytes, std::size_t length)
{
    uint64_t s1 = adler & 0xffff;
    uint64_t s2 = adler >> 16;
    while (length >= kStep) {
        const std::size_t steps = (length < kBlock ? length : kBlock) / kStep;
        const BlockSums sums = sumSteps(bytes, steps);
        s2 = (s2 + s1 * steps * kStep + sums.earlier * kStep + sums.weighted) % kModulus;
        s1 = (s1 + sums.bytes) % kModulus;
        bytes += steps * kStep;
        length -= steps * kStep;
    }
    for (std::size_t index = 0; index < length; ++index) {
        s1 += bytes[index];
        s2 += s1;
    }
    return uint32_t((s2 % kModulus) << 16 | (s1 % kModulus));
}

} // namespace engine
