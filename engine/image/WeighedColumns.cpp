/*
 * Finishes a picture row's samples in two ways. From weighed pairs, sampleRow and blendRow go
 * straight to pixels. Alternatively, weighAlongRow first makes lines that keep 7 fraction bits,
 * subtractLines takes the difference of two of them, and blendLinePair does the last weighing
 * between the two while it blends; keepAlphaLanes thins such lines to one lane a pixel for
 * blendGreyLinePair. The same functions are written for SSE2, for 64-bit NEON and in plain C++,
 * one set being compiled. They share no state: everything comes in as arguments, and the caller
 * owns all the memory.
 */
#include "engine/image/ByteLanes.h"
#include "engine/image/WeighedPairs.h"

#include <algorithm>

// The horizontal half of the upright sampler, and blending as the samples are made: an upscaled picture blended over
// a target never writes its samples out and reads them back. A sample source gives two pixels' samples (or one) in
// 16-bit lanes, from weighed pairs or from a pair of weighed lines; the blend is the same for both.

namespace engine::weighed {

#if defined(__SSE2__)
namespace {

// Unaligned, since lanes and weights are read from whatever index a run has come to.
__m128i load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

// A pixel's sample from its pair (lane() side by side), its four channels in 32-bit lanes.
__m128i pairSample(const WeighedRow& row, int at, int shift)
{
    // A pair holds the left and right tap of each channel next to each other, so one multiply-add
    // with the two weights gives a whole channel. The multiply is signed: a tap of at most 255 *
    // 128 = 32640 still fits, and with weights summing to 128 the total reaches 4177920, which is
    // 255 after a shift by 14.
    const __m128i pair = load(row.pairs + row.positions[at] * kPairLanes);
    return _mm_srli_epi32(_mm_madd_epi16(pair, load(row.weights + at * kWeightCopies)), shift);
}

// Shifts by twice kWeightBits because the pairs still carry the 7 bits of the weighing between
// rows besides the 7 added here. The packing is signed but cannot clip, the samples being at most
// 255. two(at) also reads the position and weights of at + 1, so the last pixel of an odd row has
// to go through one().
struct PairSamples {
    WeighedRow row;
    __m128i two(int at) const
    {
        return _mm_packs_epi32(pairSample(row, at, 2 * kWeightBits), pairSample(row, at + 1, 2 * kWeightBits));
    }
    __m128i one(int at) const
    {
        const __m128i sample = pairSample(row, at, 2 * kWeightBits);
        return _mm_packs_epi32(sample, sample);
    }
};

// Interpolates between two lines as base + difference * multiplier / 65536, then drops the 7
// fraction bits. With base 12800 (100 * 128), difference 12800 and multiplier 16384, the share is
// 3200 and the sample 16000 >> 7 = 125, a quarter of the way from 100 to 200.
struct LineSamples {
    LinePair pair;
    // Initialised from `pair`, which therefore has to stay declared before it.
    __m128i multiplier = _mm_set1_epi16(pair.multiplier);
    __m128i of(__m128i base, __m128i difference) const
    {
        // The high multiply rounds down for negative differences too, and so does the shift, so
        // rounding in two steps gives the same as rounding the exact sum once. The sum lies
        // between the two lines and is not negative, which lets the shift be a logical one.
        return _mm_srli_epi16(_mm_add_epi16(base, _mm_mulhi_epi16(difference, multiplier)), kWeightBits);
    }
    __m128i two(int at) const { return of(load(pair.base + at * kChannels), load(pair.difference + at * kChannels)); }
    __m128i one(int at) const
    {
        // Loads four lanes only, so the last pixel does not read beyond the end of its line.
        const auto half = [&](const int16_t* lanes) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lanes + at * kChannels));
        };
        return of(half(pair.base), half(pair.difference));
    }
};

