#include "engine/image/PngCodec.h"

#include "engine/base/WholeFile.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/PngImageData.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <png.h>
#include <vector>

namespace engine {
namespace {

// Larger pictures are bad data here, and refusing them keeps a forged header from asking for gigabytes:
// the sides alone would still let a 100-byte file claim 16384 x 16384 pixels (1 GiB), so the area is capped
// too, at 4096 x 4096 pixels (64 MiB), far above any picture or screen of the game.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixels = std::size_t(4096) * 4096;
// libpng allocates a chunk's claimed length before reading it and, when reading, only warns about its own 8 MB
// limit, so a 100-byte file could still ask for 2 GiB. Its row and zlib buffers stay far below that limit.
constexpr png_alloc_size_t kMaxLibpngAllocation = 8000000;

// Everything libpng's callbacks touch: plain data only, because the error callback leaves by longjmp.
struct CodecState {
    char error[160] = "";
    const uint8_t* bytes = nullptr;
    std::size_t length = 0;
    std::size_t offset = 0;
};

[[noreturn]] void onError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<CodecState*>(png_get_error_ptr(png));
    std::snprintf(state->error, sizeof state->error, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, say) do not stop a decode and must not reach standard error.
void onWarning(png_structp, png_const_charp) { }

// A refused chunk is skipped or ends the decode with an error, as libpng does whenever memory runs out.
png_voidp allocateLimited(png_structp, png_alloc_size_t size)
{
    return size > kMaxLibpngAllocation ? nullptr : std::malloc(size);
}

void freeLimited(png_structp, png_voidp memory) { std::free(memory); }

void readFromMemory(png_structp png, png_bytep target, png_size_t count)
{
    auto* state = static_cast<CodecState*>(png_get_io_ptr(png));
    if (count > state->length - state->offset) {
        png_error(png, "file is truncated");
    }
    std::memcpy(target, state->bytes + state->offset, count);
    state->offset += count;
}

// The only frames between setjmp and libpng: they hold nothing with a destructor, so the longjmp skips nothing.
// `pixels` lives in the caller and is in a valid state whenever libpng jumps (never mid-resize).
bool startRows(png_structp png, png_infop info, PngPixels& pixels, int& passes)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Every chunk's CRC is still checked, and a broken one refuses the file; zlib's second checksum over the same
    // bytes costs a fifth of inflating a picture and catches nothing the CRCs miss but a forged file.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    if (std::size_t(png_get_image_width(png, info)) * png_get_image_height(png, info) > kMaxPixels) {
        png_error(png, "picture too large");
    }

    const png_byte colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t stride = std::size_t(width) * 4;
    if (png_get_rowbytes(png, info) != stride) {
        png_error(png, "unexpected row layout");
    }
    // Only reserved: a picture's pages are first written as its rows are read, so a decode spread over frames spreads
    // the system's work of providing them too.
    pixels.rgba.reserve(stride * height);
    pixels.width = int(width);
    pixels.height = int(height);
    return true;
}

// Reads up to `count` rows on from row `next` (of all passes one after another); the last one reads up to IEND,
// so a file cut short after its pixel data still counts as broken.
bool continueRows(png_structp png, PngPixels& pixels, int passes, int64_t& next, int64_t count)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const std::size_t stride = std::size_t(pixels.width) * 4;
    const int64_t total = int64_t(passes) * pixels.height;
    const int64_t end = count >= total - next ? total : next + count;
    // Within the reserved memory, so never a reallocation: the rows read so far, or every row once an interlaced
    // picture's first pass starts filling them.
    const std::size_t rowsNeeded = passes == 1 ? std::size_t(end) : std::size_t(pixels.height);
    if (pixels.rgba.size() < rowsNeeded * stride) {
        pixels.rgba.resize(rowsNeeded * stride);
    }
    for (; next < end; ++next) {
        png_read_row(png, pixels.rgba.data() + std::size_t(next % pixels.height) * stride, nullptr);
    }
    if (next == total) {
        png_read_end(png, nullptr);
    }
    return true;
}

