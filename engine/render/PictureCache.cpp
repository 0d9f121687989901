/*
 * Each pass notes its steps, asks for their kept pictures and then ends, and the pass number ties
 * these together: noting stamps an entry with it, and ending drops the entries without the current
 * stamp. A step must be noted before it is looked for, since noting is what counts it as steady.
 * Entries sit in a plain vector, with a hash table of their indices beside it.
 */
#include "engine/render/PictureCache.h"

#include <algorithm>
#include <bit>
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
    // Lookups mask the hash, so the slot count must stay a power of two.
    slots_.assign(kExpectedSteps * 2, -1);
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
    const std::size_t mask = slots_.size() - 1;
    // Probing stops at the first empty slot, which a table at most half full is sure to have.
    for (std::size_t slot = std::size_t(hash) & mask; slots_[slot] >= 0; slot = (slot + 1) & mask) {
        const Entry& entry = entries_[std::size_t(slots_[slot])];
        if (entry.hash == hash && entry.op.isSamePicture(op)) {
            return &entry;
        }
    }
    return nullptr;
}

void PictureCache::index(std::size_t entry)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::size_t(entries_[entry].hash) & mask;
    while (slots_[slot] >= 0) {
        slot = (slot + 1) & mask;
    }
    slots_[slot] = int32_t(entry);
}

void PictureCache::reindex(std::size_t slotCount)
{
    slots_.assign(slotCount, -1);
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        index(entry);
    }
}

void PictureCache::note(const DrawOp& op)
{
    const uint64_t hash = op.pictureHash();
    if (Entry* entry = lookup(op, hash)) {
        // A step drawn twice in one pass counts once, so repeats within a frame do not make it
        // steady.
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
    // The entry outlives the pass and the texture may not; comparing pictures needs only pixelsId.
    entry.op.texture = nullptr;
    entry.lastPass = pass_;
    entry.passesRunning = 1;
    // The 257th entry makes 514 > 512, so the table doubles to 1024; reindexing places the new
    // entry too.
    if (entries_.size() * 2 > slots_.size()) {
        reindex(slots_.size() * 2);
    } else {
        index(entries_.size() - 1);
    }
}

pixman_image_t* PictureCache::findKeptAnywhere(const DrawOp& op)
{
    const uint64_t hash = op.pictureHash();
    for (const PictureCache* cache : liveCaches()) {
        // A picture is drawn into its buffer as soon as the buffer is made, in the same step.
        if (const Entry* entry = cache->lookup(op, hash); entry && entry->image) {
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
    // The first fresh picture of a pass skips the fresh limit, or one larger than it would never
    // be kept. The total budget still binds.
    if (area <= 0 || pixels_ + area > budget_ || (freshPixels_ > 0 && freshPixels_ + area > freshBudget_)) {
        return nullptr;
    }
    const int width = op.reach.x1 - op.reach.x0, height = op.reach.y1 - op.reach.y0;
    entry->pixels.assign(std::size_t(area), 0);
    entry->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, entry->pixels.data(), width * 4);
    if (!entry->image) {
        // Nothing has been counted yet, so the entry goes back to having no picture and a later
        // pass may try again.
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
        // The image points into entry.pixels, so it goes first, and the size is read before the
        // vector is emptied.
        pixman_image_unref(entry.image);
        entry.image = nullptr;
        pixels_ -= int64_t(entry.pixels.size());
        entry.pixels = {};
    }
}

void PictureCache::endPass()
{
    for (Entry& entry : entries_) {
        if (entry.lastPass != pass_) {
            // Erasing an entry does not release its image, so that must happen before the erase
            // below.
            dropPicture(entry);
        }
    }
    std::erase_if(entries_, [this](const Entry& entry) { return entry.lastPass != pass_; });
    // Erasing shifts the indices that the slots hold, so the table is rebuilt: 300 entries left
    // give 1024 slots, few give 512.
    reindex(std::max(kExpectedSteps * 2, std::bit_ceil(entries_.size() * 2)));
    freshPixels_ = 0;
    ++pass_;
}

std::size_t PictureCache::getPictureCount() const
{
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.image != nullptr; }));
}

} // namespace engine
