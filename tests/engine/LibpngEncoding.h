#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <png.h>
#include <vector>

/// A PNG made by libpng itself in memory, so decoding is tested against files the engine did not write. `rows`
/// holds `height` rows of the layout's bytes, back to back; `describe` adds chunks (a palette, transparency) before
/// the image.
inline std::vector<uint8_t> encodedByLibpng(int width, int height, int bitDepth, int colorType, int interlace,
    const std::vector<uint8_t>& rows, const std::function<void(png_structp, png_infop)>& describe = {})
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType, interlace,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (describe) {
        describe(png, info);
    }
    png_write_info(png, info);
    const std::size_t rowBytes = rows.size() / std::size_t(height);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < height; ++y) {
        rowPointers.push_back(const_cast<png_bytep>(rows.data() + std::size_t(y) * rowBytes));
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
