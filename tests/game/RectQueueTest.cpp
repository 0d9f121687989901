#include "game/paint/RectQueue.h"

#include <gtest/gtest.h>
#include <span>

namespace {

DrawRect rectAt(int32_t x) { return { x, x, 0, 0, x, 0, false }; }

TEST(RectQueue, TakesBatchesOldestFirst_WhileItReusesItsRoomAndGrows)
{
    RectQueue queue;
    EXPECT_TRUE(queue.front(10).empty()) << "an empty queue gives an empty batch";
    queue.dropFront(10);
    // Pushes and takes that move the start past half the room, so the rest moves to the front, and past the first
    // room, so it grows: the order stays.
    int32_t next = 0;
    int32_t expected = 0;
    for (int round = 0; round < 40; ++round) {
        for (int push = 0; push < 37; ++push) {
            queue.push(rectAt(next++));
        }
        const std::span<const DrawRect> batch = queue.front(round % 3 == 0 ? 100 : 20);
        for (const DrawRect& rect : batch) {
            ASSERT_EQ(rect.minX, expected++) << "round " << round;
        }
        queue.dropFront(batch.size());
        ASSERT_EQ(queue.size(), std::size_t(next - expected));
        if (!queue.empty()) {
            EXPECT_EQ(queue[0].minX, expected);
            EXPECT_EQ((queue.end() - 1)->minX, next - 1);
        }
    }
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.begin(), queue.end());
}

} // namespace
