/*
 * Samples the process's live objects, cached textures and heap, and reports when a place costs
 * clearly more than at its cheapest earlier visit. A caller takes a MemorySample when a place is
 * entered and passes it to addVisit, which stores it, compares it with that place's baselines and
 * then lowers them if it can. summary reads the stored samples afterwards and changes nothing.
 */
#include "tests/monkey/GrowthWatch.h"

#include "engine/base/Ref.h"
#include "engine/image/TextureCache.h"

#include <algorithm>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

std::size_t heapBytesInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator replaces malloc, so glibc's figures stay empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    // mallinfo2 reports in size_t, so the figure does not wrap at 2 GB as the int fields of
    // mallinfo do.
    return mallinfo2().uordblks;
#endif
}

std::string describe(int place, int visit, const char* what, double now, double baseline)
{
    char text[200];
    std::snprintf(
        text, sizeof text, "place %d, visit %d: %.0f %s, at least %.0f before", place, visit, now, what, baseline);
    return text;
}

} // namespace

MemorySample MemorySample::take()
{
    MemorySample sample;
    sample.cachedTextures = engine::TextureCache::getInstance().getTextureCount();
    // Counts on each cached texture being one live object: 500 live objects with 120 cached
    // textures give 380.
    sample.objects = engine::Ref::getLiveCount() - static_cast<long>(sample.cachedTextures);
    sample.heapBytes = heapBytesInUse();
    return sample;
}

std::string GrowthWatch::addVisit(int place, const MemorySample& sample)
{
    Place& seen = places_[place];
    seen.visits.push_back(sample);
    const int visit = static_cast<int>(seen.visits.size());
    if (visit <= kWarmUpVisits) {
        return "";
    }
    // The heap baseline starts over at the first visit after the warm-up and whenever the number
    // of cached textures changes. On such a visit the sample is its own baseline, so its heap
    // cannot be reported.
    if (visit == kWarmUpVisits + 1 || seen.leastHeapTextures != sample.cachedTextures) {
        seen.leastHeap = sample.heapBytes;
        seen.leastHeapTextures = sample.cachedTextures;
    }
    if (visit == kWarmUpVisits + 1) {
        seen.fewestObjects = sample.objects;
    }
    // With 1000 objects the fraction gives 50, so the limit is 1050; with 200 it gives only 10, so
    // the allowance of 24 wins and the limit is 224.
    const long objectLimit = seen.fewestObjects
        + std::max(kObjectAllowance, static_cast<long>(kObjectFraction * double(seen.fewestObjects)));
    const std::size_t heapLimit
        = seen.leastHeap + std::max(kHeapAllowance, static_cast<std::size_t>(kHeapFraction * double(seen.leastHeap)));
    std::string growth;
    // Objects are judged first, so a visit over both limits is reported by its objects alone.
    if (sample.objects > objectLimit) {
        growth = describe(place, visit, "live objects", double(sample.objects), double(seen.fewestObjects));
    } else if (sample.heapBytes > heapLimit) {
        growth = describe(place, visit, "heap bytes", double(sample.heapBytes), double(seen.leastHeap));
    }
    // Baselines only fall here, and only after the comparison, so slow growth adds up instead of
    // being absorbed. From 200 objects at visit 2, one more each visit reaches 225 and is reported
    // at visit 27.
    seen.fewestObjects = std::min(seen.fewestObjects, sample.objects);
    seen.leastHeap = std::min(seen.leastHeap, sample.heapBytes);
    return growth;
}

std::string GrowthWatch::summary() const
{
    std::string text;
    for (const auto& [place, seen] : places_) {
        // Skips the warm-up visit, but with a single visit the offset becomes 0 and that one is
        // shown. The range is thus never empty, which matters because the iterators found below
        // are dereferenced.
        const auto compared = seen.visits.begin() + std::min<std::size_t>(kWarmUpVisits, seen.visits.size() - 1);
        const auto [fewest, most] = std::minmax_element(compared, seen.visits.end(),
            [](const MemorySample& left, const MemorySample& right) { return left.objects < right.objects; });
        const auto [least, largest] = std::minmax_element(compared, seen.visits.end(),
            [](const MemorySample& left, const MemorySample& right) { return left.heapBytes < right.heapBytes; });
        constexpr double kMegabyte = 1 << 20;
        char line[200];
        std::snprintf(line, sizeof line,
            "place %d: %zu visits, objects %ld..%ld, heap %.1f..%.1f MB, %zu cached textures\n", place,
            seen.visits.size(), fewest->objects, most->objects, double(least->heapBytes) / kMegabyte,
            double(largest->heapBytes) / kMegabyte, seen.visits.back().cachedTextures);
        text += line;
    }
    return text;
}
