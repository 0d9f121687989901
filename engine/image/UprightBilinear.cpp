#include "engine/image/UprightBilinear.h"

#include "engine/image/DoubledPixels.h"
#include "engine/image/WeighedPairs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

// Rows first: each target row weighs the picture's row pair once for each first tap its pixels use (few when the
// picture is upscaled), as 16-bit channels top (128 - w) + bottom w, and keeps each such tap's weighed pixel with the
// next one's; then each target pixel weighs its pair, (first (128 - w) + second w) >> 14. The sum is the same as
// weighing the four taps at once.

namespace engine {
namespace {

using weighed::blendLinePair;
using weighed::blendRow;
using weighed::kChannels;
using weighed::kPairLanes;
using weighed::kWeightBits;
using weighed::kWeightOne;
using weighed::lane;
using weighed::sampleRow;

struct Tap {
    /// The first tap, kept within [-1, length - 1]; there and beyond, both taps are the same edge pixel, so the
    /// weight is left 0.
    int first;
    int weight;
};

// pixman transforms the first centre of a row, rounding the product of the step and the half pixel to nearest, then
// adds the step for each next pixel: the same as this for every pixel.
Tap tapAt(int32_t step, int32_t origin, int index, int length)
{
    const int64_t point = int64_t(step) * index + origin + ((int64_t(step) + 1) >> 1) - 0x8000;
    const int64_t first = point >> 16;
    if (first <= -1 || first >= length - 1) {
        return { first <= -1 ? -1 : length - 1, 0 };
    }
    return { int(first), int(point >> (16 - kWeightBits)) & (kWeightOne - 1) };
}

int clampedIndex(int index, int length) { return std::clamp(index, 0, length - 1); }

// Target runs [begin, end), either of them empty.
std::pair<int, int> united(std::pair<int, int> a, std::pair<int, int> b)
{
    if (a.first >= a.second) {
        return b;
    }
    if (b.first >= b.second) {
        return a;
    }
    return { std::min(a.first, b.first), std::max(a.second, b.second) };
}

bool isGrey(const PictureView& picture)
{
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.pixels + std::size_t(y) * picture.stride;
        if (!std::all_of(
                row, row + picture.width, [](uint32_t pixel) { return pixel == (pixel & 0xff) * 0x01010101u; })) {
            return false;
        }
    }
    return true;
}

// Vertical steps below this (in 16.16) blend from weighed lines: stretched more than twice, a picture row is read by
// enough target rows to pay for weighing it along the row on its own.
constexpr int32_t kLinesBelowStep = 1 << 15;

/// The tap pairs one target row span reads and how each target pixel weighs them.
struct ColumnPlan {
    /// The first taps (padded, -1 .. width - 1), ascending, each once: a weighed row holds a pair for each.
    std::vector<int> firsts;
    /// For each target pixel: its pair in `firsts`, and its weights, first (128 - w) and second w in 16 bits, as many
    /// copies as the blending pass takes.
    std::vector<uint32_t> positions;
    std::vector<uint32_t> weights;
    /// For each pair, the target pixels [begin, end) that weigh it.
    std::vector<std::pair<int, int>> users;
    /// The first taps are all of firsts.front() .. firsts.back().
    bool contiguous = false;

