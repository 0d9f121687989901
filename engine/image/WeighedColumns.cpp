#include "engine/image/ByteLanes.h"
#include "engine/image/WeighedPairs.h"

#include <algorithm>

// The horizontal half of the upright sampler: each target pixel weighs the pair of weighed pixels its taps read.
// Blending takes the samples on in registers, so an upscaled picture blended over a target never writes its samples
// out and reads them back.

namespace engine::weighed {

#if defined(__SSE2__)
namespace {

// A pixel's sample, its four channels in 32-bit lanes.
inline __m128i sampleAt(const WeighedRow& row, int at)
{
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.pairs + row.positions[at] * kPairLanes));
    return _mm_srli_epi32(
        _mm_madd_epi16(pair, _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.weights + at * kWeightCopies))),
        2 * kWeightBits);
}

// Two pixels' samples in 16-bit lanes.
inline __m128i samplesAt(const WeighedRow& row, int at)
{
    return _mm_packs_epi32(sampleAt(row, at), sampleAt(row, at + 1));
}

// The row is taken by value: the stores into the target cannot make the compiler read its pointers again.
template <PixelOperator kOp, bool kScales> void blendAll(const WeighedRow row, uint32_t* target, uint32_t factors)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i factorLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(factors)), zero);
    const __m128i byteMax = _mm_set1_epi16(0xff);
    // Two pixels' samples onto the two pixels beneath, all in 16-bit lanes; sums past 255 saturate when packed.
    const auto blendTwo = [&](__m128i samples, __m128i beneath) {
        if constexpr (kScales) {
            samples = multiplyByteLanes(samples, factorLanes);
        }
        if constexpr (kOp == PixelOperator::Source) {
            return samples;
        }
        if constexpr (kOp == PixelOperator::Over) {
            const __m128i alpha
                = _mm_shufflehi_epi16(_mm_shufflelo_epi16(samples, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            beneath = multiplyByteLanes(beneath, _mm_xor_si128(byteMax, alpha));
        }
        return _mm_add_epi16(beneath, samples);
    };
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(target + i);
        const __m128i beneath = kOp == PixelOperator::Source ? zero : _mm_loadu_si128(at);
        _mm_storeu_si128(at,
            _mm_packus_epi16(blendTwo(samplesAt(row, i), _mm_unpacklo_epi8(beneath, zero)),
                blendTwo(samplesAt(row, i + 2), _mm_unpackhi_epi8(beneath, zero))));
    }
    if (i + 2 <= row.count) {
        auto* at = reinterpret_cast<__m128i*>(target + i);
        const __m128i blended = blendTwo(samplesAt(row, i), _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero));
        _mm_storel_epi64(at, _mm_packus_epi16(blended, blended));
        i += 2;
    }
    if (i < row.count) {
        const __m128i one = sampleAt(row, i);
        const __m128i beneath = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(target[i])), zero);
        const __m128i blended = blendTwo(_mm_packs_epi32(one, one), beneath);
        target[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
    }
}

} // namespace

