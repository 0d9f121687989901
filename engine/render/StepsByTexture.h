#pragma once

#include "engine/render/DrawOp.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {

/// Some steps of a frame, looked up by the texture they draw and each taken at most once: how a changed step finds
/// its earlier self among the steps of the frame before.
class StepsByTexture {
public:
    /// Starts over with the steps of `ops` whose index `include` accepts.
    template <typename Include> void collect(std::span<const DrawOp> ops, Include include)
    {
        entries_.clear();
        for (std::size_t index = 0; index < ops.size(); ++index) {
            if (include(index)) {
                entries_.push_back({ ops[index].texture, int32_t(index) });
            }
        }
        std::sort(entries_.begin(), entries_.end());
        nextOpen_.resize(entries_.size());
        for (std::size_t place = 0; place < entries_.size(); ++place) {
            nextOpen_[place] = uint32_t(place);
        }
    }

    /// Takes the first step, in frame order, not taken yet that draws `texture` and whose index `accept` accepts;
    /// -1 when there is none.
    template <typename Accept> int32_t take(const Texture* texture, Accept accept)
    {
        const auto sameTexture
            = std::equal_range(entries_.begin(), entries_.end(), std::pair<const Texture*, int32_t> { texture, 0 },
                [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto end = std::size_t(sameTexture.second - entries_.begin());
        for (std::size_t place = openFrom(std::size_t(sameTexture.first - entries_.begin())); place < end;
             place = openFrom(place + 1)) {
            if (accept(std::size_t(entries_[place].second))) {
                nextOpen_[place] = uint32_t(place + 1);
                return entries_[place].second;
            }
        }
        return -1;
    }

    bool isEmpty() const { return entries_.empty(); }

private:
    /// The first entry from `place` on not taken yet (the end when none), shortening the way there for the next
    /// search: a hundred steps of one picture are taken one after another.
    std::size_t openFrom(std::size_t place)
    {
        std::size_t open = place;
        while (open < nextOpen_.size() && nextOpen_[open] != open) {
            open = nextOpen_[open];
        }
        while (place < open) {
            const std::size_t following = nextOpen_[place];
            nextOpen_[place] = uint32_t(open);
            place = following;
        }
        return open;
    }

    std::vector<std::pair<const Texture*, int32_t>> entries_;
    /// Each entry's own place while it is not taken; past it, towards the next one not taken, once it is.
    std::vector<uint32_t> nextOpen_;
};

} // namespace engine
