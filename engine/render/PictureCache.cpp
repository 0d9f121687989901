/*
 * Keeps resampled pictures between passes, in entries found by hash and confirmed by
 * isSamePicture. The renderer notes its resampled steps before drawing them, asks find for each
 * while drawing, and calls endPass when it is done, which removes unseen entries and sorts the
 * rest. Live caches also stand in a shared list, so that another renderer can borrow their
 * pictures.
 */
#include "engine/render/PictureCache.h"

#include <algorithm>
#include <pixman.h>

namespace engine {

namespace {

// Room enough for a room's resampled steps (particles included) from the start, so steady frames never grow it.
constexpr std::size_t kExpectedSteps = 256;

// Every cache alive, on the engine thread: a frame buffer's, typically one a window.
std::vector<const PictureCache*>& liveCaches()
{
    static std::vector<const PictureCache*> caches;
    return caches;
}

} // namespace

PictureCache::PictureCache(int64_t pixelBudget, int64_t freshPixelsPerPass)
    : budget_(pixelBudget)
    , freshBudget_(freshPixelsPerPass)
{
    entries_.reserve(kExpectedSteps);
    liveCaches().push_back(this);
}

PictureCache::~PictureCache()
{
    std::erase(liveCaches(), this);
    for (Entry& entry : entries_) {
        dropPicture(entry);
    }
}

const PictureCache::Entry* PictureCache::lookup(const DrawOp& op, uint64_t hash) const
{
    const auto sortedEnd = entries_.begin() + std::ptrdiff_t(sorted_);
    auto place = std::lower_bound(
        entries_.begin(), sortedEnd, hash, [](const Entry& entry, uint64_t value) { return entry.hash < value; });
    // Different pictures may share a hash, so the whole run of equal hashes is tried.
    for (; place != sortedEnd && place->hash == hash; ++place) {
        if (place->op.isSamePicture(op)) {
            return &*place;
        }
    }
    // Steps new in this pass wait unsorted at the end: particles bring a hundred of them every frame.
    for (auto entry = sortedEnd; entry != entries_.end(); ++entry) {
        if (entry->hash == hash && entry->op.isSamePicture(op)) {
            return &*entry;
        }
    }
    return nullptr;
}

void PictureCache::note(const DrawOp& op)
{
    const uint64_t hash = op.pictureHash();
    if (Entry* entry = lookup(op, hash)) {
        // A step first noted in pass 5 counts 1, and in pass 6 counts 2, enough for find to keep
        // it. Noted twice within pass 6, it still counts 2.
        if (entry->lastPass + 1 == pass_) {
            ++entry->passesRunning;
        } else if (entry->lastPass != pass_) {
            entry->passesRunning = 1;
        }
        entry->lastPass = pass_;
        return;
    }
    Entry& entry = entries_.emplace_back();
    entry.hash = hash;
    entry.op = op;
    // The entry may outlast the texture, so it holds no pointer to it.
    entry.op.texture = nullptr;
    entry.lastPass = pass_;
    entry.passesRunning = 1;
}

pixman_image_t* PictureCache::findKeptAnywhere(const DrawOp& op)
{
    const uint64_t hash = op.pictureHash();
    for (const PictureCache* cache : liveCaches()) {
        // A picture is drawn into its buffer as soon as the buffer is made, in the same step.
        if (const Entry* entry = cache->lookup(op, hash); entry && entry->image) {
            // No reference is added: the picture lasts until its own cache drops it, at the end of
            // a pass or on destruction.
            return entry->image;
        }
    }
    return nullptr;
}

pixman_image_t* PictureCache::find(const DrawOp& op, bool& fresh)
{
    fresh = false;
    Entry* entry = lookup(op, op.pictureHash());
    if (!entry || entry->passesRunning < 2) {
        return nullptr;
    }
    if (entry->image) {
        return entry->image;
    }
    const int64_t area = op.reach.getArea();
    // The first new picture of a pass skips the per-pass limit but not the total one. With a limit
    // of 393216, a first picture of 500000 pixels is made, and any further one waits for a later
    // pass.
    if (area <= 0 || pixels_ + area > budget_ || (freshPixels_ > 0 && freshPixels_ + area > freshBudget_)) {
        return nullptr;
    }
    const int width = op.reach.x1 - op.reach.x0, height = op.reach.y1 - op.reach.y0;
    entry->pixels.assign(std::size_t(area), 0);
    entry->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, entry->pixels.data(), width * 4);
    // The counters are raised only after this check, so a failed creation uses up no budget.
    if (!entry->image) {
        entry->pixels = {};
        return nullptr;
    }
    pixels_ += area;
    freshPixels_ += area;
    fresh = true;
    return entry->image;
}

void PictureCache::dropPicture(Entry& entry)
{
    if (entry.image) {
        pixman_image_unref(entry.image);
        entry.image = nullptr;
        // The size is what find added to pixels_, so it must be read before the vector is emptied.
        pixels_ -= int64_t(entry.pixels.size());
        entry.pixels = {};
    }
}

void PictureCache::endPass()
{
    // Entry has no destructor to release its image, so pictures must be dropped, and their pixels
    // uncounted, before the entries are erased.
    for (Entry& entry : entries_) {
        if (entry.lastPass != pass_) {
            dropPicture(entry);
        }
    }
    std::erase_if(entries_, [this](const Entry& entry) { return entry.lastPass != pass_; });
    // Sorting moves entries, and a moved vector keeps its buffer, so each image still points at
    // its own pixels.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    sorted_ = entries_.size();
    freshPixels_ = 0;
    ++pass_;
}

std::size_t PictureCache::getPictureCount() const
{
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.image != nullptr; }));
}

} // namespace engine
