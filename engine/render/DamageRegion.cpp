#include "engine/render/DamageRegion.h"

namespace engine {
namespace {

// Walking the frame's steps once more costs about what blending this many extra pixels does; with the underlay a walk
// covers only the steps above it, so particles scattered over a room keep boxes of their own.
constexpr int64_t kMergeSlack = 2048;
// Past this many boxes the walks cost more than they save.
constexpr std::size_t kMaxBoxes = 64;

int64_t growth(const PixelBox& into, const PixelBox& box) { return into.unionWith(box).getArea() - into.getArea(); }

} // namespace

void DamageRegion::add(PixelBox box)
{
    if (box.isEmpty()) {
        return;
    }
    // A merged box may now reach others, so merging goes on until nothing is close.
    for (std::size_t index = 0; index < boxes_.size();) {
        const PixelBox& other = boxes_[index];
        if (other.contains(box)) {
            return;
        }
        if (box.unionWith(other).getArea() <= box.getArea() + other.getArea() + kMergeSlack) {
            box = box.unionWith(other);
            boxes_[index] = boxes_.back();
            boxes_.pop_back();
            index = 0;
            continue;
        }
        ++index;
    }
    if (boxes_.size() < kMaxBoxes) {
        boxes_.push_back(box);
        return;
    }
    std::size_t best = 0;
    for (std::size_t index = 1; index < boxes_.size(); ++index) {
        if (growth(boxes_[index], box) < growth(boxes_[best], box)) {
            best = index;
        }
    }
    const PixelBox merged = boxes_[best].unionWith(box);
    boxes_[best] = boxes_.back();
    boxes_.pop_back();
    add(merged);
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
    }
}

} // namespace engine
