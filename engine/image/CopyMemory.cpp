#include "engine/image/CopyMemory.h"

#include <algorithm>
#include <array>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// Smaller copies take little of a frame to provide; a full window is 1 to 3 million pixels, a girl or a hair picture
// at window scale a quarter to a half of that.
constexpr std::size_t kLargeCopyWords = std::size_t(1) << 18;
// Memory written between two looks at the clock: 1 MB, about a quarter of a millisecond.
constexpr std::size_t kWordsPerStep = std::size_t(1) << 18;
// A room's first frames make two full-window copies, its backdrop and the girl.
constexpr std::size_t kPreparedCopies = 2;

struct PreparedMemory {
    std::mutex mutex;
    /// The largest large copy asked for; what is prepared.
    std::size_t wanted = 0;
    /// Each allocated for `wanted` words, zeroed (so written) as far as its size.
    std::array<std::vector<uint32_t>, kPreparedCopies> copies;
};

PreparedMemory& prepared()
{
    // Never destroyed: textures freed at exit may still ask.
    static PreparedMemory* memory = new PreparedMemory;
    return *memory;
}

#if defined(__linux__)
// A prepared block serves any smaller copy: the pages past the copy's end go back to the system, so the block's spare
// capacity holds address space only.
constexpr bool kServesSmallerCopies = true;

void releaseUnusedPages(const std::vector<uint32_t>& words)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto used = reinterpret_cast<uintptr_t>(words.data() + words.size());
    const auto end = reinterpret_cast<uintptr_t>(words.data() + words.capacity());
    const uintptr_t first = (used + page - 1) / page * page, last = end / page * page;
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}
#else
// Without a way to give pages back, a block goes only to a copy that leaves little of it unused.
constexpr bool kServesSmallerCopies = false;

void releaseUnusedPages(const std::vector<uint32_t>&) { }
#endif

} // namespace

std::vector<uint32_t> takeCopyMemory(std::size_t words)
{
    if (words >= kLargeCopyWords) {
        PreparedMemory& memory = prepared();
        std::lock_guard<std::mutex> lock(memory.mutex);
        memory.wanted = std::max(memory.wanted, words);
        for (std::vector<uint32_t>& copy : memory.copies) {
            if (copy.size() >= words && (kServesSmallerCopies || copy.capacity() - words <= words / 8)) {
                std::vector<uint32_t> taken = std::move(copy);
                copy = {};
                taken.resize(words);
                releaseUnusedPages(taken);
                return taken;
            }
        }
    }
    return std::vector<uint32_t>(words, 0);
}

void expectLargeCopies(std::size_t words)
{
    if (words >= kLargeCopyWords) {
        PreparedMemory& memory = prepared();
        std::lock_guard<std::mutex> lock(memory.mutex);
        memory.wanted = std::max(memory.wanted, words);
    }
}

void prepareCopyMemory(std::chrono::steady_clock::time_point deadline)
{
    PreparedMemory& memory = prepared();
    std::lock_guard<std::mutex> lock(memory.mutex);
    if (memory.wanted == 0) {
        return;
    }
    for (std::vector<uint32_t>& copy : memory.copies) {
        if (copy.capacity() != memory.wanted) {
            copy = {};
            copy.reserve(memory.wanted);
        }
        // Growing within the capacity writes the new words' zeros, which makes the system provide their pages now.
        while (copy.size() < memory.wanted) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return;
            }
            copy.resize(std::min(memory.wanted, copy.size() + kWordsPerStep));
        }
    }
}

} // namespace engine