// The samples' source is taken by value: the stores into the target cannot make the compiler read its pointers
// again.
template <PixelOperator kOp, bool kScales, typename Samples>
[[gnu::always_inline]] inline void blendAll(const Samples samples, int count, uint32_t* target, uint32_t factors)
{
    const __m128i zero = _mm_setzero_si128();
    // The word's four factor bytes widened to 16-bit lanes, twice over, to match two pixels in
    // channel order.
    const __m128i factorLanes = _mm_unpacklo_epi8(_mm_set1_epi32(int(factors)), zero);
    const __m128i byteMax = _mm_set1_epi16(0xff);
    // Two pixels' samples onto the two pixels beneath, all in 16-bit lanes; sums past 255 saturate when packed.
    const auto blendTwo = [&](__m128i sampled, __m128i beneath) {
        // Scaling comes before the alpha is taken below, so a faded sample also covers less of
        // what lies beneath.
        if constexpr (kScales) {
            sampled = multiplyByteLanes(sampled, factorLanes);
        }
        if constexpr (kOp == PixelOperator::Source) {
            return sampled;
        }
        if constexpr (kOp == PixelOperator::Over) {
            // Lane 3 of each pixel is its alpha; it is spread over that pixel's four lanes so that
            // one multiply serves all channels.
            const __m128i alpha
                = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sampled, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            // For a value up to 255, exclusive or with 0xff is 255 minus it: alpha 200 leaves 55
            // parts of 255 of the pixel beneath. The colours are premultiplied, so the sample
            // itself is added unweighted.
            beneath = multiplyByteLanes(beneath, _mm_xor_si128(byteMax, alpha));
        }
        return _mm_add_epi16(beneath, sampled);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        auto* at = reinterpret_cast<__m128i*>(target + i);
        // Source takes nothing from the target, so its old pixels are not read here.
        const __m128i beneath = kOp == PixelOperator::Source ? zero : _mm_loadu_si128(at);
        _mm_storeu_si128(at,
            _mm_packus_epi16(blendTwo(samples.two(i), _mm_unpacklo_epi8(beneath, zero)),
                blendTwo(samples.two(i + 2), _mm_unpackhi_epi8(beneath, zero))));
    }
    // At most three pixels are left: a count of 7 goes as 4, then 2, then 1. The half-width load
    // and store keep within the two pixels.
    if (i + 2 <= count) {
        auto* at = reinterpret_cast<__m128i*>(target + i);
        const __m128i blended = blendTwo(samples.two(i), _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero));
        _mm_storel_epi64(at, _mm_packus_epi16(blended, blended));
        i += 2;
    }
    // A single pixel uses one(), since two() would read a position past the row's end. Both halves
    // hold the same result and the low word is stored.
    if (i < count) {
        const __m128i beneath = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(target[i])), zero);
        const __m128i blended = blendTwo(samples.one(i), beneath);
        target[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
    }
}

} // namespace

// Overwrites the target with plain samples, no factors or operator. Up to three pixels at the end
// are done singly, so nothing past row.count is read or written.
void sampleRow(const WeighedRow& row, uint32_t* target)
{
    const PairSamples samples { row };
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(samples.two(i), samples.two(i + 2)));
    }
    for (; i < row.count; ++i) {
        target[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(samples.one(i), samples.one(i))));
    }
}

