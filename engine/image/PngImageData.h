#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct z_stream_s;

namespace engine {

/// The image data of an 8-bit RGBA PNG, the zlib stream its IDAT chunks carry, made from straight RGBA rows: each
/// row Up-filtered and deflated at level 1, cut into chunks of kChunkBytes as libpng cuts them, so the file is the
/// one libpng writes at those settings (but for pictures of under 16 KiB, whose window libpng narrows). The Up filter
/// and the Adler-32 run here on SIMD lanes rather than in libpng and zlib, one byte at a time, which made a photo's
/// write take a third longer than its deflate.
class PngImageData {
public:
    static constexpr std::size_t kChunkBytes = 8192;

    /// For rows of `width` pixels.
    explicit PngImageData(int width);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    /// False when zlib has no memory to start.
    bool isReady() const;
    /// Takes the next row, top first (once ready), filtered against the row before, which the caller therefore leaves
    /// unchanged until this call returns. takeChunk until false comes before the next row.
    void addRow(const uint8_t* rgba);
    /// After the last row: the end of the stream then comes out of takeChunk.
    void finish();
    /// The next chunk of the stream, valid until the next call; false while the stream waits for a row, and once it
    /// has all been taken.
    bool takeChunk(const uint8_t*& bytes, std::size_t& length);
    /// Every byte of the stream, its checksum included, has been taken.
    bool isComplete() const;

private:
    enum class Stage { Rows, Finishing, Checksum, Ended };
    struct StreamEnd {
        void operator()(z_stream_s* stream) const;
    };

    // Deflates into the chunk until it is full or the stage has nothing more to give; false when zlib fails.
    bool fillChunk();

    std::unique_ptr<z_stream_s, StreamEnd> stream_;
    std::vector<uint8_t> filtered_;
    const uint8_t* above_ = nullptr;
    std::vector<uint8_t> chunk_;
    std::size_t chunkUsed_ = 0;
    bool chunkTaken_ = false;
    uint32_t adler_ = 1;
    std::size_t checksumBytesOut_ = 0;
    Stage stage_ = Stage::Rows;
    bool failed_ = false;
};

} // namespace engine
