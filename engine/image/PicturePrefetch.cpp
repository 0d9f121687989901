#include "engine/image/PicturePrefetch.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/PngCodec.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace engine {
namespace {

// A full-window picture (768 x 1024) decodes in about 8 ms here; the guess holds until the first decode is timed.
constexpr double kFirstSecondsPerPixel = 10e-9;
// The pace estimate forgets a slow decode slowly, so a slice seldom overruns.
constexpr double kPaceMemory = 0.9;
// Only decodes this large teach the pace: opening a file and starting libpng cost some 50 us whatever its size, which
// a one-pixel picture would count as 50 us a pixel, and no picture of a few thousand pixels would fit a slice again.
constexpr double kLeastPixelsForPace = 256 * 256;

std::optional<TexturePixels> decodeForTexture(const std::string& path)
{
    PngPixels decoded;
    std::string error;
    if (!decodePngFile(path, decoded, error)) {
        return std::nullopt;
    }
    TexturePixels pixels;
    pixels.width = decoded.width;
    pixels.height = decoded.height;
    pixels.argb.resize(std::size_t(pixels.width) * std::size_t(pixels.height));
    pixels.opaque = premultiplyRgba(decoded.rgba.data(), pixels.argb.size(), pixels.argb.data());
    pixels.visible = pixels.opaque ? PixelBox { 0, 0, pixels.width, pixels.height }
                                   : visibleBoxOf(pixels.argb.data(), pixels.width, pixels.height);
    return pixels;
}

// Width times height from the PNG's header, or 0 when the file does not start like a PNG (its decode then fails at
// once).
double pixelCountOf(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return 0;
    }
    unsigned char header[24] = {};
    const std::size_t read = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    if (read < sizeof(header)) {
        return 0;
    }
    const auto word = [&header](int at) {
        return double(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8
            | uint32_t(header[at + 3]));
    };
    return word(16) * word(20);
}

} // namespace

PicturePrefetch::PicturePrefetch(unsigned threads)
    : threadLimit_(threads)
    , secondsPerPixel_(kFirstSecondsPerPixel)
{
}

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
        if (!entries_.try_emplace(path, Entry { State::Queued, {}, generation_, -1 }).second) {
            return;
        }
        queue_.push_back(path);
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
        std::erase(queue_, path);
        entries_.erase(found);
        return std::nullopt;
    }
    decoded_.wait(lock, [&found] { return found->second.state != State::Decoding; });
    std::optional<TexturePixels> pixels;
    if (found->second.state == State::Decoded) {
        pixels = std::move(found->second.pixels);
    }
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

std::size_t PicturePrefetch::getPendingCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void PicturePrefetch::decodeQueuedUntil(std::chrono::steady_clock::time_point deadline)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(mutex_);
    while (threadLimit_ == 0) {
        // The first file in the queue that fits what is left of the slice: a big one waits for a quieter frame
        // while the small ones behind it go on.
        const auto start = Clock::now();
        const auto fits = std::find_if(queue_.begin(), queue_.end(), [&](const std::string& path) {
            Entry& entry = entries_.at(path);
            if (entry.pixelCount < 0) {
                entry.pixelCount = pixelCountOf(path);
            }
            return start + std::chrono::duration<double>(entry.pixelCount * secondsPerPixel_) <= deadline;
        });
        if (fits == queue_.end()) {
            return;
        }
        std::rotate(queue_.begin(), fits, std::next(fits));
        const double pixels = entries_.at(queue_.front()).pixelCount;
        const auto [path, generation] = startNext();
        lock.unlock();
        std::optional<TexturePixels> decoded = decodeForTexture(path);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        lock.lock();
        if (pixels >= kLeastPixelsForPace) {
            secondsPerPixel_ = std::max(secondsPerPixel_ * kPaceMemory, seconds / pixels);
        }
        finishDecode(path, generation, std::move(decoded));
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
        const auto [path, generation] = startNext();
        lock.unlock();
        std::optional<TexturePixels> pixels = decodeForTexture(path);
        lock.lock();
        finishDecode(path, generation, std::move(pixels));
    }
}

} // namespace engine