    void plan(int32_t step, int32_t origin, int x0, int x1, int width)
    {
        const int count = x1 - x0;
        firsts.clear();
        users.clear();
        positions.resize(std::size_t(count));
        weights.resize(std::size_t(count) * weighed::kWeightCopies);
        // Taps run along the target's columns one way (backwards in a mirror), so each is the last one or new.
        for (int n = 0; n < count; ++n) {
            const int i = step >= 0 ? n : count - 1 - n;
            const Tap tap = tapAt(step, origin, x0 + i, width);
            if (firsts.empty() || firsts.back() != tap.first) {
                firsts.push_back(tap.first);
                users.emplace_back(i, i + 1);
            }
            users.back() = { std::min(users.back().first, i), std::max(users.back().second, i + 1) };
            positions[std::size_t(i)] = uint32_t(firsts.size() - 1);
            std::fill_n(weights.begin() + i * weighed::kWeightCopies, weighed::kWeightCopies,
                uint32_t(kWeightOne - tap.weight) | uint32_t(tap.weight) << 16);
        }
        contiguous = firsts.back() - firsts.front() + 1 == int(firsts.size());
    }
};

#if !defined(__SSE2__) && !(defined(__ARM_NEON) && defined(__aarch64__))
// The pair of taps `first` and `first` + 1 (clamped into the row) of the rows `top` and `bottom`, weighed
// (128 - weight) and weight.
void weighPair(const uint32_t* top, const uint32_t* bottom, int first, int width, int weight, uint16_t* out)
{
    for (int second = 0; second < 2; ++second) {
        const int column = clampedIndex(first + second, width);
        for (int channel = 0; channel < kChannels; ++channel) {
            out[lane(channel, second)] = uint16_t((top[column] >> (8 * channel) & 0xff) * uint32_t(kWeightOne - weight)
                + (bottom[column] >> (8 * channel) & 0xff) * uint32_t(weight));
        }
    }
}
#endif

#if defined(__SSE2__)
struct RowWeights {
    __m128i top, bottom;
    explicit RowWeights(int weight)
        : top(_mm_set1_epi16(int16_t(kWeightOne - weight)))
        , bottom(_mm_set1_epi16(int16_t(weight)))
    {
    }
};

/// Four taps' weighed pixels, two a register.
struct FourWeighed {
    __m128i low, high;
};

using FourPixels = __m128i;

FourPixels loadFour(const uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }

// Four pixels read one by one, put together in registers rather than through memory.
template <typename PixelAt> FourPixels gatherFour(PixelAt pixelAt)
{
    return _mm_set_epi32(int(pixelAt(3)), int(pixelAt(2)), int(pixelAt(1)), int(pixelAt(0)));
}

// The pixels of four taps inside the row and of the taps after them, each two read at once.
void loadTapPairs(const uint32_t* row, const int* firsts, FourPixels& first, FourPixels& next)
{
    const auto two = [&](int j) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + firsts[j])); };
    const __m128 low = _mm_castsi128_ps(_mm_unpacklo_epi64(two(0), two(1)));
    const __m128 high = _mm_castsi128_ps(_mm_unpacklo_epi64(two(2), two(3)));
    first = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    next = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
}

FourWeighed weighFour(FourPixels t, FourPixels b, const RowWeights& weights)
{
    const __m128i zero = _mm_setzero_si128();
    const auto weigh = [&](__m128i t16, __m128i b16) {
        return _mm_add_epi16(_mm_mullo_epi16(t16, weights.top), _mm_mullo_epi16(b16, weights.bottom));
    };
    return { weigh(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
        weigh(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)) };
}

void storePair(__m128i pair, uint16_t* out) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pair); }

// The pairs of four first taps and their four next taps.
void storePairs(const FourWeighed& first, const FourWeighed& next, uint16_t* out)
{
    storePair(_mm_unpacklo_epi16(first.low, next.low), out);
    storePair(_mm_unpackhi_epi16(first.low, next.low), out + kPairLanes);
    storePair(_mm_unpacklo_epi16(first.high, next.high), out + 2 * kPairLanes);
    storePair(_mm_unpackhi_epi16(first.high, next.high), out + 3 * kPairLanes);
}

// The pairs of four neighbouring taps, the next four's first weighed pixel in `after`.
void storeRunPairs(const FourWeighed& four, __m128i after, uint16_t* out)
{
    const __m128i second = _mm_unpackhi_epi64(four.low, four.low), fourth = _mm_unpackhi_epi64(four.high, four.high);
    storePair(_mm_unpacklo_epi16(four.low, second), out);
    storePair(_mm_unpacklo_epi16(second, four.high), out + kPairLanes);
    storePair(_mm_unpacklo_epi16(four.high, fourth), out + 2 * kPairLanes);
    storePair(_mm_unpacklo_epi16(fourth, after), out + 3 * kPairLanes);
}
#elif defined(__ARM_NEON) && defined(__aarch64__)
struct RowWeights {
    uint8x8_t top, bottom;
    explicit RowWeights(int weight)
        : top(vdup_n_u8(uint8_t(kWeightOne - weight)))
        , bottom(vdup_n_u8(uint8_t(weight)))
    {
    }
};

struct FourWeighed {
    uint16x8_t low, high;
};

using FourPixels = uint32x4_t;

FourPixels loadFour(const uint32_t* pixels) { return vld1q_u32(pixels); }

