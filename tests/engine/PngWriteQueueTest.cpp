#include "engine/render/PngWriteQueue.h"

#include "engine/image/PngCodec.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using engine::PngWriteQueue;

/// Where a queue of its own delivers: results wait in an inbox until the test, standing in for the engine thread,
/// runs them.
class PngWriteQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("glimmerade-pngq-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string pathOf(const char* name) const { return (folder_ / name).string(); }
    /// Lent to every write: they stay unchanged for the whole test.
    static const uint32_t* pixels()
    {
        static const std::vector<uint32_t> kept(4 * 3, 0xff336699u);
        return kept.data();
    }

    struct Inbox {
        std::mutex mutex;
        std::vector<std::function<void()>> results;

        PngWriteQueue::Delivery delivery()
        {
            return [this](std::function<void()> result) {
                std::lock_guard<std::mutex> lock(mutex);
                results.push_back(std::move(result));
            };
        }
        /// Runs what has arrived, as the engine thread's posted work does.
        size_t runArrived()
        {
            std::vector<std::function<void()>> arrived;
            {
                std::lock_guard<std::mutex> lock(mutex);
                arrived.swap(results);
            }
            for (auto& result : arrived) {
                result();
            }
            return arrived.size();
        }
    };

    std::filesystem::path folder_;
};

TEST_F(PngWriteQueueTest, ResultThatQueuesAnotherWrite_AndADeliveryThatDoes_AreBothCarriedOut)
{
    Inbox inbox;
    PngWriteQueue queue;
    std::vector<std::string> done;
    bool retried = false;
    // The delivery itself writes once more from the writer thread: it is called without the queue's lock.
    queue.setDelivery([&inbox, &queue, &retried, this](std::function<void()> result) {
        if (!std::exchange(retried, true)) {
            queue.write(pathOf("from-delivery.png"), 4, 3, pixels(), nullptr);
        }
        inbox.delivery()(std::move(result));
    });
    queue.write(pathOf("first.png"), 4, 3, pixels(), [&](bool written, const std::string&) {
        done.push_back(written ? "first" : "first failed");
        queue.write(pathOf("second.png"), 4, 3, pixels(), [&](bool secondWritten, const std::string&) {
            done.push_back(secondWritten ? "second" : "second failed");
        });
    });

    queue.waitUntilIdle();
    EXPECT_EQ(inbox.runArrived(), 1u);
    queue.waitUntilIdle();
    EXPECT_EQ(inbox.runArrived(), 1u);

    EXPECT_EQ(done, (std::vector<std::string> { "first", "second" }));
    for (const char* name : { "first.png", "from-delivery.png", "second.png" }) {
        EXPECT_TRUE(std::filesystem::exists(pathOf(name))) << name;
    }
}

TEST_F(PngWriteQueueTest, OwnerThatWithdrawsItsDeliveryMidDelivery_IsNeverCalledAgain_AndMayGo)
{
    PngWriteQueue queue;
    auto owner = std::make_unique<Inbox>();
    std::atomic<bool> delivering { false };
    std::atomic<bool> withdrawn { false };
    queue.setDelivery([&delivering, &withdrawn, inbox = owner.get()](std::function<void()> result) {
        EXPECT_FALSE(withdrawn.load()) << "called after its owner withdrew";
        delivering = true;
        // Long enough for the owner to withdraw meanwhile; the queue must wait for this delivery to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        inbox->delivery()(std::move(result));
    });
    int results = 0;
    queue.write(pathOf("first.png"), 4, 3, pixels(), [&results](bool, const std::string&) { ++results; });
    while (!delivering) {
        std::this_thread::yield();
    }

    queue.setDelivery(nullptr);
    withdrawn = true;
    EXPECT_EQ(owner->runArrived(), 1u) << "the delivery under way was finished";
    owner.reset();
    queue.write(pathOf("second.png"), 4, 3, pixels(), [&results](bool, const std::string&) { ++results; });
    queue.waitUntilIdle();

    EXPECT_EQ(results, 1);
    EXPECT_TRUE(std::filesystem::exists(pathOf("second.png")));
}

TEST_F(PngWriteQueueTest, PixelsChangedOnceGivenBack_LeaveTheFileAsTheyWere)
{
    Inbox inbox;
    PngWriteQueue queue;
    queue.setDelivery(inbox.delivery());
    // Large enough that the writer is still reading when the caller would otherwise draw over them; one in every
    // 255 words is half transparent, so the file also shows the straight colours the words stand for.
    constexpr int kSide = 512;
    std::vector<uint32_t> argb(kSide * kSide, 0xff204080u);
    for (std::size_t index = 0; index < argb.size(); index += 255) {
        argb[index] = 0x80102040u;
    }
    queue.write(pathOf("lent.png"), kSide, kSide, argb.data(), nullptr)->waitUntilGivenBack();
    std::fill(argb.begin(), argb.end(), 0u);
    queue.waitUntilIdle();

    engine::PngPixels pixels;
    std::string error;
    ASSERT_TRUE(engine::decodePngFile(pathOf("lent.png"), pixels, error)) << error;
    ASSERT_EQ(pixels.rgba.size(), argb.size() * 4);
    const std::vector<uint8_t> opaque { 0x20, 0x40, 0x80, 0xff };
    const std::vector<uint8_t> half { 0x20, 0x40, 0x80, 0x80 };
    for (std::size_t index = 0; index < argb.size(); ++index) {
        const uint8_t* rgba = &pixels.rgba[index * 4];
        ASSERT_EQ(std::vector<uint8_t>(rgba, rgba + 4), index % 255 == 0 ? half : opaque) << "pixel " << index;
    }
}

} // namespace
