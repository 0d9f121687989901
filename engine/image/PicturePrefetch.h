#pragma once

#include "engine/image/Texture.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// Decodes PNG files ahead of need, and premultiplies them as a texture keeps them, so the engine thread takes finished
/// pixels instead of reading, inflating and converting the file in a frame. Keyed by the path on disk. Never logs: a
/// file that fails is simply not handed over, and its reader loads it (and reports it) the usual way.
class PicturePrefetch {
public:
    /// `threads` decoders at most, started on the first request. With none, queued files are decoded on the engine
    /// thread by decodeQueuedUntil, in slices between frames (a process with one core gains nothing from threads,
    /// which would only take the core from the frames).
    explicit PicturePrefetch(unsigned threads);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    /// Queues a decode of `path`; a path already queued, under way or decoded is left as it is.
    void request(const std::string& path);
    /// The converted pixels of `path`, given up by the prefetch: waits for a decoder thread's decode under way, and
    /// finishes one left part way by slices; nothing when the path was not requested, failed, or is still queued (it
    /// is dropped from the queue: decoding it on the caller's thread is as quick as waiting for it).
    std::optional<TexturePixels> take(const std::string& path);
    /// Forgets every request; decodes under way finish unseen.
    void clear();
    /// Paths requested and not yet taken, queued, under way or decoded.
    std::size_t getPendingCount() const;
    /// Without decoder threads: decodes queued files on this thread, in the order asked for, until `deadline`; a file
    /// not done by then goes on from the same row in the next call (a batch of rows at least each call). Nothing
    /// with threads.
    void decodeQueuedUntil(std::chrono::steady_clock::time_point deadline);

private:
    enum class State { Queued, Decoding, Decoded, Failed };
    struct Entry {
        State state = State::Queued;
        TexturePixels pixels;
        /// Bumped by clear(), so a decode that outlived its request is thrown away.
        unsigned generation = 0;
    };
    struct SlicedDecode;

    void run();
    /// Marks the front of the queue under way and gives its path and generation; the lock is held.
    std::pair<std::string, unsigned> startNext();
    /// Hands a finished decode to its entry, unless a clear() made it stale; the lock is held.
    void finishDecode(const std::string& path, unsigned generation, std::optional<TexturePixels> pixels);

    const unsigned threadLimit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Entry> entries_;
    unsigned generation_ = 0;
    /// Without threads, the file decodeQueuedUntil left part way: its entry is Decoding.
    std::unique_ptr<SlicedDecode> sliced_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace engine