template <typename PixelAt> FourPixels gatherFour(PixelAt pixelAt)
{
    const uint32_t four[4] = { pixelAt(0), pixelAt(1), pixelAt(2), pixelAt(3) };
    return vld1q_u32(four);
}

void loadTapPairs(const uint32_t* row, const int* firsts, FourPixels& first, FourPixels& next)
{
    const uint32x4_t low = vcombine_u32(vld1_u32(row + firsts[0]), vld1_u32(row + firsts[1]));
    const uint32x4_t high = vcombine_u32(vld1_u32(row + firsts[2]), vld1_u32(row + firsts[3]));
    const uint32x4x2_t split = vuzpq_u32(low, high);
    first = split.val[0];
    next = split.val[1];
}

FourWeighed weighFour(FourPixels top, FourPixels bottom, const RowWeights& weights)
{
    const uint8x16_t t = vreinterpretq_u8_u32(top), b = vreinterpretq_u8_u32(bottom);
    return { vmlal_u8(vmull_u8(vget_low_u8(t), weights.top), vget_low_u8(b), weights.bottom),
        vmlal_u8(vmull_u8(vget_high_u8(t), weights.top), vget_high_u8(b), weights.bottom) };
}

void storePairs(const FourWeighed& first, const FourWeighed& next, uint16_t* out)
{
    vst1q_u16(out, vcombine_u16(vget_low_u16(first.low), vget_low_u16(next.low)));
    vst1q_u16(out + kPairLanes, vcombine_u16(vget_high_u16(first.low), vget_high_u16(next.low)));
    vst1q_u16(out + 2 * kPairLanes, vcombine_u16(vget_low_u16(first.high), vget_low_u16(next.high)));
    vst1q_u16(out + 3 * kPairLanes, vcombine_u16(vget_high_u16(first.high), vget_high_u16(next.high)));
}

void storeRunPairs(const FourWeighed& four, uint16x8_t after, uint16_t* out)
{
    vst1q_u16(out, four.low);
    vst1q_u16(out + kPairLanes, vextq_u16(four.low, four.high, 4));
    vst1q_u16(out + 2 * kPairLanes, four.high);
    vst1q_u16(out + 3 * kPairLanes, vextq_u16(four.high, after, 4));
}
#endif

#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
// Four neighbouring taps from `first` on, at the row's edge: kept apart, so that the row's inside is weighed inline.
[[gnu::noinline]] FourWeighed weighFourClamped(
    const uint32_t* top, const uint32_t* bottom, int first, int width, const RowWeights& weights)
{
    const auto clampedIn
        = [&](const uint32_t* row) { return gatherFour([&](int j) { return row[clampedIndex(first + j, width)]; }); };
    return weighFour(clampedIn(top), clampedIn(bottom), weights);
}
#endif

// One weighed pair for each of the plan's first taps, of the rows `top` and `bottom` weighed (128 - weight) and
// weight. `weighed` has room for whole fours of pairs.
void weighRows(
    const uint32_t* top, const uint32_t* bottom, int weight, const ColumnPlan& plan, int width, uint16_t* weighed)
{
    const int count = int(plan.firsts.size());
    const int* firsts = plan.firsts.data();
#if defined(__SSE2__) || (defined(__ARM_NEON) && defined(__aarch64__))
    const RowWeights weights(weight);
    if (plan.contiguous) {
        // Neighbouring taps: each weighed pixel once, paired with the next one; the row read directly where the four
        // taps lie inside it, its edge pixels repeated where they do not.
        const auto fourAt = [&](int first) {
            return first >= 0 && first + 4 <= width
                ? weighFour(loadFour(top + first), loadFour(bottom + first), weights)
                : weighFourClamped(top, bottom, first, width, weights);
        };
        FourWeighed four = fourAt(firsts[0]);
        for (int k = 0; k < count; k += 4) {
            const FourWeighed next = fourAt(firsts[0] + k + 4);
            storeRunPairs(four, next.low, weighed + k * kPairLanes);
            four = next;
        }
        return;
    }
    // Taps scattered over the row (a picture shrunk): each tap's pixel and the next read together, clamped into the
    // row at its ends.
    for (int k = 0; k < count; k += 4) {
        FourPixels pixels[4];
        if (k + 4 <= count && firsts[k] >= 0 && firsts[k + 3] + 1 < width) {
            loadTapPairs(top, firsts + k, pixels[0], pixels[1]);
            loadTapPairs(bottom, firsts + k, pixels[2], pixels[3]);
        } else {
            const auto tapsIn = [&](const uint32_t* row, int second) {
                return gatherFour(
                    [&](int j) { return row[clampedIndex(firsts[std::min(k + j, count - 1)] + second, width)]; });
            };
            pixels[0] = tapsIn(top, 0);
            pixels[1] = tapsIn(top, 1);
            pixels[2] = tapsIn(bottom, 0);
            pixels[3] = tapsIn(bottom, 1);
        }
        storePairs(weighFour(pixels[0], pixels[2], weights), weighFour(pixels[1], pixels[3], weights),
            weighed + k * kPairLanes);
    }
#else
    for (int k = 0; k < count; ++k) {
        weighPair(top, bottom, firsts[k], width, weight, weighed + k * kPairLanes);
    }
#endif
}

} // namespace

