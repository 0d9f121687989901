/*
 * Runs a small pool of decoder threads over a queue of paths, with a map entry tracking each path
 * from request to take. One mutex guards the queue, the map and the flags, but decoding happens
 * outside it. wake_ tells workers of new work or shutdown, and decoded_ tells take that some
 * decode has ended. A generation number ties each decode to the request that started it.
 */
#include "engine/image/PicturePrefetch.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/PngCodec.h"

#include <algorithm>

namespace engine {

PicturePrefetch::PicturePrefetch(unsigned threads)
    : threadLimit_(std::max(threads, 1u))
{
}

// Queued work is dropped, but a decode under way runs to its end before join returns.
PicturePrefetch::~PicturePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void PicturePrefetch::request(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!entries_.try_emplace(path, Entry { State::Queued, {}, generation_ }).second) {
            return;
        }
        queue_.push_back(path);
        // Adds a thread only while the queue outnumbers the threads. With a limit of 2, a second
        // request starts another thread if the first is still queued, but not if it was already
        // picked up.
        if (threads_.size() < threadLimit_ && threads_.size() < queue_.size()) {
            threads_.emplace_back([this] { run(); });
        }
    }
    wake_.notify_one();
}

std::optional<TexturePixels> PicturePrefetch::take(const std::string& path)
{
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = entries_.find(path);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    if (found->second.state == State::Queued) {
        // Queue and map are changed together, so every queued path has an entry, which the at() in
        // run relies on.
        std::erase(queue_, path);
        entries_.erase(found);
        return std::nullopt;
    }
    // The wait releases the mutex, which lets the worker store its result.
    decoded_.wait(lock, [&found] { return found->second.state != State::Decoding; });
    std::optional<TexturePixels> pixels;
    if (found->second.state == State::Decoded) {
        pixels = std::move(found->second.pixels);
    }
    // A failed entry goes too, so the path can be requested afresh.
    entries_.erase(found);
    return pixels;
}

void PicturePrefetch::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    entries_.clear();
    ++generation_;
}

// Failed decodes count as well until they are taken or cleared.
std::size_t PicturePrefetch::getPendingCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void PicturePrefetch::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        Entry& entry = entries_.at(path);
        entry.state = State::Decoding;
        // Copied while locked, because clear or take may remove the entry once the lock is
        // released.
        const unsigned generation = entry.generation;
        lock.unlock();

        PngPixels decodedPixels;
        std::string error;
        const bool decoded = decodePngFile(path, decodedPixels, error);
        TexturePixels pixels;
        if (decoded) {
            pixels.width = decodedPixels.width;
            pixels.height = decodedPixels.height;
            pixels.argb.resize(std::size_t(pixels.width) * std::size_t(pixels.height));
            pixels.opaque = premultiplyRgba(decodedPixels.rgba.data(), pixels.argb.size(), pixels.argb.data());
            // An opaque picture is visible throughout, so the scan for its visible box is skipped.
            pixels.visible = pixels.opaque ? PixelBox { 0, 0, pixels.width, pixels.height }
                                           : visibleBoxOf(pixels.argb.data(), pixels.width, pixels.height);
        }

        lock.lock();
        // Gone (or asked for again) after a clear(): nobody waits for this decode.
        const auto found = entries_.find(path);
        // If a path is cleared and requested again during its decode, the new entry holds
        // generation 1 while this decode carries 0, so the result is dropped.
        if (found != entries_.end() && found->second.generation == generation) {
            found->second.state = decoded ? State::Decoded : State::Failed;
            found->second.pixels = std::move(pixels);
        }
        // Wakes all waiters, as they may want different paths, and does so after failures too, or
        // take would wait forever.
        decoded_.notify_all();
    }
}

} // namespace engine
