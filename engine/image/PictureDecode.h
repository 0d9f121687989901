#pragma once

#include "engine/image/PixelConversion.h"
#include "engine/image/PngCodec.h"
#include "engine/image/Texture.h"

#include <chrono>
#include <optional>
#include <string>

namespace engine {

/// A PNG file decoded and premultiplied as a texture keeps it, a batch of rows at a time, so a large picture can be
/// spread over several frames' slices.
class PictureDecode {
public:
    /// Opens the file and reads its header; false when it does not open or start like a PNG.
    bool open(const std::string& path);
    /// Decodes and converts rows until done or past `deadline`, a batch at least; false once the file fails.
    bool continueUntil(std::chrono::steady_clock::time_point deadline);
    bool isDone() const { return reader_.isDone(); }
    /// The finished pixels, given up; nothing before done.
    std::optional<TexturePixels> takePixels();

private:
    void convertFinalRows();

    PngRowReader reader_;
    TexturePixels pixels_;
    int convertedRows_ = 0;
    bool opaque_ = true;
    /// Where the pixels are not transparent, scanned as rows are converted once the picture is known not to be opaque.
    VisibleBoxScan visible_ { 0 };
    int scannedRows_ = 0;
};

/// A whole file at once, on this thread: what a decoder thread does.
std::optional<TexturePixels> decodeWhole(const std::string& path);

} // namespace engine