// Shifts by 7 only, so that each lane keeps 7 fraction bits for the weighing between lines still
// to come. The largest value, 255 * 128 = 32640, stays below the 32767 at which the signed packing
// would clip. Writes kChannels lanes a pixel, and just those of the last pixel when the count is
// odd.
void weighAlongRow(const WeighedRow& row, int16_t* lines)
{
    int i = 0;
    for (; i + 2 <= row.count; i += 2) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lines + i * kChannels),
            _mm_packs_epi32(pairSample(row, i, kWeightBits), pairSample(row, i + 1, kWeightBits)));
    }
    if (i < row.count) {
        const __m128i sample = pairSample(row, i, kWeightBits);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lines + i * kChannels), _mm_packs_epi32(sample, sample));
    }
}
namespace {

// Eight grey pixels' samples, one 16-bit lane each, times the opacity, as bytes in the low half.
__m128i greyBytes(const LineSamples& samples, int at, bool scales, __m128i opacity)
{
    // `at` counts lanes, not pixels of four channels: a grey line has one lane a pixel, so one
    // load covers eight pixels. It always takes eight, whatever the line has left.
    __m128i sampled = samples.of(load(samples.pair.base + at), load(samples.pair.difference + at));
    if (scales) {
        sampled = multiplyByteLanes(sampled, opacity);
    }
    return _mm_packus_epi16(sampled, sampled);
}

template <PixelOperator kOp> void blendGreyAll(const LineSamples samples, uint32_t* target, uint32_t opacity)
{
    const __m128i zero = _mm_setzero_si128();
    // Only the low byte of the opacity is read, one value serving every channel.
    const __m128i opacityLanes = _mm_set1_epi16(int16_t(opacity & 0xff));
    const bool scales = (opacity & 0xff) != 0xff;
    // Four pixels, each its sample in all four bytes, onto the four beneath.
    const auto blendFour = [&](__m128i sampled, __m128i* at) {
        if constexpr (kOp == PixelOperator::Source) {
            _mm_storeu_si128(at, sampled);
            return;
        }
        __m128i beneath = _mm_loadu_si128(at);
        if constexpr (kOp == PixelOperator::Over) {
            // A grey pixel's four bytes are equal, so its alpha is already in every byte:
            // inverting the bytes gives 255 minus alpha for each channel without a shuffle.
            const __m128i left = _mm_xor_si128(sampled, _mm_set1_epi8(-1));
            beneath
                = _mm_packus_epi16(multiplyByteLanes(_mm_unpacklo_epi8(beneath, zero), _mm_unpacklo_epi8(left, zero)),
                    multiplyByteLanes(_mm_unpackhi_epi8(beneath, zero), _mm_unpackhi_epi8(left, zero)));
        }
        // Saturates at 255 by itself, where blendAll gets the same from packing 16-bit sums.
        _mm_storeu_si128(at, _mm_adds_epu8(beneath, sampled));
    };
    const int count = samples.pair.count;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i bytes = greyBytes(samples, i, scales, opacityLanes);
        // Faded to nothing (a dying puff's rim): the pixels beneath stay as they are.
        if (kOp != PixelOperator::Source && _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) == 0xffff) {
            // Needs all eight samples to be zero. Source is left out of the test because there
            // zeros must still be written over the target.
            continue;
        }
        // Doubling bytes and then 16-bit units turns samples a, b, c, d into aaaa bbbb cccc dddd,
        // one full pixel each.
        const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
        blendFour(_mm_unpacklo_epi16(doubled, doubled), reinterpret_cast<__m128i*>(target + i));
        blendFour(_mm_unpackhi_epi16(doubled, doubled), reinterpret_cast<__m128i*>(target + i + 4));
    }
    // With 13 pixels, i is 8 here and lanes 8 to 15 are read, so both lines must be readable up to
    // the count rounded up to a multiple of 8. The target needs no such room: the five real pixels
    // go through the local array, and only those five are copied back.
    if (i < count) {
        // The last few from the padded lanes, blended in a copy of the pixels beneath.
        uint32_t beneath[8] = {};
        std::copy(target + i, target + count, beneath);
        const __m128i bytes = greyBytes(samples, i, scales, opacityLanes);
        const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
        blendFour(_mm_unpacklo_epi16(doubled, doubled), reinterpret_cast<__m128i*>(beneath));
        blendFour(_mm_unpackhi_epi16(doubled, doubled), reinterpret_cast<__m128i*>(beneath + 4));
        std::copy(beneath, beneath + (count - i), target + i);
    }
}

} // namespace

