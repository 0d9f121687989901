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

/// Compares the memory at the start of each visit of a place (a room, the start screen) with the first visit
/// after the warm-up: the same place, freshly built, must not cost more each time it is entered. The allowance
/// is for what the player's earlier choices rightly change (a chosen dress, a held face picture). Heap bytes are
/// compared only while the texture cache holds as many pictures as at the baseline, which a change moves.
class GrowthWatch {
public:
    /// Visits of a place before its baseline: the first ones fill caches that stay.
    static constexpr int kWarmUpVisits = 1;
    /// Objects and heap bytes above the baseline that still count as noise: the larger of the absolute and
    /// the relative figure.
    static constexpr long kObjectAllowance = 64;
    static constexpr double kObjectFraction = 0.05;
    static constexpr std::size_t kHeapAllowance = 16u << 20;
    static constexpr double kHeapFraction = 0.25;

    /// Records a visit of `place`; returns a message when it exceeds its baseline by more than the allowance,
    /// else "".
    std::string addVisit(int place, const MemorySample& sample);

    /// One line per place: visits, baseline, smallest and largest sample.
    std::string summary() const;

private:
    std::map<int, std::vector<MemorySample>> visits_;
    std::map<int, MemorySample> heapBaselines_;
};
