#include "engine/render/PictureCache.h"

#include <algorithm>
#include <pixman.h>

namespace engine {

PictureCache::PictureCache(int64_t pixelBudget)
    : budget_(pixelBudget)
{
}

PictureCache::~PictureCache()
{
    for (Entry& entry : entries_) {
        dropPicture(entry);
    }
}

PictureCache::Entry* PictureCache::lookup(const DrawOp& op, uint64_t hash)
{
    auto place = std::lower_bound(
        entries_.begin(), entries_.end(), hash, [](const Entry& entry, uint64_t value) { return entry.hash < value; });
    for (; place != entries_.end() && place->hash == hash; ++place) {
        if (place->op.isSamePicture(op)) {
            return &*place;
        }
    }
    return nullptr;
}

void PictureCache::note(const DrawOp& op)
{
    const uint64_t hash = op.pictureHash();
    if (Entry* entry = lookup(op, hash)) {
        if (entry->lastPass + 1 == pass_) {
            ++entry->passesRunning;
        } else if (entry->lastPass != pass_) {
            entry->passesRunning = 1;
        }
        entry->lastPass = pass_;
        return;
    }
    const auto place = std::upper_bound(
        entries_.begin(), entries_.end(), hash, [](uint64_t value, const Entry& entry) { return value < entry.hash; });
    Entry entry;
    entry.hash = hash;
    entry.op = op;
    entry.op.texture = nullptr;
    entry.lastPass = pass_;
    entry.passesRunning = 1;
    entries_.insert(place, std::move(entry));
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
    if (area <= 0 || pixels_ + area > budget_) {
        return nullptr;
    }
    const int width = op.reach.x1 - op.reach.x0, height = op.reach.y1 - op.reach.y0;
    entry->pixels.assign(std::size_t(area), 0);
    entry->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, entry->pixels.data(), width * 4);
    if (!entry->image) {
        entry->pixels = {};
        return nullptr;
    }
    pixels_ += area;
    fresh = true;
    return entry->image;
}

void PictureCache::dropPicture(Entry& entry)
{
    if (entry.image) {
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
            dropPicture(entry);
        }
    }
    std::erase_if(entries_, [this](const Entry& entry) { return entry.lastPass != pass_; });
    ++pass_;
}

std::size_t PictureCache::getPictureCount() const
{
    return std::size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.image != nullptr; }));
}

} // namespace engine
