#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Straight (not premultiplied) RGBA8 pixels: rows from the top, 4 x width bytes a row, no padding.
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Decodes a PNG file from disk (path as given) into RGBA8 exactly as libpng delivers it: palette, gray and tRNS
/// are expanded, 16-bit channels scaled to 8, no gamma change. Pictures of more than 4096 x 4096 pixels or a side
/// over 16384 are refused before any pixel memory is taken. On failure returns false, leaves `pixels` empty and
/// puts libpng's reason into `error`.
bool decodePngFile(const std::string& path, PngPixels& pixels, std::string& error);
/// As decodePngFile, from bytes in memory.
bool decodePngBytes(const uint8_t* bytes, std::size_t length, PngPixels& pixels, std::string& error);

/// A PNG decoded as decodePngFile decodes it, some rows at a time, so one picture can be spread over several frames.
/// Holds its file open until destroyed.
class PngRowReader {
public:
    PngRowReader();
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    /// Opens the file and reads its header, so the picture's size is known; false with the reason in `error`.
    bool open(const std::string& path, std::string& error);
    /// As open, from bytes in memory, which must outlive the reader.
    bool open(const uint8_t* bytes, std::size_t length, std::string& error);
    /// Decodes up to `count` more rows (an interlaced picture counts its rows once a pass); the last one also checks
    /// the rest of the file. False, the pixels dropped, once anything fails.
    bool readRows(int64_t count, std::string& error);
    bool isDone() const;
    /// Rows from the top whose pixels are final.
    int getFinalRows() const;
    /// Width times height, once open.
    int64_t getPixelCount() const;
    /// The pixels, whole once done; width and height once open, the rows as far as they are read.
    PngPixels& getPixels();

private:
    struct Decoder;
    bool start(std::string& error);
    std::unique_ptr<Decoder> decoder_;
};

/// Writes straight RGBA8 rows (`stride` bytes apart) as an 8-bit RGBA PNG. The file is written beside `path` and
/// renamed over it, so a reader never sees half a picture. Safe on any thread; logs nothing, reports via `error`.
bool writePngFile(
    const std::string& path, int width, int height, const uint8_t* rgba, std::size_t stride, std::string& error);
/// As writePngFile, from premultiplied ARGB32 words (`strideWords` apart) made straight as unpremultiplyToRgba does,
/// a row at a time while they are written.
bool writePremultipliedPngFile(
    const std::string& path, int width, int height, const uint32_t* argb, std::size_t strideWords, std::string& error);

} // namespace engine
