/*
 * Decodes requested files ahead of time and holds the pixels until they are taken. A path goes
 * into `entries_` and `queue_` together; startNext marks it Decoding, the file is decoded with the
 * mutex released, and finishDecode stores the result and wakes waiters. Worker threads follow this
 * path in run(), and with a thread limit of 0 decodeQueuedUntil follows it in slices, parking an
 * unfinished file in `sliced_`. The generation number ties a result to the request that started
 * it.
 */
#include "engine/image/PicturePrefetch.h"

#include "engine/image/PictureDecode.h"

#include <algorithm>
#include <tuple>

namespace engine {

struct PicturePrefetch::SlicedDecode {
    std::string path;
    unsigned generation = 0;
    PictureDecode decode;
};

PicturePrefetch::PicturePrefetch(unsigned threads)
    : threadLimit_(threads)
{
}

PicturePrefetch::~PicturePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // The joins below run without the mutex, because a worker in the middle of a file needs it to
    // finish that file before it sees `stopping_`.
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void PicturePrefetch::request(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A Failed entry also blocks a new request, so a bad file is not decoded again until
        // take() or clear() removes it.
        if (!entries_.try_emplace(path, Entry { State::Queued, {}, generation_ }).second) {
            return;
        }
        queue_.push_back(path);
        // A thread is added only while the queue is longer than the number of threads: with one
        // thread, one waiting file adds none, a second one does.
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
        // Queue and entry go together: startNext looks its path up with at(), which throws when
        // the entry is missing.
        std::erase(queue_, path);
        entries_.erase(found);
        return std::nullopt;
    }
    // A decode thread's file is waited for; a file under way in slices is finished here, as its slices would.
    const auto slicedHere = [this, &path] { return sliced_ && sliced_->path == path; };
    // The entry is looked up afresh at each wake-up, since clear() may have removed it while the
    // wait had the mutex released.
    decoded_.wait(lock, [&] {
        const auto entry = entries_.find(path);
        return entry == entries_.end() || entry->second.state != State::Decoding || slicedHere();
    });
    std::optional<TexturePixels> pixels;
    if (slicedHere()) {
        // Moved out before unlocking, so neither clear() nor another slice can touch the decode
        // while it runs here.
        std::unique_ptr<SlicedDecode> sliced = std::move(sliced_);
        lock.unlock();
        if (sliced->decode.continueUntil(std::chrono::steady_clock::time_point::max())) {
            pixels = sliced->decode.takePixels();
        }
        lock.lock();
    } else if (const auto entry = entries_.find(path);
               entry != entries_.end() && entry->second.state == State::Decoded) {
        pixels = std::move(entry->second.pixels);
    }
    entries_.erase(path);
    return pixels;
}

void PicturePrefetch::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    entries_.clear();
    sliced_.reset();
    // A decode begun in generation 0 no longer matches an entry requested again in generation 1,
    // so finishDecode discards its pixels.
    ++generation_;
}

std::size_t PicturePrefetch::getPendingCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void PicturePrefetch::decodeQueuedUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (threadLimit_ == 0 && std::chrono::steady_clock::now() < deadline) {
        // Held locally while the mutex is released. A take() of this path meanwhile finds it
        // Decoding but not in `sliced_`, and waits.
        std::unique_ptr<SlicedDecode> sliced = std::move(sliced_);
        bool going = true;
        if (!sliced) {
            if (queue_.empty()) {
                return;
            }
            sliced = std::make_unique<SlicedDecode>();
            std::tie(sliced->path, sliced->generation) = startNext();
            lock.unlock();
            going = sliced->decode.open(sliced->path);
        } else {
            lock.unlock();
        }
        // A file that failed to open skips decoding and ends up Failed below.
        going = going && sliced->decode.continueUntil(deadline);
        lock.lock();
        if (going && !sliced->decode.isDone()) {
            // Past the deadline: the rest in the next slice, unless a clear() has dropped it meanwhile.
            if (sliced->generation == generation_) {
                sliced_ = std::move(sliced);
            }
            // Wakes a take() that began waiting during this slice; it can now finish the parked
            // file itself.
            decoded_.notify_all();
            return;
        }
        finishDecode(sliced->path, sliced->generation, going ? sliced->decode.takePixels() : std::nullopt);
    }
}

std::pair<std::string, unsigned> PicturePrefetch::startNext()
{
    std::string path = std::move(queue_.front());
    queue_.pop_front();
    Entry& entry = entries_.at(path);
    entry.state = State::Decoding;
    return { std::move(path), entry.generation };
}

void PicturePrefetch::finishDecode(const std::string& path, unsigned generation, std::optional<TexturePixels> pixels)
{
    // Gone (or asked for again) after a clear(): nobody waits for this decode.
    const auto found = entries_.find(path);
    if (found != entries_.end() && found->second.generation == generation) {
        found->second.state = pixels ? State::Decoded : State::Failed;
        if (pixels) {
            found->second.pixels = std::move(*pixels);
        }
    }
    // Sent for stale results too: clear() notifies nobody, so a take() whose entry it removed
    // wakes here.
    decoded_.notify_all();
}

void PicturePrefetch::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        // Path and generation are copies, so they outlive an entry that clear() erases during the
        // decode.
        const auto [path, generation] = startNext();
        lock.unlock();
        std::optional<TexturePixels> pixels = decodeWhole(path);
        lock.lock();
        finishDecode(path, generation, std::move(pixels));
    }
}

} // namespace engine