// Reduces lines of four channels to their alpha alone, one lane a pixel, the layout
// blendGreyLinePair reads. The values keep their fraction bits.
void keepAlphaLanes(const int16_t* lanes, int count, int16_t* alpha)
{
    int i = 0;
    // Each pixel's alpha is the high half of its second 32-bit lane.
    const auto fourAlphas = [&](int at) {
        // The first shift leaves channels 1 and 3 of each pixel, and packing puts them side by
        // side again; the second shift then drops channel 1. The shifts are signed and the values
        // fit 16 bits, so neither packing changes them.
        const __m128i halves = _mm_packs_epi32(
            _mm_srai_epi32(load(lanes + at * kChannels), 16), _mm_srai_epi32(load(lanes + (at + 2) * kChannels), 16));
        return _mm_srai_epi32(halves, 16);
    };
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + i), _mm_packs_epi32(fourAlphas(i), fourAlphas(i + 4)));
    }
    for (; i < count; ++i) {
        alpha[i] = lanes[i * kChannels + 3];
    }
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
namespace {

// Here the left pixel's four channels fill the low half of the pair and the right pixel's the high
// half, unlike the interleaved order the SSE2 code reads. The weights share one word: left in the
// low 16 bits, right in the high 16. The sum is left unshifted, so sampling can drop 14 bits and
// weighAlongRow 7.
uint32x4_t pairSum(const WeighedRow& row, int at)
{
    const uint16x8_t pair = vld1q_u16(row.pairs + row.positions[at] * kPairLanes);
    const uint32_t weights = row.weights[at];
    return vmlal_n_u16(
        vmull_n_u16(vget_low_u16(pair), uint16_t(weights & 0xffff)), vget_high_u16(pair), uint16_t(weights >> 16));
}

// The shift by 14 takes out both weighings at once, and the narrowing loses nothing since a sample
// is at most 255. As two() also reads pixel at + 1, a last odd pixel needs one().
struct PairSamples {
    WeighedRow row;
    uint16x4_t sampleAt(int at) const { return vshrn_n_u32(pairSum(row, at), 2 * kWeightBits); }
    uint16x8_t two(int at) const { return vcombine_u16(sampleAt(at), sampleAt(at + 1)); }
    uint16x8_t one(int at) const { return vcombine_u16(sampleAt(at), sampleAt(at)); }
};

struct LineSamples {
    LinePair pair;
    // The doubling high multiply with half the multiplier (always even) is the plain high half, rounded down.
    int16x8_t multiplier = vdupq_n_s16(int16_t(pair.multiplier / 2));
    uint16x8_t of(int16x8_t base, int16x8_t difference) const
    {
        // The doubling multiply saturates only for -32768 times itself, which a halved 16-bit
        // multiplier cannot reach. The sum is not negative, so it may be shifted as unsigned.
        return vshrq_n_u16(vreinterpretq_u16_s16(vaddq_s16(base, vqdmulhq_s16(difference, multiplier))), kWeightBits);
    }
    uint16x8_t two(int at) const
    {
        return of(vld1q_s16(pair.base + at * kChannels), vld1q_s16(pair.difference + at * kChannels));
    }
    uint16x8_t one(int at) const
    {
        const auto half = [&](const int16_t* lanes) {
            const int16x4_t four = vld1_s16(lanes + at * kChannels);
            return vcombine_s16(four, four);
        };
        return of(half(pair.base), half(pair.difference));
    }
};

// Each 16-bit lane (below 256) times its factor over 255, rounded as multiplyBytes.
uint16x8_t multiplyLanes(uint16x8_t values, uint16x8_t factors)
{
    // Adding the product's own high byte before the last shift turns a division by 256 into a
    // rounded one by 255: 255 * 255 + 128 is 65153, which alone would shift to 254, but with 254
    // added it is 65407 and gives 255. That is also the largest sum, so 16 bits suffice.
    const uint16x8_t product = vmlaq_u16(vdupq_n_u16(128), values, factors);
    return vshrq_n_u16(vsraq_n_u16(product, product, 8), 8);
}

template <PixelOperator kOp, bool kScales, typename Samples>
[[gnu::always_inline]] inline void blendAll(const Samples samples, int count, uint32_t* target, uint32_t factors)
{
    const uint16x8_t factorLanes = vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(factors)));
    const uint16x8_t byteMax = vdupq_n_u16(0xff);
    // Each pixel's alpha lane into all four of its lanes.
    const uint8x16_t alphaBytes = { 6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15 };
    // Two pixels' samples onto the two pixels beneath, all in 16-bit lanes; sums past 255 saturate when narrowed.
    const auto blendTwo = [&](uint16x8_t sampled, uint8x8_t beneathBytes) {
        // Done before the alpha is read, so the factors fade the cover along with the colour.
        if constexpr (kScales) {
            sampled = multiplyLanes(sampled, factorLanes);
        }
        if constexpr (kOp == PixelOperator::Source) {
            return vmovn_u16(sampled);
        }
        uint16x8_t beneath = vmovl_u8(beneathBytes);
        if constexpr (kOp == PixelOperator::Over) {
            const uint16x8_t alpha = vreinterpretq_u16_u8(vqtbl1q_u8(vreinterpretq_u8_u16(sampled), alphaBytes));
            // With alpha 128, a byte of 255 beneath keeps 255 * 127 / 255 = 127, and a
            // premultiplied sample of 128 brings it back to 255 exactly.
            beneath = multiplyLanes(beneath, veorq_u16(byteMax, alpha));
        }
        return vqmovn_u16(vaddq_u16(beneath, sampled));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t beneath = vreinterpretq_u8_u32(vld1q_u32(target + i));
        vst1q_u32(target + i,
            vreinterpretq_u32_u8(vcombine_u8(
                blendTwo(samples.two(i), vget_low_u8(beneath)), blendTwo(samples.two(i + 2), vget_high_u8(beneath)))));
    }
    // One step of two and one of a single pixel are enough for the three that can be left, and
    // neither touches target pixels past the count.
    if (i + 2 <= count) {
        vst1_u32(target + i, vreinterpret_u32_u8(blendTwo(samples.two(i), vreinterpret_u8_u32(vld1_u32(target + i)))));
        i += 2;
    }
    if (i < count) {
        const uint8x8_t blended = blendTwo(samples.one(i), vreinterpret_u8_u32(vdup_n_u32(target[i])));
        target[i] = vget_lane_u32(vreinterpret_u32_u8(blended), 0);
    }
}

} // namespace

