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
        taken_.assign(entries_.size(), 0);
    }

    /// Takes the first step, in frame order, not taken yet that draws `texture` and whose index `accept` accepts;
    /// -1 when there is none.
    template <typename Accept> int32_t take(const Texture* texture, Accept accept)
    {
        const auto sameTexture
            = std::equal_range(entries_.begin(), entries_.end(), std::pair<const Texture*, int32_t> { texture, 0 },
                [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto at = sameTexture.first; at != sameTexture.second; ++at) {
            const auto place = std::size_t(at - entries_.begin());
            if (!taken_[place] && accept(std::size_t(at->second))) {
                taken_[place] = 1;
                return at->second;
            }
        }
        return -1;
    }

    bool isEmpty() const { return entries_.empty(); }

private:
    std::vector<std::pair<const Texture*, int32_t>> entries_;
    std::vector<uint8_t> taken_;
};

} // namespace engine
