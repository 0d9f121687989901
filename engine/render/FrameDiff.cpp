#include "engine/render/FrameDiff.h"

#include "engine/image/Texture.h"
#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <bit>

namespace engine {
namespace {

// Frames differ by a few steps (particles come and go), so scratch grows with room to spare, not to each new most.
template <typename T> void reserveFor(std::vector<T>& scratch, std::size_t size)
{
    if (scratch.capacity() < size) {
        scratch.reserve(size * 2);
    }
}

template <typename T> void sizeTo(std::vector<T>& scratch, std::size_t size, T value)
{
    reserveFor(scratch, size);
    scratch.assign(size, value);
}

} // namespace

void FrameDiff::compare(std::span<const DrawOp> before, std::span<const DrawOp> after, DamageRegion& damage)
{
    const std::size_t bucketCount = std::bit_ceil(std::max<std::size_t>(16, before.size() * 2));
    const uint64_t mask = bucketCount - 1;
    sizeTo(buckets_, bucketCount, -1);
    sizeTo(chain_, before.size(), -1);
    sizeTo(beforeHashes_, before.size(), uint64_t(0));
    sizeTo(beforeKept_, before.size(), uint8_t(0));
    // Chains run in frame order, so equal steps (the same picture drawn twice in one place) pair up in order.
    for (std::size_t index = before.size(); index-- > 0;) {
        beforeHashes_[index] = before[index].hash();
        int32_t& head = buckets_[beforeHashes_[index] & mask];
        chain_[index] = head;
        head = int32_t(index);
    }

    // Each step of the new frame takes the first unpaired equal step of the old one; beforeKept_ marks paired ones
    // meanwhile.
    sizeTo(match_, after.size(), -1);
    for (std::size_t index = 0; index < after.size(); ++index) {
        const uint64_t hash = after[index].hash();
        match_[index] = -1;
        for (int32_t old = buckets_[hash & mask]; old >= 0; old = chain_[std::size_t(old)]) {
            if (!beforeKept_[std::size_t(old)] && beforeHashes_[std::size_t(old)] == hash
                && before[std::size_t(old)] == after[index]) {
                match_[index] = old;
                beforeKept_[std::size_t(old)] = 1;
                break;
            }
        }
    }

    pairRepaintedSteps(before, after);

    // The pairs kept are the longest run whose old places rise with the new ones.
    tails_.clear();
    reserveFor(tails_, after.size());
    sizeTo(previous_, after.size(), -1);
    for (std::size_t index = 0; index < after.size(); ++index) {
        const int32_t old = match_[index];
        if (old < 0) {
            continue;
        }
        const auto place = std::lower_bound(tails_.begin(), tails_.end(), old,
            [this](int32_t tail, int32_t value) { return match_[std::size_t(tail)] < value; });
        previous_[index] = place == tails_.begin() ? -1 : *(place - 1);
        if (place == tails_.end()) {
            tails_.push_back(int32_t(index));
        } else {
            *place = int32_t(index);
        }
    }
    std::fill(beforeKept_.begin(), beforeKept_.end(), 0);
    sizeTo(afterKept_, after.size(), uint8_t(0));
    for (int32_t index = tails_.empty() ? -1 : tails_.back(); index >= 0; index = previous_[std::size_t(index)]) {
        afterKept_[std::size_t(index)] = 1;
        beforeKept_[std::size_t(match_[std::size_t(index)])] = 1;
    }

    for (std::size_t index = 0; index < before.size(); ++index) {
        if (!beforeKept_[index]) {
            damage.add(before[index].box);
        }
    }
    for (std::size_t index = 0; index < after.size(); ++index) {
        if (!afterKept_[index]) {
            damage.add(after[index].box);
        } else if (!repaintedArea_[index].isEmpty()) {
            damage.add(repaintedArea_[index]);
        }
    }
}

void FrameDiff::pairRepaintedSteps(std::span<const DrawOp> before, std::span<const DrawOp> after)
{
    sizeTo(repaintedArea_, after.size(), PixelBox {});
    // A step left unpaired equals no unpaired earlier step, so its earlier self drew other pixels of the texture:
    // an earlier step whose every unpaired namesake now shows the same pixels is none (a hundred particles of one
    // picture come and go each frame and would otherwise all be tried against each other).
    unpairedAfter_.clear();
    for (std::size_t index = 0; index < after.size(); ++index) {
        if (match_[index] < 0 && after[index].texture) {
            unpairedAfter_.push_back({ after[index].texture, after[index].pixelsId });
        }
    }
    std::sort(unpairedAfter_.begin(), unpairedAfter_.end());
    unpairedAfter_.erase(std::unique(unpairedAfter_.begin(), unpairedAfter_.end()), unpairedAfter_.end());
    const auto mayBeRepainted = [this](const DrawOp& op) {
        const auto [first, last] = std::equal_range(unpairedAfter_.begin(), unpairedAfter_.end(),
            std::pair<const Texture*, uint64_t> { op.texture, 0 },
            [](const auto& a, const auto& b) { return a.first < b.first; });
        return last - first > 1 || (first != last && first->second != op.pixelsId);
    };
    unpairedBefore_.collect(before, [&](std::size_t index) {
        return !beforeKept_[index] && before[index].texture && mayBeRepainted(before[index]);
    });
    if (unpairedBefore_.isEmpty()) {
        return;
    }
    for (std::size_t index = 0; index < after.size(); ++index) {
        const DrawOp& op = after[index];
        if (match_[index] >= 0 || !op.texture) {
            continue;
        }
        PixelBox changed;
        // Only the texture drawn now is alive; the old step's pixel id is looked up in its memory of changes.
        const int32_t old = unpairedBefore_.take(op.texture, [&](std::size_t candidate) {
            return op.isRepaintOf(before[candidate])
                && op.texture->changedOnlyWithin(before[candidate].pixelsId, changed);
        });
        if (old >= 0) {
            match_[index] = old;
            beforeKept_[std::size_t(old)] = 1;
            repaintedArea_[index] = op.boxShowing(changed);
        }
    }
}

} // namespace engine
