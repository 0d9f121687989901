#include "engine/render/DamageRegion.h"

#include <algorithm>

namespace engine {
namespace {

// Walking the frame's steps once more costs about what blending this many extra pixels does; with the underlay a walk
// covers only the steps above it, so particles scattered over a room keep boxes of their own.
constexpr int64_t kMergeSlack = 2048;
// Past this many boxes the walks cost more than they save.
constexpr std::size_t kMaxBoxes = 64;

// The area of the bounding box of two boxes that are not empty, as every box kept is: particles add hundreds of
// boxes a frame, each weighed against every box kept.
int64_t areaOfUnion(const PixelBox& a, const PixelBox& b)
{
    return int64_t(std::max(a.x1, b.x1) - std::min(a.x0, b.x0)) * int64_t(std::max(a.y1, b.y1) - std::min(a.y0, b.y0));
}

} // namespace

void DamageRegion::clear()
{
    boxes_.clear();
    areas_.clear();
}

void DamageRegion::add(PixelBox box)
{
    if (box.isEmpty()) {
        return;
    }
    int64_t area = box.getArea();
    // A merged box may now reach others, so merging goes on until nothing is close.
    for (std::size_t index = 0; index < boxes_.size();) {
        const PixelBox& other = boxes_[index];
        if (other.contains(box)) {
            return;
        }
        if (areaOfUnion(box, other) <= area + areas_[index] + kMergeSlack) {
            box = box.unionWith(other);
            area = box.getArea();
            remove(index);
            index = 0;
            continue;
        }
        ++index;
    }
    if (boxes_.size() < kMaxBoxes) {
        boxes_.push_back(box);
        areas_.push_back(area);
        return;
    }
    const auto growth = [&](std::size_t index) { return areaOfUnion(boxes_[index], box) - areas_[index]; };
    std::size_t best = 0;
    for (std::size_t index = 1; index < boxes_.size(); ++index) {
        if (growth(index) < growth(best)) {
            best = index;
        }
    }
    const PixelBox merged = boxes_[best].unionWith(box);
    remove(best);
    add(merged);
}

void DamageRegion::remove(std::size_t index)
{
    boxes_[index] = boxes_.back();
    boxes_.pop_back();
    areas_[index] = areas_.back();
    areas_.pop_back();
}

void DamageRegion::simplify()
{
    PixelBox bounds;
    int64_t area = 0;
    for (const PixelBox& box : boxes_) {
        bounds = bounds.unionWith(box);
        area += box.getArea();
    }
    if (boxes_.size() > 1 && area * 4 >= bounds.getArea() * 3) {
        boxes_.assign(1, bounds);
        areas_.assign(1, bounds.getArea());
    }
}

} // namespace engine
