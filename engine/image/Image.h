#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory: straight RGBA, 8 bits a channel, rows from the top, 4 x width bytes a row.
/// An image that failed to load is empty: 0 x 0 with no data.
class Image : public Ref {
public:
    /// An empty image; the creator owns the one reference.
    Image() = default;
    /// An empty image handed to the autorelease pool.
    static Image* create();

    /// Replaces the pixels with those of a PNG file found through FileUtils. A missing or undecodable file leaves
    /// the image empty, writes one "IMAGE:" log line and returns false.
    bool initWithImageFile(const std::string& filename);
    /// As initWithImageFile, from PNG bytes; `nameForLog` only names them in the log line.
    bool initWithImageData(const uint8_t* bytes, std::size_t length, const std::string& nameForLog = "data");
    /// Takes straight RGBA pixels of the given size; `rgba` must hold width x height x 4 bytes.
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// width x height x 4 bytes, or null when empty. Writable: painting changes the pixels in place.
    uint8_t* getData() { return data_.empty() ? nullptr : data_.data(); }
    const uint8_t* getData() const { return data_.empty() ? nullptr : data_.data(); }
    std::size_t getDataLen() const { return data_.size(); }
    bool isEmpty() const { return data_.empty(); }

    /// Writes the pixels as a PNG with alpha to `path` (as given, not looked up), atomically.
    /// Returns false with one "IMAGE:" log line when the image is empty or the file cannot be written.
    bool saveToFile(const std::string& path) const;

protected:
    ~Image() override = default;

private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

} // namespace engine
