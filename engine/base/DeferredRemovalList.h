#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// The entries of a container that calls out while it walks them (a step, a stop, a callback), where what it
/// calls may come back and add or remove entries, or walk the list again. Removing only marks an entry
/// (`Entry::removed`); marked entries leave when the outermost walk ends, so indices stay valid through a walk
/// and new entries are appended. Entries are destroyed after they have left the list: a destructor that runs
/// foreign code (a node's teardown) finds the list whole and may use it again.
template <typename Entry> class DeferredRemovalList {
public:
    /// Holds the list still while it lives: nothing leaves until the outermost walk ends.
    class Walk {
    public:
        explicit Walk(DeferredRemovalList& list)
            : list_(list)
        {
            ++list_.depth_;
        }
        ~Walk()
        {
            if (--list_.depth_ == 0) {
                list_.purge();
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        DeferredRemovalList& list_;
    };

    /// Every entry, marked ones included until they leave.
    size_t size() const { return entries_.size(); }
    Entry& operator[](size_t index) { return entries_[index]; }
    const Entry& operator[](size_t index) const { return entries_[index]; }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    void add(Entry entry) { entries_.push_back(std::move(entry)); }
    /// Marks the entry; it leaves at once unless a walk is under way. The reference is invalid afterwards.
    void remove(Entry& entry)
    {
        entry.removed = true;
        purge();
    }
    /// Takes the marked entries out, unless a walk is under way.
    void purge()
    {
        while (depth_ == 0 && std::any_of(entries_.begin(), entries_.end(), isRemoved)) {
            std::vector<Entry> leaving;
            for (Entry& entry : entries_) {
                if (entry.removed) {
                    leaving.push_back(std::move(entry));
                }
            }
            std::erase_if(entries_, isRemoved);
            // Destroyed as if walked, so the entries their destructors remove wait for the next round.
            ++depth_;
            leaving.clear();
            --depth_;
        }
    }

private:
    static bool isRemoved(const Entry& entry) { return entry.removed; }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace engine