void sampleRow(const WeighedRow& row, uint32_t* target)
{
    const PairSamples samples { row };
    int i = 0;
    for (; i + 4 <= row.count; i += 4) {
        vst1q_u32(
            target + i, vreinterpretq_u32_u8(vcombine_u8(vmovn_u16(samples.two(i)), vmovn_u16(samples.two(i + 2)))));
    }
    for (; i < row.count; ++i) {
        target[i] = vget_lane_u32(vreinterpret_u32_u8(vmovn_u16(samples.one(i))), 0);
    }
}

// Goes pixel by pixel, four lanes stored each time, so no remainder needs handling. Values reach
// at most 32640 and stay positive when read as signed.
void weighAlongRow(const WeighedRow& row, int16_t* lines)
{
    for (int i = 0; i < row.count; ++i) {
        vst1_s16(lines + i * kChannels, vreinterpret_s16_u16(vshrn_n_u32(pairSum(row, i), kWeightBits)));
    }
}
namespace {

template <PixelOperator kOp> void blendGreyAll(const LineSamples samples, uint32_t* target, uint32_t opacity)
{
    const uint16x8_t opacityLanes = vdupq_n_u16(uint16_t(opacity & 0xff));
    const bool scales = (opacity & 0xff) != 0xff;
    // Each of four pixels' sample byte into all four of its bytes.
    const uint8x16_t firstFour = { 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3 };
    // The eight samples lie in both halves of the table's register, and indices 4 to 7 pick the
    // second four pixels.
    const uint8x16_t nextFour = vaddq_u8(firstFour, vdupq_n_u8(4));
    const auto bytesAt = [&](int at) {
        uint16x8_t sampled = samples.of(vld1q_s16(samples.pair.base + at), vld1q_s16(samples.pair.difference + at));
        if (scales) {
            sampled = multiplyLanes(sampled, opacityLanes);
        }
        const uint8x8_t bytes = vmovn_u16(sampled);
        return vcombine_u8(bytes, bytes);
    };
    const auto blendFour = [&](uint8x16_t sampled, uint32_t* at) {
        if constexpr (kOp == PixelOperator::Source) {
            vst1q_u32(at, vreinterpretq_u32_u8(sampled));
            return;
        }
        uint8x16_t beneath = vreinterpretq_u8_u32(vld1q_u32(at));
        if constexpr (kOp == PixelOperator::Over) {
            // The inverted sample is 255 minus alpha in every byte, as a grey pixel's channels all
            // equal its alpha.
            beneath = multiplyBytes16(beneath, vmvnq_u8(sampled));
        }
        vst1q_u32(at, vreinterpretq_u32_u8(vqaddq_u8(beneath, sampled)));
    };
    const int count = samples.pair.count;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const uint8x16_t bytes = bytesAt(i);
        // Faded to nothing (a dying puff's rim): the pixels beneath stay as they are.
        if (kOp != PixelOperator::Source && vmaxvq_u8(bytes) == 0) {
            // Skips only when the largest of the eight samples is zero; Source never skips, as it
            // must write its zeros.
            continue;
        }
        blendFour(vqtbl1q_u8(bytes, firstFour), target + i);
        blendFour(vqtbl1q_u8(bytes, nextFour), target + i + 4);
    }
    // bytesAt reads eight lanes even when fewer pixels remain, so the lines need readable lanes up
    // to the next multiple of 8, while the local array spares the target from being written past
    // its count.
    if (i < count) {
        // The last few from the padded lanes, blended in a copy of the pixels beneath.
        uint32_t beneath[8] = {};
        std::copy(target + i, target + count, beneath);
        const uint8x16_t bytes = bytesAt(i);
        blendFour(vqtbl1q_u8(bytes, firstFour), beneath);
        blendFour(vqtbl1q_u8(bytes, nextFour), beneath + 4);
        std::copy(beneath, beneath + (count - i), target + i);
    }
}

} // namespace

