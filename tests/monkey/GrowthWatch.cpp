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
    return mallinfo2().uordblks;
#endif
}

std::string describe(int place, int visit, const char* what, double now, double baseline)
{
    char text[200];
    std::snprintf(
        text, sizeof text, "place %d, visit %d: %.0f %s against %.0f before", place, visit, now, what, baseline);
    return text;
}

} // namespace

MemorySample MemorySample::take()
{
    MemorySample sample;
    sample.cachedTextures = engine::TextureCache::getInstance().getTextureCount();
    sample.objects = engine::Ref::getLiveCount() - static_cast<long>(sample.cachedTextures);
    sample.heapBytes = heapBytesInUse();
    return sample;
}

std::string GrowthWatch::addVisit(int place, const MemorySample& sample)
{
    auto& samples = visits_[place];
    samples.push_back(sample);
    const int visit = static_cast<int>(samples.size());
    if (visit <= kWarmUpVisits + 1) {
        return "";
    }
    const MemorySample& baseline = samples[kWarmUpVisits];
    const long objectLimit
        = baseline.objects + std::max(kObjectAllowance, static_cast<long>(kObjectFraction * double(baseline.objects)));
    if (sample.objects > objectLimit) {
        return describe(place, visit, "live objects", double(sample.objects), double(baseline.objects));
    }
    auto heapBaseline = heapBaselines_.try_emplace(place, baseline).first;
    if (heapBaseline->second.cachedTextures != sample.cachedTextures) {
        heapBaseline->second = sample;
    }
    const std::size_t heapBytes = heapBaseline->second.heapBytes;
    const std::size_t heapLimit
        = heapBytes + std::max(kHeapAllowance, static_cast<std::size_t>(kHeapFraction * double(heapBytes)));
    if (sample.heapBytes > heapLimit) {
        return describe(place, visit, "heap bytes", double(sample.heapBytes), double(heapBytes));
    }
    return "";
}

std::string GrowthWatch::summary() const
{
    std::string text;
    for (const auto& [place, samples] : visits_) {
        const auto [fewest, most] = std::minmax_element(samples.begin(), samples.end(),
            [](const MemorySample& left, const MemorySample& right) { return left.objects < right.objects; });
        const MemorySample* baseline = samples.size() > kWarmUpVisits ? &samples[kWarmUpVisits] : nullptr;
        char line[200];
        std::snprintf(line, sizeof line,
            "place %d: %zu visits, objects %ld..%ld (baseline %ld), heap %.1f MB, %zu cached textures\n", place,
            samples.size(), fewest->objects, most->objects, baseline ? baseline->objects : -1L,
            double(samples.back().heapBytes) / double(1 << 20), samples.back().cachedTextures);
        text += line;
    }
    return text;
}
