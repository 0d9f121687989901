#include "engine/image/CopyMemory.h"

#include <algorithm>
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

bool allZero(const std::vector<uint32_t>& words)
{
    return std::all_of(words.begin(), words.end(), [](uint32_t word) { return word == 0; });
}

// Larger than any copy the other tests make, so theirs do not change what is prepared here.
constexpr std::size_t kLarge = std::size_t(6) << 20;
constexpr std::size_t kSlightlySmaller = kLarge - kLarge / 16;

// Prepared memory has the capacity of the largest copy; new memory has just what was asked for.
bool isPrepared(const std::vector<uint32_t>& words) { return words.capacity() == kLarge; }

#if defined(__linux__)
// Whether any whole page between the end of `words` and the end of its capacity is still held.
bool holdsPagesPastItsEnd(const std::vector<uint32_t>& words)
{
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(words.data() + words.size()) + page - 1) / page * page;
    const uintptr_t last = reinterpret_cast<uintptr_t>(words.data() + words.capacity()) / page * page;
    std::vector<unsigned char> resident((last - first) / page);
    if (last <= first || mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) {
        return false;
    }
    return std::any_of(resident.begin(), resident.end(), [](unsigned char flags) { return (flags & 1) != 0; });
}
#endif

// Memory prepared between frames goes to the next two large copies it holds, each once; any other copy gets new
// memory. Either way it is zeroed and exactly as long as asked.
TEST(CopyMemory, PreparedMemoryGoesToTheNextLargeCopiesItFits_EachOnceAndZeroed)
{
    const std::vector<uint32_t> first = engine::takeCopyMemory(kLarge);
    EXPECT_EQ(first.size(), kLarge);
    EXPECT_TRUE(allZero(first));

    engine::prepareCopyMemory(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    for (int copy = 0; copy < 3; ++copy) {
        const std::vector<uint32_t> words = engine::takeCopyMemory(kSlightlySmaller);
        EXPECT_EQ(words.size(), kSlightlySmaller);
        EXPECT_EQ(isPrepared(words), copy < 2) << "copy " << copy;
        EXPECT_TRUE(allZero(words));
    }
    engine::prepareCopyMemory(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    const std::vector<uint32_t> muchSmaller = engine::takeCopyMemory(kLarge / 2);
#if defined(__linux__)
    EXPECT_TRUE(isPrepared(muchSmaller));
    EXPECT_FALSE(holdsPagesPastItsEnd(muchSmaller)) << "the pages it leaves unused go back to the system";
#else
    EXPECT_EQ(muchSmaller.capacity(), kLarge / 2) << "new memory: most of the prepared would lie unused";
#endif
    EXPECT_EQ(muchSmaller.size(), kLarge / 2);
    EXPECT_TRUE(allZero(muchSmaller));
    EXPECT_TRUE(isPrepared(engine::takeCopyMemory(kSlightlySmaller))) << "still prepared for the large ones";
}

TEST(CopyMemory, NothingIsPrepared_PastTheDeadline)
{
    for (int copy = 0; copy < 2; ++copy) {
        (void)engine::takeCopyMemory(kLarge);
    }
    engine::prepareCopyMemory(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(isPrepared(engine::takeCopyMemory(kSlightlySmaller)));
    engine::prepareCopyMemory(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    EXPECT_TRUE(isPrepared(engine::takeCopyMemory(kSlightlySmaller)));
}

// A copy announced ahead (a window's backdrop) has its memory prepared before the first such copy is made; a smaller
// announcement changes nothing.
TEST(CopyMemory, ExpectedCopies_ArePreparedBeforeTheFirstIsMade)
{
    engine::expectLargeCopies(kLarge);
    engine::expectLargeCopies(kLarge / 2);
    engine::prepareCopyMemory(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    const std::vector<uint32_t> words = engine::takeCopyMemory(kSlightlySmaller);
    EXPECT_TRUE(isPrepared(words));
    EXPECT_TRUE(allZero(words));
}

} // namespace
