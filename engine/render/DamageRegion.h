#pragma once

#include "engine/base/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The pixels of a frame that must be drawn again, as a few boxes. Boxes that lie close are merged, since each box
/// costs a walk over the frame's steps; boxes may overlap (a pixel drawn twice from the frame's start is the same).
class DamageRegion {
public:
    /// Forgets every box; keeps the memory for the next frame.
    void clear();
    /// Adds a box (empty ones are ignored).
    void add(PixelBox box);
    /// Replaces the boxes by their bounding box when they fill most of it anyway.
    void simplify();
    const std::vector<PixelBox>& getBoxes() const { return boxes_; }
    bool isEmpty() const { return boxes_.empty(); }

private:
    void remove(std::size_t index);

    std::vector<PixelBox> boxes_;
    /// Each box's area.
    std::vector<int64_t> areas_;
};

} // namespace engine