void keepAlphaLanes(const int16_t* lanes, int count, int16_t* alpha)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        // The load splits 32 lanes into four registers by channel, and the fourth holds eight
        // pixels' alphas.
        vst1q_s16(alpha + i, vld4q_s16(lanes + i * kChannels).val[3]);
    }
    for (; i < count; ++i) {
        alpha[i] = lanes[i * kChannels + 3];
    }
}

#else
namespace {

// Each target pixel's channels from its pair, (first (128 - w) + second w) >> `shift`, through `put`.
template <typename Put> void weighPairs(const WeighedRow& row, int shift, Put put)
{
    for (int i = 0; i < row.count; ++i) {
        const uint16_t* pair = row.pairs + row.positions[i] * kPairLanes;
        const uint32_t first = row.weights[i] & 0xffff, second = row.weights[i] >> 16;
        for (int channel = 0; channel < kChannels; ++channel) {
            put(i, channel, (pair[lane(channel, 0)] * first + pair[lane(channel, 1)] * second) >> shift);
        }
    }
}

} // namespace

void sampleRow(const WeighedRow& row, uint32_t* target)
{
    // Must be cleared first, because the channels are then put in one by one with a bitwise or.
    // Each value is at most 255, so it stays within its own byte: channel 3 with 128 adds
    // 0x80000000.
    std::fill_n(target, row.count, 0u);
    weighPairs(row, 2 * kWeightBits, [&](int i, int channel, uint32_t value) { target[i] |= value << (8 * channel); });
}

void weighAlongRow(const WeighedRow& row, int16_t* lines)
{
    weighPairs(
        row, kWeightBits, [&](int i, int channel, uint32_t value) { lines[i * kChannels + channel] = int16_t(value); });
}
#endif

#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
namespace {

// Each operator's loop of its own, inlined here: its source is built in registers, not passed through memory.
template <typename Samples>
[[gnu::always_inline]] inline void blendFrom(
    const Samples& samples, int count, uint32_t* target, uint32_t factors, PixelOperator op)
{
    // Factors of all ones would multiply by 255 / 255 and change nothing, so that case gets a loop
    // without the multiply. Operator and scaling are both settled here, once a row, not for each
    // pixel.
    const bool scales = factors != 0xffffffff;
    switch (op) {
    case PixelOperator::Over:
        return scales ? blendAll<PixelOperator::Over, true>(samples, count, target, factors)
                      : blendAll<PixelOperator::Over, false>(samples, count, target, factors);
    case PixelOperator::Add:
        return scales ? blendAll<PixelOperator::Add, true>(samples, count, target, factors)
                      : blendAll<PixelOperator::Add, false>(samples, count, target, factors);
    case PixelOperator::Source:
        return scales ? blendAll<PixelOperator::Source, true>(samples, count, target, factors)
                      : blendAll<PixelOperator::Source, false>(samples, count, target, factors);
    }
}

} // namespace

// For a pair whose lines hold one lane a pixel, as keepAlphaLanes leaves them; pair.count counts
// pixels. Lines with four channels go to blendLinePair.
void blendGreyLinePair(const LinePair& pair, uint32_t* target, uint32_t opacity, PixelOperator op)
{
    const LineSamples samples { pair };
    switch (op) {
    case PixelOperator::Over:
        return blendGreyAll<PixelOperator::Over>(samples, target, opacity);
    case PixelOperator::Add:
        return blendGreyAll<PixelOperator::Add>(samples, target, opacity);
    case PixelOperator::Source:
        return blendGreyAll<PixelOperator::Source>(samples, target, opacity);
    }
}

