#include "engine/render/PngWriteQueue.h"

#include "engine/image/PngCodec.h"

#include <sys/resource.h>
#include <utility>

namespace engine {
namespace {

// The writer has a whole frame interval to finish; the engine thread has a few milliseconds of it. On a phone's one
// core a writer of equal rank takes half the core in the middle of a frame, so it runs only where frames leave the
// core idle. Linux keeps the nice value per thread, so this leaves the rest of the process as it was.
void yieldToFrames() { setpriority(PRIO_PROCESS, 0, 19); }

} // namespace

void LentPixels::waitUntilGivenBack() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    givenBack_.wait(lock, [this] { return !lent_; });
}

void LentPixels::giveBack()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lent_ = false;
    }
    givenBack_.notify_all();
}

PngWriteQueue::~PngWriteQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // Writes still queued at exit are finished, so a picture asked for just before quitting is not lost.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PngWriteQueue::setDelivery(Delivery delivery)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (std::this_thread::get_id() != thread_.get_id()) {
        delivered_.wait(lock, [this] { return !delivering_; });
    }
    std::swap(delivery_, delivery);
    // The delivery given up goes after the lock, in case what it holds comes back to the queue.
    lock.unlock();
}

std::shared_ptr<const LentPixels> PngWriteQueue::write(
    std::string path, int width, int height, const uint32_t* argb, Done done)
{
    auto lent = std::make_shared<LentPixels>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({ std::move(path), width, height, argb, lent, std::move(done) });
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
        }
    }
    wake_.notify_one();
    return lent;
}

void PngWriteQueue::waitUntilIdle()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void PngWriteQueue::run()
{
    yieldToFrames();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();

        std::string error;
        const bool written
            = writePremultipliedPngFile(job.path, job.width, job.height, job.argb, std::size_t(job.width), error);
        job.lent->giveBack();

        lock.lock();
        if (job.done) {
            deliver(std::move(job.done), written, error, lock);
        }
        busy_ = false;
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
}

void PngWriteQueue::deliver(Done done, bool written, const std::string& error, std::unique_lock<std::mutex>& lock)
{
    Delivery delivery = delivery_;
    if (!delivery) {
        return;
    }
    delivering_ = true;
    lock.unlock();
    delivery([done = std::move(done), written, error] { done(written, error); });
    delivery = nullptr;
    lock.lock();
    delivering_ = false;
    delivered_.notify_all();
}

} // namespace engine
