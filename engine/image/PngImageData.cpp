#include "engine/image/PngImageData.h"

#include "engine/image/Adler32.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace engine {
namespace {

constexpr uint8_t kUpFilter = 2;
// Deflate with a 32 KiB window, level 1 (zlib's "fastest" flag), as libpng's header says for these settings.
constexpr uint8_t kZlibHeader[2] = { 0x78, 0x01 };
constexpr std::size_t kChecksumBytes = 4;

// out = row - above, byte by byte: the Up filter.
void subtractRow(const uint8_t* row, const uint8_t* above, std::size_t length, uint8_t* out)
{
    std::size_t index = 0;
#if defined(__SSE2__)
    for (; index + 16 <= length; index += 16) {
        const __m128i current = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + index));
        const __m128i previous = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + index));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + index), _mm_sub_epi8(current, previous));
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    for (; index + 16 <= length; index += 16) {
        vst1q_u8(out + index, vsubq_u8(vld1q_u8(row + index), vld1q_u8(above + index)));
    }
#endif
    for (; index < length; ++index) {
        out[index] = uint8_t(row[index] - above[index]);
    }
}

} // namespace

void PngImageData::StreamEnd::operator()(z_stream_s* stream) const
{
    deflateEnd(stream);
    delete stream;
}

PngImageData::PngImageData(int width)
    : filtered_(1 + std::size_t(width) * 4)
    , chunk_(kChunkBytes)
{
    filtered_[0] = kUpFilter;
    auto stream = std::make_unique<z_stream_s>();
    // Photos are written while the game runs; level 1 is several times faster than the default and barely larger.
    // The flat colours of the art compress about as well after the Up filter alone as after libpng's choice of
    // five filters per row, which takes twice as long. Raw deflate: the header and the checksum are added here.
    if (deflateInit2(stream.get(), 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK) {
        stream_.reset(stream.release());
    }
    std::memcpy(chunk_.data(), kZlibHeader, sizeof kZlibHeader);
    chunkUsed_ = sizeof kZlibHeader;
}

PngImageData::~PngImageData() = default;

bool PngImageData::isReady() const { return stream_ != nullptr; }

void PngImageData::addRow(const uint8_t* rgba)
{
    if (!stream_) {
        return;
    }
    const std::size_t length = filtered_.size() - 1;
    if (above_) {
        subtractRow(rgba, above_, length, filtered_.data() + 1);
    } else {
        std::memcpy(filtered_.data() + 1, rgba, length);
    }
    above_ = rgba;
    adler_ = updateAdler32(adler_, filtered_.data(), filtered_.size());
    stream_->next_in = filtered_.data();
    stream_->avail_in = uInt(filtered_.size());
}

void PngImageData::finish() { stage_ = Stage::Finishing; }

bool PngImageData::takeChunk(const uint8_t*& bytes, std::size_t& length)
{
    if (chunkTaken_) {
        chunkTaken_ = false;
        chunkUsed_ = 0;
    }
    if (!stream_ || failed_ || !fillChunk()) {
        failed_ = true;
        return false;
    }
    // A part-filled chunk goes out only at the end, as libpng's does.
    if (chunkUsed_ == 0 || (chunkUsed_ < kChunkBytes && stage_ != Stage::Ended)) {
        return false;
    }
    bytes = chunk_.data();
    length = chunkUsed_;
    chunkTaken_ = true;
    return true;
}

bool PngImageData::isComplete() const { return stage_ == Stage::Ended && !failed_ && chunkUsed_ == 0; }

bool PngImageData::fillChunk()
{
    while (chunkUsed_ < kChunkBytes) {
        z_stream_s& stream = *stream_;
        if (stage_ == Stage::Rows && stream.avail_in == 0) {
            return true;
        }
        if (stage_ == Stage::Ended) {
            return true;
        }
        if (stage_ == Stage::Checksum) {
            const uint8_t checksum[kChecksumBytes]
                = { uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8), uint8_t(adler_) };
            const std::size_t count = std::min(kChecksumBytes - checksumBytesOut_, kChunkBytes - chunkUsed_);
            std::memcpy(chunk_.data() + chunkUsed_, checksum + checksumBytesOut_, count);
            chunkUsed_ += count;
            checksumBytesOut_ += count;
            if (checksumBytesOut_ == kChecksumBytes) {
                stage_ = Stage::Ended;
            }
            continue;
        }
        stream.next_out = chunk_.data() + chunkUsed_;
        stream.avail_out = uInt(kChunkBytes - chunkUsed_);
        const int result = deflate(&stream, stage_ == Stage::Finishing ? Z_FINISH : Z_NO_FLUSH);
        chunkUsed_ = kChunkBytes - stream.avail_out;
        if (result == Z_STREAM_END) {
            stage_ = Stage::Checksum;
        } else if (result != Z_OK) {
            // With room and bytes on both sides zlib always moves on; anything else would never end.
            return false;
        }
    }
    return true;
}

} // namespace engine