// The rows to write: straight RGBA as given, or premultiplied words made straight one row at a time into two
// buffers in turn, since each row is filtered against the one before; so a photo needs no second picture-sized
// buffer. Plain data, as libpng may leave by longjmp.
struct RowSource {
    const uint8_t* rgba = nullptr;
    std::size_t stride = 0;
    const uint32_t* argb = nullptr;
    std::size_t strideWords = 0;
    int height = 0;
    uint8_t* rows[2] = {};

    const uint8_t* at(int index, int width) const
    {
        if (!argb) {
            return rgba + std::size_t(index) * stride;
        }
        uint8_t* row = rows[index & 1];
        const uint32_t* words = argb + std::size_t(index) * strideWords;
        unpremultiplyRowToRgba(words, width, row);
        // Between two rows zlib runs long enough for the memory prefetcher to lose the stream, which left the
        // conversion waiting on memory for two thirds of its time: the next row is asked for now, to arrive
        // while this one is compressed. Read once, it is fetched past the outer caches, where it would push out
        // what the engine thread's frames keep there.
        if (index + 1 < height) {
            constexpr int kWordsPerCacheLine = 16;
            for (int word = 0; word < width; word += kWordsPerCacheLine) {
                __builtin_prefetch(words + strideWords + word, 0, 0);
            }
        }
        return row;
    }
};

constexpr png_byte kImageDataChunk[5] = "IDAT";
constexpr png_byte kEndChunk[5] = "IEND";

void writeReadyChunks(png_structp png, PngImageData& data)
{
    const uint8_t* bytes = nullptr;
    std::size_t length = 0;
    while (data.takeChunk(bytes, length)) {
        png_write_chunk(png, kImageDataChunk, bytes, length);
    }
}

// libpng writes the signature and the chunks; the image data comes compressed from `data`, which lives in the
// caller because a longjmp skips destructors.
bool writeRows(
    png_structp png, png_infop info, FILE* file, int width, int height, const RowSource& rows, PngImageData& data)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
        data.addRow(rows.at(row, width));
        writeReadyChunks(png, data);
    }
    data.finish();
    writeReadyChunks(png, data);
    if (!data.isComplete()) {
        png_error(png, "zlib could not compress the pixels");
    }
    png_write_chunk(png, kEndChunk, nullptr, 0);
    return true;
}

bool encode(FILE* file, int width, int height, const RowSource& rows, std::string& error)
{
    PngImageData data(width);
    if (!data.isReady()) {
        error = "out of memory";
        return false;
    }
    CodecState state;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && writeRows(png, info, file, width, height, rows, data);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written) {
        error = state.error[0] ? state.error : "out of memory";
    }
    return written;
}

bool writeRowsToFile(const std::string& path, int width, int height, const RowSource& rows, std::string& error)
{
    return writeFileWhole(
        path, [&](FILE* file, std::string& error) { return encode(file, width, height, rows, error); }, error);
}

bool isWritableSize(int width, int height)
{
    return width > 0 && height > 0 && png_uint_32(width) <= kMaxSide && png_uint_32(height) <= kMaxSide;
}

} // namespace

struct PngRowReader::Decoder {
    CodecState state;
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngPixels pixels;
    int passes = 1;
    int64_t nextRow = 0;
    bool failed = false;

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder()
    {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) {
            std::fclose(file);
        }
    }

    // Ends the decode, with the reason in `error`.
    bool fail(std::string& error)
    {
        failed = true;
        pixels = {};
        error = state.error[0] ? state.error : "out of memory";
        return false;
    }
};

PngRowReader::PngRowReader() = default;
PngRowReader::~PngRowReader() = default;

bool PngRowReader::open(const std::string& path, std::string& error)
{
    decoder_ = std::make_unique<Decoder>();
    decoder_->file = std::fopen(path.c_str(), "rb");
    if (!decoder_->file) {
        decoder_->failed = true;
        error = std::strerror(errno);
        return false;
    }
    return start(error);
}

