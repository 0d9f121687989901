#include "engine/image/PictureDecode.h"

#include "engine/image/PixelConversion.h"

namespace engine {
namespace {

// Rows decoded between two looks at the clock: 8 rows of a full-window picture take about 0.1 ms.
constexpr int64_t kRowsPerBatch = 8;

} // namespace

bool PictureDecode::open(const std::string& path)
{
    std::string error;
    if (!reader_.open(path, error)) {
        return false;
    }
    const PngPixels& png = reader_.getPixels();
    pixels_.width = png.width;
    pixels_.height = png.height;
    visible_ = VisibleBoxScan(png.width);
    // Grown as rows are converted, so its pages are provided a batch at a time rather than all in one slice.
    pixels_.argb.reserve(std::size_t(png.width) * std::size_t(png.height));
    return true;
}

bool PictureDecode::continueUntil(std::chrono::steady_clock::time_point deadline)
{
    std::string error;
    do {
        if (!reader_.readRows(kRowsPerBatch, error)) {
            return false;
        }
        convertFinalRows();
    } while (!reader_.isDone() && std::chrono::steady_clock::now() < deadline);
    return true;
}

void PictureDecode::convertFinalRows()
{
    const int finalRows = reader_.getFinalRows();
    if (finalRows <= convertedRows_) {
        return;
    }
    const std::size_t width = std::size_t(pixels_.width);
    const std::size_t first = std::size_t(convertedRows_) * width;
    pixels_.argb.resize(std::size_t(finalRows) * width);
    const bool opaque = premultiplyRgba(reader_.getPixels().rgba.data() + first * 4,
        std::size_t(finalRows - convertedRows_) * width, pixels_.argb.data() + first);
    opaque_ = opaque_ && opaque;
    if (!opaque_) {
        // Rows converted while the picture still looked opaque are scanned once it turns out not to be.
        visible_.addRows(
            pixels_.argb.data() + std::size_t(scannedRows_) * width, scannedRows_, finalRows - scannedRows_);
        scannedRows_ = finalRows;
    }
    convertedRows_ = finalRows;
}

std::optional<TexturePixels> PictureDecode::takePixels()
{
    if (!reader_.isDone()) {
        return std::nullopt;
    }
    pixels_.opaque = opaque_;
    pixels_.visible = opaque_ ? PixelBox { 0, 0, pixels_.width, pixels_.height } : visible_.getBox(pixels_.height);
    reader_.getPixels() = {};
    return std::move(pixels_);
}

std::optional<TexturePixels> decodeWhole(const std::string& path)
{
    PictureDecode decode;
    if (!decode.open(path) || !decode.continueUntil(std::chrono::steady_clock::time_point::max())) {
        return std::nullopt;
    }
    return decode.takePixels();
}

} // namespace engine
