#pragma once

#include "game/paint/DrawRect.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

/// Brush rectangles waiting to be painted, oldest first. A move queues a rectangle per pixel of its way, so queueing is
/// a store into room kept from earlier strokes; the front is painted where it lies, dropping it moves a start index,
/// and the dropped room is reused once it is most of what is kept.
class RectQueue {
public:
    void push(const DrawRect& rect)
    {
        *roomAtBack(1) = rect;
        append(1);
    }
    /// Room for `count` more rectangles at the back, valid until the queue next changes; append(written) then queues
    /// the first `written` (at most `count`) of them. A move writes its bands there from a loop that reads nothing of
    /// the queue back, which a store of a rectangle's bool would make it do after every band.
    DrawRect* roomAtBack(std::size_t count)
    {
        // The room's size is kept apart: a vector's size divides by a rectangle's 28 bytes.
        if (roomSize_ - end_ < count) [[unlikely]] {
            roomSize_ = std::max({ 2 * roomSize_, end_ + count, kFirstRoom });
            room_.resize(roomSize_);
        }
        return room_.data() + end_;
    }
    void append(std::size_t written) { end_ += written; }
    bool empty() const { return begin_ == end_; }
    std::size_t size() const { return end_ - begin_; }
    const DrawRect& operator[](std::size_t index) const { return room_[begin_ + index]; }
    const DrawRect* begin() const { return room_.data() + begin_; }
    const DrawRect* end() const { return room_.data() + end_; }
    void clear() { begin_ = end_ = 0; }
    /// The first `count` rectangles (all, when fewer wait), valid until the queue next changes.
    std::span<const DrawRect> front(std::size_t count) const { return { begin(), std::min(count, size()) }; }
    /// Drops the first `count` rectangles (all, when fewer wait).
    void dropFront(std::size_t count)
    {
        begin_ += std::min(count, size());
        if (begin_ > end_ / 2) {
            std::copy(begin(), end(), room_.begin());
            end_ -= begin_;
            begin_ = 0;
        }
    }

private:
    static constexpr std::size_t kFirstRoom = 256;

    std::vector<DrawRect> room_;
    std::size_t roomSize_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};