bool PngRowReader::open(const uint8_t* bytes, std::size_t length, std::string& error)
{
    decoder_ = std::make_unique<Decoder>();
    decoder_->state.bytes = bytes;
    decoder_->state.length = length;
    return start(error);
}

bool PngRowReader::start(std::string& error)
{
    Decoder& d = *decoder_;
    d.png = png_create_read_struct_2(
        PNG_LIBPNG_VER_STRING, &d.state, onError, onWarning, nullptr, allocateLimited, freeLimited);
    d.info = d.png ? png_create_info_struct(d.png) : nullptr;
    if (!d.info) {
        return d.fail(error);
    }
    if (d.file) {
        png_init_io(d.png, d.file);
    } else {
        png_set_read_fn(d.png, &d.state, readFromMemory);
    }
    try {
        if (!startRows(d.png, d.info, d.pixels, d.passes)) {
            return d.fail(error);
        }
    } catch (const std::bad_alloc&) {
        std::snprintf(d.state.error, sizeof d.state.error, "out of memory");
        return d.fail(error);
    }
    return true;
}

bool PngRowReader::readRows(int64_t count, std::string& error)
{
    if (!decoder_ || decoder_->failed) {
        error = "no picture under way";
        return false;
    }
    Decoder& d = *decoder_;
    return continueRows(d.png, d.pixels, d.passes, d.nextRow, count) || d.fail(error);
}

bool PngRowReader::isDone() const
{
    return decoder_ && !decoder_->failed && decoder_->nextRow == int64_t(decoder_->passes) * decoder_->pixels.height;
}

int PngRowReader::getFinalRows() const
{
    if (!decoder_ || decoder_->failed) {
        return 0;
    }
    // An interlaced picture's rows are final only in its last pass.
    const int64_t lastPassStart = int64_t(decoder_->passes - 1) * decoder_->pixels.height;
    return int(std::max<int64_t>(0, decoder_->nextRow - lastPassStart));
}

int64_t PngRowReader::getPixelCount() const
{
    return decoder_ ? int64_t(decoder_->pixels.width) * decoder_->pixels.height : 0;
}

PngPixels& PngRowReader::getPixels() { return decoder_->pixels; }

bool decodePngFile(const std::string& path, PngPixels& pixels, std::string& error)
{
    PngRowReader reader;
    const bool decoded = reader.open(path, error) && reader.readRows(std::numeric_limits<int64_t>::max(), error);
    pixels = decoded ? std::move(reader.getPixels()) : PngPixels {};
    return decoded;
}

bool decodePngBytes(const uint8_t* bytes, std::size_t length, PngPixels& pixels, std::string& error)
{
    PngRowReader reader;
    const bool decoded
        = reader.open(bytes, length, error) && reader.readRows(std::numeric_limits<int64_t>::max(), error);
    pixels = decoded ? std::move(reader.getPixels()) : PngPixels {};
    return decoded;
}

bool writePngFile(
    const std::string& path, int width, int height, const uint8_t* rgba, std::size_t stride, std::string& error)
{
    if (!isWritableSize(width, height) || !rgba || stride < std::size_t(width) * 4) {
        error = "no pixels to write";
        return false;
    }
    RowSource rows;
    rows.rgba = rgba;
    rows.stride = stride;
    return writeRowsToFile(path, width, height, rows, error);
}

bool writePremultipliedPngFile(
    const std::string& path, int width, int height, const uint32_t* argb, std::size_t strideWords, std::string& error)
{
    if (!isWritableSize(width, height) || !argb || strideWords < std::size_t(width)) {
        error = "no pixels to write";
        return false;
    }
    std::vector<uint8_t> straight(std::size_t(width) * 8);
    RowSource rows;
    rows.argb = argb;
    rows.strideWords = strideWords;
    rows.height = height;
    rows.rows[0] = straight.data();
    rows.rows[1] = straight.data() + std::size_t(width) * 4;
    return writeRowsToFile(path, width, height, rows, error);
}

} // namespace engine
