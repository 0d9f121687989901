#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// One background thread that turns premultiplied ARGB32 pixels into PNG files, in the order asked, so the
/// engine thread never waits for zlib. Results go back to the engine thread through the scene manager.
class PngWriteQueue {
public:
    /// Called on the engine thread (posted work of a later frame): success, and libc's or libpng's reason.
    using Done = std::function<void(bool written, const std::string& error)>;

    static PngWriteQueue& getInstance();
    ~PngWriteQueue();

    /// Queues a write of width x height words (rows from the top, no padding) to `path`. `done` runs on the engine
    /// thread; it must not hold reference-counted objects, since it is moved through the writer thread.
    void write(std::string path, int width, int height, std::vector<uint32_t> argb, Done done);
    /// Blocks until every queued write has finished and its result is posted (hosts at shutdown, tests).
    void waitUntilIdle();

private:
    struct Job {
        std::string path;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> argb;
        Done done;
    };

    PngWriteQueue() = default;
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
