/*
 * Decodes, writes and reads files with libpng or the standard library alone, as a yardstick for
 * benches. Each function opens its file by path, does the whole job in one call and reports
 * failure through its return value, keeping no state between calls.
 */
#include "bench/support/LibpngAlone.h"

#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <png.h>

namespace bench {
namespace {

// No destructors between setjmp and libpng: the error path leaves by longjmp.
bool writeRows(png_structp png, png_infop info, FILE* file, int width, int height, const uint8_t* rgba)
{
    // The first pass returns 0 and goes on; a libpng error in any call below jumps back here with
    // a nonzero value. The caller still owns both structs and the file.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        // Widened before multiplying so large images don't overflow int: at width 100, row 2
        // starts at byte 800.
        png_write_row(png, rgba + std::size_t(row) * std::size_t(width) * 4);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::size_t decodeWithLibpng(const std::string& path)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return 0;
    }
    // Must be set before the size is taken, since PNG_IMAGE_SIZE depends on it: 10 x 5 pixels in
    // RGBA need 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return 0;
    }
    benchmark::DoNotOptimize(pixels.data());
    return pixels.size();
}

bool writeWithLibpng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeRows(png, info, file, width, height, rgba);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // fclose comes first in the test, so the file is closed even after a failed write, and an
    // error while flushing the last bytes counts as failure.
    return std::fclose(file) == 0 && written;
}

std::size_t readWholeFile(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
    return bytes.size();
}

} // namespace bench