struct UprightBilinearSampler::Plan {
    ColumnPlan columns;
    std::vector<uint16_t> weighed;
    /// The row pair `weighed` holds, if any.
    Tap weighedRows { -2, 0 };
    /// A step of one half on whole target pixels from the picture's corner samples as the picture's 2x copy does,
    /// shifted by (shiftX, shiftY) target pixels: the quicker 2x kernel serves where the rows lie inside the copy.
    bool doubled = false;
    int shiftX = 0, shiftY = 0;
    std::vector<uint16_t> doubledScratch;
    /// The target pixels [begin, end) of the weighed row that weigh a pair not wholly clear.
    std::pair<int, int> coloured { 0, 0 };
    /// Picture rows weighed along the planned columns (four lanes a target pixel), the last two asked for, and which
    /// target pixels have colour in them.
    struct Line {
        int row = -1;
        std::vector<int16_t> lanes;
        std::pair<int, int> coloured { 0, 0 };
    };
    Line lines[2];
    /// A grey line's four lanes a pixel, before its alpha lanes are kept.
    std::vector<int16_t> wideLine;
    /// Every pixel of the picture has its four channels equal (white, premultiplied), so its samples have too.
    bool greyPicture = false;
    /// The lines hold one lane a target pixel, the alpha, rather than four.
    bool greyLines = false;
    /// The lower line less the upper one, for the rows `differenceRows`.
    std::vector<int16_t> difference;
    std::pair<int, int> differenceRows { -1, -1 };

    weighed::WeighedRow row(int begin, int end) const
    {
        return { weighed.data(), columns.positions.data() + begin,
            columns.weights.data() + begin * weighed::kWeightCopies, end - begin };
    }

    void findColoured()
    {
        const auto clear = [&](std::size_t pair) {
            uint64_t halves[2];
            std::memcpy(halves, weighed.data() + pair * kPairLanes, sizeof(halves));
            return (halves[0] | halves[1]) == 0;
        };
        std::size_t first = 0, last = columns.firsts.size();
        while (first < last && clear(first)) {
            ++first;
        }
        while (last > first && clear(last - 1)) {
            --last;
        }
        if (first == last) {
            coloured = { 0, 0 };
            return;
        }
        // Pairs run along the target one way or the other (a mirror), so the ends' users bound the rest.
        const auto [firstBegin, firstEnd] = columns.users[first];
        const auto [lastBegin, lastEnd] = columns.users[last - 1];
        coloured = { std::min(firstBegin, lastBegin), std::max(firstEnd, lastEnd) };
    }

    /// Picture row `pictureRow` weighed along the planned columns, weighed into the line that does not hold row `keep`.
    const Line& lineOf(const PictureView& picture, int pictureRow, int keep)
    {
        for (const Line& line : lines) {
            if (line.row == pictureRow) {
                return line;
            }
        }
        Line& line = lines[lines[0].row == keep ? 1 : 0];
        const uint32_t* pixels = picture.pixels + std::size_t(pictureRow) * picture.stride;
        // The row alone as a pair of the same row, its second weighed 0: each pixel times 128.
        weighRows(pixels, pixels, 0, columns, picture.width, weighed.data());
        weighedRows = { -2, 0 };
        findColoured();
        // Only where it has colour: the rest is clear.
        const auto [begin, end] = coloured;
        const std::size_t count = columns.positions.size();
        line.lanes.assign(greyLines ? count + weighed::kGreyPadding : count * kChannels, 0);
        if (begin < end && greyLines) {
            wideLine.resize(std::size_t(end - begin) * kChannels);
            weighed::weighAlongRow(row(begin, end), wideLine.data());
            weighed::keepAlphaLanes(wideLine.data(), end - begin, line.lanes.data() + begin);
        } else if (begin < end) {
            weighed::weighAlongRow(row(begin, end), line.lanes.data() + std::size_t(begin) * kChannels);
        }
        line.coloured = coloured;
        line.row = pictureRow;
        return line;
    }

