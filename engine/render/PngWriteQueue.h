#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

/// Pixels lent to a PNG write: the lender leaves them unchanged until the writer gives them back. Shared by the lender
/// and the write, so either may outlive the other, and the queue too.
class LentPixels {
public:
    /// Blocks until the writer no longer reads the pixels (at once when it has finished with them).
    void waitUntilGivenBack() const;

private:
    friend class PngWriteQueue;
    void giveBack();

    mutable std::mutex mutex_;
    mutable std::condition_variable givenBack_;
    bool lent_ = true;
};

/// One background thread that turns premultiplied ARGB32 pixels into PNG files, in the order asked, so the
/// engine thread neither copies the pixels nor waits for zlib. Results go back to the engine thread through the
/// delivery its owner gives.
class PngWriteQueue {
public:
    /// Called on the engine thread (posted work of a later frame): success, and libc's or libpng's reason.
    using Done = std::function<void(bool written, const std::string& error)>;
    /// Takes a finished write's result to the engine thread, which runs it later. Called on the writer thread,
    /// without the queue's lock, so it may queue further writes.
    using Delivery = std::function<void(std::function<void()> result)>;

    /// The current engine's PNG write queue (engine::Engine owns it and delivers its results as posted work).
    static PngWriteQueue& getInstance();
    PngWriteQueue() = default;
    /// Finishes the writes still queued, delivering their results. Never called from the queue's own delivery.
    ~PngWriteQueue();
    PngWriteQueue(const PngWriteQueue&) = delete;
    PngWriteQueue& operator=(const PngWriteQueue&) = delete;

    /// Where results go from now on; without a delivery they are dropped. Waits for a delivery under way (unless
    /// called from it), so an owner that clears its delivery is never called again and may go.
    void setDelivery(Delivery delivery);
    /// Queues a write of width x height premultiplied ARGB32 words (rows from the top, no padding) to `path`, read
    /// in place on the writer thread: the caller leaves them unchanged until the writer gives them back.
    /// `done` runs on the engine thread; it must not hold reference-counted objects, since it is moved through the
    /// writer thread.
    std::shared_ptr<const LentPixels> write(std::string path, int width, int height, const uint32_t* argb, Done done);
    /// Blocks until every queued write has finished and its result is delivered (hosts at shutdown, tests).
    void waitUntilIdle();

private:
    struct Job {
        std::string path;
        int width = 0;
        int height = 0;
        const uint32_t* argb = nullptr;
        std::shared_ptr<LentPixels> lent;
        Done done;
    };

    void run();
    void deliver(Done done, bool written, const std::string& error, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::condition_variable delivered_;
    std::deque<Job> jobs_;
    Delivery delivery_;
    bool busy_ = false;
    bool delivering_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