void blendRow(const WeighedRow& row, uint32_t* target, uint32_t factors, PixelOperator op)
{
    blendFrom(PairSamples { row }, row.count, target, factors, op);
}

void blendLinePair(const LinePair& pair, uint32_t* target, uint32_t factors, PixelOperator op)
{
    blendFrom(LineSamples { pair }, pair.count, target, factors, op);
}
#else
namespace {

// Plain C++: a run of samples at a time made into words, then blended.
template <typename Sample>
void blendInRuns(int count, uint32_t* target, uint32_t factors, PixelOperator op, Sample sample)
{
    // Bounds the samples to a small array on the stack: 150 pixels go as runs of 64, 64 and 22.
    // `sample` has to fill all `run` words, since blendFactored reads every one.
    constexpr int kRun = 64;
    uint32_t samples[kRun];
    for (int done = 0; done < count; done += kRun) {
        const int run = std::min(kRun, count - done);
        sample(done, run, samples);
        blendFactored(samples, target + done, run, factors, op);
    }
}

// A line pair's sample of lane `at`, one channel.
uint32_t lineSample(const LinePair& pair, int at)
{
    // The product needs 32 bits before its high half is taken; a negative one rounds down, like
    // the vector high multiply.
    const int share = (int32_t(pair.difference[at]) * pair.multiplier) >> 16;
    return uint32_t(pair.base[at] + share) >> kWeightBits;
}

} // namespace

void keepAlphaLanes(const int16_t* lanes, int count, int16_t* alpha)
{
    for (int i = 0; i < count; ++i) {
        alpha[i] = lanes[i * kChannels + 3];
    }
}

void blendGreyLinePair(const LinePair& pair, uint32_t* target, uint32_t opacity, PixelOperator op)
{
    // The opacity is handed on as the factors, one byte a channel, so it has to repeat the same
    // byte four times for the result to stay grey.
    blendInRuns(pair.count, target, opacity, op, [&](int done, int run, uint32_t* samples) {
        for (int i = 0; i < run; ++i) {
            // Copies the sample into all four bytes: 0x40 becomes 0x40404040.
            samples[i] = lineSample(pair, done + i) * 0x01010101u;
        }
    });
}

void blendRow(const WeighedRow& row, uint32_t* target, uint32_t factors, PixelOperator op)
{
    blendInRuns(row.count, target, factors, op, [&](int done, int run, uint32_t* samples) {
        // Positions and weights move on to the run's first pixel, but `pairs` stays at the row's
        // start, because the positions are indices counted from there.
        sampleRow({ row.pairs, row.positions + done, row.weights + done * kWeightCopies, run }, samples);
    });
}

void blendLinePair(const LinePair& pair, uint32_t* target, uint32_t factors, PixelOperator op)
{
    blendInRuns(pair.count, target, factors, op, [&](int done, int run, uint32_t* samples) {
        for (int i = 0; i < run; ++i) {
            uint32_t word = 0;
            for (int channel = 0; channel < kChannels; ++channel) {
                word |= lineSample(pair, (done + i) * kChannels + channel) << (8 * channel);
            }
            samples[i] = word;
        }
    });
}
#endif

// `lanes` counts 16-bit lanes, so a line of four channels passes kChannels times its pixels. Lines
// from weighAlongRow lie between 0 and 32640, so a difference lies within 32640 either way and
// fits a signed lane without wrapping.
void subtractLines(const int16_t* lower, const int16_t* upper, int lanes, int16_t* difference)
{
    int lane = 0;
#if defined(__SSE2__)
    for (; lane + 8 <= lanes; lane += 8) {
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(difference + lane), _mm_sub_epi16(load(lower + lane), load(upper + lane)));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; lane + 8 <= lanes; lane += 8) {
        vst1q_s16(difference + lane, vsubq_s16(vld1q_s16(lower + lane), vld1q_s16(upper + lane)));
    }
#endif
    // Finishes the up to seven lanes the vector loop leaves, and does the whole line where neither
    // vector loop is compiled.
    for (; lane < lanes; ++lane) {
        difference[lane] = int16_t(lower[lane] - upper[lane]);
    }
}

} // namespace engine::weighed