    const std::vector<int16_t>& differenceOf(const Line& upper, const Line& lower)
    {
        if (differenceRows != std::pair { upper.row, lower.row }) {
            difference.resize(upper.lanes.size());
            weighed::subtractLines(lower.lanes.data(), upper.lanes.data(), int(difference.size()), difference.data());
            differenceRows = { upper.row, lower.row };
        }
        return difference;
    }
};

UprightBilinearSampler::UprightBilinearSampler()
    : plan_(std::make_unique<Plan>())
{
}

UprightBilinearSampler::~UprightBilinearSampler() = default;

void UprightBilinearSampler::plan(const PictureView& picture, const UprightMapping& mapping, int x0, int x1)
{
    picture_ = picture;
    mapping_ = mapping;
    x0_ = x0;
    x1_ = std::max(x0, x1);
    plan_->weighedRows = { -2, 0 };
    plan_->lines[0].row = plan_->lines[1].row = -1;
    plan_->differenceRows = { -1, -1 };
    constexpr int32_t kHalf = 32768;
    plan_->doubled = mapping.stepX == kHalf && mapping.stepY == kHalf && mapping.originX % kHalf == 0
        && mapping.originY % kHalf == 0;
    plan_->shiftX = -mapping.originX / kHalf;
    plan_->shiftY = -mapping.originY / kHalf;
    if (x1_ > x0_ && hasPixels()) {
        plan_->columns.plan(mapping.stepX, mapping.originX, x0_, x1_, picture.width);
        plan_->weighed.resize((plan_->columns.firsts.size() + 3) / 4 * 4 * kPairLanes);
    }
    // Looked for only where the picture is stretched both ways, so it has fewer pixels than the target.
    plan_->greyPicture
        = hasPixels() && blendsFromLines() && std::abs(int64_t(mapping.stepX)) < 65536 && isGrey(picture);
}

bool UprightBilinearSampler::blendsFromLines() const { return std::abs(int64_t(mapping_.stepY)) < kLinesBelowStep; }

bool UprightBilinearSampler::hasPixels() const { return picture_.pixels && picture_.width > 0 && picture_.height > 0; }

void UprightBilinearSampler::sampleRows(int y0, int y1, uint32_t* target)
{
    const auto width = std::size_t(x1_ - x0_);
    if (!hasPixels()) {
        std::fill(target, target + width * std::size_t(std::max(0, y1 - y0)), 0u);
        return;
    }
    const PixelBox inCopy { x0_ - plan_->shiftX, y0 - plan_->shiftY, x1_ - plan_->shiftX, y1 - plan_->shiftY };
    if (plan_->doubled && PixelBox { 0, 0, 2 * picture_.width, 2 * picture_.height }.contains(inCopy)) {
        makeDoubledCopy(
            picture_.pixels, picture_.width, picture_.height, picture_.stride, inCopy, target, plan_->doubledScratch);
        return;
    }
    for (int y = y0; y < y1 && width > 0; ++y) {
        weighRowsOf(y);
        sampleRow(plan_->row(0, int(width)), target + std::size_t(y - y0) * width);
    }
}

