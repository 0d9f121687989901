#include "game/paint/RectQueue.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

DrawRect rectAt(int32_t x) { return { x, x, 0, 0, x, 0, false }; }

TEST(RectQueue, TakesBatchesOldestFirst_WhileItReusesItsRoomAndGrows)
{
    RectQueue queue;
    std::vector<DrawRect> batch { rectAt(-1) };
    queue.takeFront(10, batch);
    EXPECT_TRUE(batch.empty()) << "an empty queue gives an empty batch";
    // Pushes and takes that move the start past half the room, so the rest moves to the front, and past the first
    // room, so it grows: the order stays.
    int32_t next = 0;
    int32_t expected = 0;
    for (int round = 0; round < 40; ++round) {
        for (int push = 0; push < 37; ++push) {
            queue.push(rectAt(next++));
        }
        queue.takeFront(round % 3 == 0 ? 100 : 20, batch);
        for (const DrawRect& rect : batch) {
            ASSERT_EQ(rect.minX, expected++) << "round " << round;
        }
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
