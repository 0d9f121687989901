#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

/// The engine's memory at one moment, in the units a leak shows in.
struct MemorySample {
    /// Live engine objects (engine::Ref) not counting the textures the texture cache keeps.
    long objects = 0;
    /// Textures in the texture cache: bounded by the pictures of the asset folder, so not compared.
    std::size_t cachedTextures = 0;
    /// Heap bytes in use (pixels live outside the objects).
    std::size_t heapBytes = 0;

    /// Now, in this process.
    static MemorySample take();
};

/// Compares the memory at the start of each visit of a place (a room, the start screen) with the least seen at
/// that place's earlier visits after the warm-up: the same place, freshly built, must not cost more each time it
/// is entered, so a leak of even one object a visit shows once the visits outnumber the allowance. The allowance
/// is for what the player's earlier choices rightly change (a chosen dress, a held face picture). Heap bytes are
/// compared only with visits at which the texture cache held as many pictures, since new pictures rightly cost.
class GrowthWatch {
public:
    /// Visits of a place before its baseline: the first ones fill caches that stay.
    static constexpr int kWarmUpVisits = 1;
    /// Objects and heap bytes above the baseline that still count as noise: the larger of the absolute and
    /// the relative figure.
    static constexpr long kObjectAllowance = 24;
    static constexpr double kObjectFraction = 0.05;
    static constexpr std::size_t kHeapAllowance = 8u << 20;
    static constexpr double kHeapFraction = 0.1;

    /// Records a visit of `place`; returns a message when it exceeds its baseline by more than the allowance,
    /// else "".
    std::string addVisit(int place, const MemorySample& sample);

    /// One line per place: visits, and the objects and heap bytes seen after the warm-up.
    std::string summary() const;

private:
    struct Place {
        std::vector<MemorySample> visits;
        long fewestObjects = 0;
        std::size_t leastHeap = 0;
        std::size_t leastHeapTextures = 0;
    };
    std::map<int, Place> places_;
};