void UprightBilinearSampler::blendRows(
    int y0, int y1, uint32_t* target, std::size_t targetStride, uint32_t factors, PixelOperator op)
{
    const int width = x1_ - x0_;
    if (!hasPixels()) {
        for (int y = y0; y < y1 && op == PixelOperator::Source; ++y) {
            std::fill_n(target + std::size_t(y - y0) * targetStride, width, 0u);
        }
        return;
    }
    // Plain samples that set their pixels (a kept picture's making) are the sampled rows, the 2x kernel among them.
    if (op == PixelOperator::Source && factors == 0xffffffff) {
        for (int y = y0; y < y1; ++y) {
            sampleRows(y, y + 1, target + std::size_t(y - y0) * targetStride);
        }
        return;
    }
    // Nothing to put over or add: the target stays as it is.
    if (factors == 0 && op != PixelOperator::Source) {
        return;
    }
    if (blendsFromLines()) {
        blendRowsFromLines(y0, y1, target, targetStride, factors, op);
        return;
    }
    for (int y = y0; y < y1 && width > 0; ++y) {
        weighRowsOf(y);
        const auto [begin, end] = blendedPart(plan_->coloured, op);
        if (begin < end) {
            blendRow(plan_->row(begin, end), target + std::size_t(y - y0) * targetStride + begin, factors, op);
        }
    }
}

// Stretched down the picture, target rows read the same two picture rows several times over: each picture row is
// weighed along the target's columns once, and a target row only weighs its two lines.
void UprightBilinearSampler::blendRowsFromLines(
    int y0, int y1, uint32_t* target, std::size_t targetStride, uint32_t factors, PixelOperator op)
{
    // A grey picture's samples under one factor in all four bytes are grey too: one lane a pixel serves.
    const bool grey = plan_->greyPicture && factors == (factors & 0xff) * 0x01010101u;
    if (grey != plan_->greyLines) {
        plan_->greyLines = grey;
        plan_->lines[0].row = plan_->lines[1].row = -1;
        plan_->differenceRows = { -1, -1 };
    }
    const int lanes = grey ? 1 : kChannels;
    for (int y = y0; y < y1 && x1_ > x0_; ++y) {
        const Tap rows = tapAt(mapping_.stepY, mapping_.originY, y, picture_.height);
        const int top = clampedIndex(rows.first, picture_.height);
        const int bottom = clampedIndex(rows.first + 1, picture_.height);
        const Plan::Line& upper = plan_->lineOf(picture_, top, bottom);
        const Plan::Line& lower = plan_->lineOf(picture_, bottom, top);
        const std::vector<int16_t>& difference = plan_->differenceOf(upper, lower);
        const auto [begin, end] = blendedPart(united(upper.coloured, lower.coloured), op);
        if (begin >= end) {
            continue;
        }
        const bool fromTop = rows.weight < kWeightOne / 2;
        const weighed::LinePair pair { (fromTop ? upper : lower).lanes.data() + begin * lanes,
            difference.data() + begin * lanes, int16_t(fromTop ? rows.weight * 512 : -(kWeightOne - rows.weight) * 512),
            end - begin };
        uint32_t* run = target + std::size_t(y - y0) * targetStride + begin;
        if (grey) {
            weighed::blendGreyLinePair(pair, run, factors, op);
        } else {
            blendLinePair(pair, run, factors, op);
        }
    }
}

// Clear samples leave the target as it is but where they replace it: only the pixels that weigh some colour are
// blended, which spares a soft picture's clear surround.
std::pair<int, int> UprightBilinearSampler::blendedPart(std::pair<int, int> coloured, PixelOperator op) const
{
    return op == PixelOperator::Source ? std::pair { 0, x1_ - x0_ } : coloured;
}

void UprightBilinearSampler::weighRowsOf(int y)
{
    const Tap rows = tapAt(mapping_.stepY, mapping_.originY, y, picture_.height);
    // Rows in the padding (or a vertical stretch of whole rows) weigh the same pair again.
    if (rows.first == plan_->weighedRows.first && rows.weight == plan_->weighedRows.weight) {
        return;
    }
    const auto rowAt
        = [&](int row) { return picture_.pixels + std::size_t(clampedIndex(row, picture_.height)) * picture_.stride; };
    weighRows(
        rowAt(rows.first), rowAt(rows.first + 1), rows.weight, plan_->columns, picture_.width, plan_->weighed.data());
    plan_->weighedRows = rows;
    plan_->findColoured();
}

void sampleUprightBilinear(
    const PictureView& picture, const UprightMapping& mapping, const PixelBox& box, uint32_t* target)
{
    UprightBilinearSampler sampler;
    sampler.plan(picture, mapping, box.x0, box.x1);
    sampler.sampleRows(box.y0, box.y1, target);
}

} // namespace engine