void sampleRow(const WeighedRow& row, uint32_t* target)
{
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(samplesAt(row, i), samplesAt(row, i + 2)));
    }
    for (; i < row.count; ++i) {
        const __m128i one = sampleAt(row, i);
        target[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(one, one), _mm_setzero_si128())));
    }
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
namespace {

inline uint16x4_t sampleAt(const WeighedRow& row, int at)
{
    const uint16x8_t pair = vld1q_u16(row.pairs + row.positions[at] * kPairLanes);
    const uint32_t weights = row.weights[at];
    const uint32x4_t sum = vmlal_n_u16(
        vmull_n_u16(vget_low_u16(pair), uint16_t(weights & 0xffff)), vget_high_u16(pair), uint16_t(weights >> 16));
    return vshrn_n_u32(sum, 2 * kWeightBits);
}

inline uint16x8_t samplesAt(const WeighedRow& row, int at)
{
    return vcombine_u16(sampleAt(row, at), sampleAt(row, at + 1));
}

// Each 16-bit lane (below 256) times its factor over 255, rounded as multiplyBytes.
inline uint16x8_t multiplyLanes(uint16x8_t values, uint16x8_t factors)
{
    const uint16x8_t product = vmlaq_u16(vdupq_n_u16(128), values, factors);
    return vshrq_n_u16(vsraq_n_u16(product, product, 8), 8);
}

template <PixelOperator kOp, bool kScales> void blendAll(const WeighedRow row, uint32_t* target, uint32_t factors)
{
    const uint16x8_t factorLanes = vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(factors)));
    const uint16x8_t byteMax = vdupq_n_u16(0xff);
    // Each pixel's alpha lane into all four of its lanes.
    const uint8x16_t alphaBytes = { 6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15 };
    // Two pixels' samples onto the two pixels beneath, all in 16-bit lanes; sums past 255 saturate when narrowed.
    const auto blendTwo = [&](uint16x8_t samples, uint8x8_t beneathBytes) {
        if constexpr (kScales) {
            samples = multiplyLanes(samples, factorLanes);
        }
        if constexpr (kOp == PixelOperator::Source) {
            return vmovn_u16(samples);
        }
        uint16x8_t beneath = vmovl_u8(beneathBytes);
        if constexpr (kOp == PixelOperator::Over) {
            const uint16x8_t alpha = vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(samples), alphaBytes));
            beneath = multiplyLanes(beneath, veorq_u16(byteMax, alpha));
        }
        return vqmovn_u16(vaddq_u16(beneath, samples));
    };
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        const uint8x16_t beneath = vreinterpretq_u8_u32(vld1q_u32(target + i));
        vst1q_u32(target + i,
            vreinterpretq_u32_u8(vcombine_u8(blendTwo(samplesAt(row, i), vget_low_u8(beneath)),
                blendTwo(samplesAt(row, i + 2), vget_high_u8(beneath)))));
    }
    if (i + 2 <= row.count) {
        vst1_u32(
            target + i, vreinterpret_u32_u8(blendTwo(samplesAt(row, i), vreinterpret_u8_u32(vld1_u32(target + i)))));
        i += 2;
    }
    if (i < row.count) {
        const uint16x4_t one = sampleAt(row, i);
        const uint8x8_t blended = blendTwo(vcombine_u16(one, one), vreinterpret_u8_u32(vdup_n_u32(target[i])));
        target[i] = vget_lane_u32(vreinterpret_u32_u8(blended), 0);
    }
}

} // namespace

void sampleRow(const WeighedRow& row, uint32_t* target)
{
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        vst1q_u32(target + i,
            vreinterpretq_u32_u8(vcombine_u8(vmovn_u16(samplesAt(row, i)), vmovn_u16(samplesAt(row, i + 2)))));
    }
    for (; i < row.count; ++i) {
        const uint16x4_t one = sampleAt(row, i);
        target[i] = vget_lane_u32(vreinterpret_u32_u8(vmovn_u16(vcombine_u16(one, one))), 0);
    }
}
#else
void sampleRow(const WeighedRow& row, uint32_t* target)
{
    for (int i = 0; i < row.count; ++i) {
        const uint16_t* pair = row.pairs + row.positions[i] * kPairLanes;
        const uint32_t first = row.weights[i] & 0xffff, second = row.weights[i] >> 16;
        uint32_t word = 0;
        for (int channel = 0; channel < kChannels; ++channel) {
            word |= (pair[lane(channel, 0)] * first + pair[lane(channel, 1)] * second) >> (2 * kWeightBits)
                    << (8 * channel);
        }
        target[i] = word;
    }
}
#endif

void blendRow(const WeighedRow& row, uint32_t* target, uint32_t factors, PixelOperator op)
{
#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
    using Blend = void (*)(WeighedRow, uint32_t*, uint32_t);
    const bool scales = factors != 0xffffffff;
    const Blend blend = op == PixelOperator::Over
        ? (scales ? blendAll<PixelOperator::Over, true> : blendAll<PixelOperator::Over, false>)
        : op == PixelOperator::Add
        ? (scales ? blendAll<PixelOperator::Add, true> : blendAll<PixelOperator::Add, false>)
        : (scales ? blendAll<PixelOperator::Source, true> : blendAll<PixelOperator::Source, false>);
    blend(row, target, factors);
#else
    // Plain C++: a row's samples at a time, then blended.
    constexpr int kChunk = 64;
    uint32_t samples[kChunk];
    for (int done = 0; done < row.count; done += kChunk) {
        const int count = std::min(kChunk, row.count - done);
        sampleRow({ row.pairs, row.positions + done, row.weights + done * kWeightCopies, count }, samples);
        blendFactored(samples, target + done, count, factors, op);
    }
#endif
}

} // namespace engine::weighed
