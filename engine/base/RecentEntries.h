#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

namespace engine {

/// The latest entries of a record that runs for hours: at most `capacity` of them, the oldest dropped first and
/// counted, so a long run's memory stays flat while its recent history and its total stay known.
template <typename Entry> class RecentEntries {
public:
    /// What the hosts keep of each of their records.
    static constexpr std::size_t kDefaultCapacity = 2000;

    explicit RecentEntries(std::size_t capacity = kDefaultCapacity)
        : capacity_(capacity)
    {
    }

    void push(Entry entry)
    {
        entries_.push_back(std::move(entry));
        if (entries_.size() > capacity_) {
            entries_.pop_front();
            ++dropped_;
        }
    }

    /// The kept entries, oldest first.
    const std::deque<Entry>& entries() const { return entries_; }
    /// How many older entries were dropped.
    uint64_t dropped() const { return dropped_; }

private:
    std::size_t capacity_;
    std::deque<Entry> entries_;
    uint64_t dropped_ = 0;
};

} // namespace engine
