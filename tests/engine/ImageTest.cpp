/*
 * These tests put Image's PNG reading and writing through round trips, spoiled files, unusual
 * layouts and false size claims. Libpng serves as the independent party: it reads what saveToFile
 * wrote, and it writes the layouts that saveToFile does not produce. Files are written by full
 * path into the fixture's folder but loaded by bare name, so loading also goes through the
 * engine's file lookup. Failures are checked twice over, by the empty image and by the captured
 * log lines.
 */
#include "engine/image/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/image/PngCodec.h"
#include "tests/engine/LibpngEncoding.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

namespace {

using engine::Image;
using engine::RefPtr;

class ImageFiles : public ::testing::Test {
protected:
    std::string pathOf(const std::string& name) const { return (folder_.path() / name).string(); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(pathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> readBytes(const std::string& name) const
    {
        // The result is dereferenced unchecked, so the file must have been written before.
        return *engine::FileUtils::getInstance().readFile(name);
    }

    ScopedAssetFolder folder_ { "image" };
};

// Every byte value shows up in every channel, alpha included, so a premultiply or a dropped channel shows.
std::vector<uint8_t> patternPixels(int width, int height)
{
    // The cast comes first so that the whole product is computed in size_t, not int.
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : rgba) {
        // A linear congruential step with a fixed start: the unsigned product wraps by definition,
        // so each run gets the same bytes. The byte is taken from bit 16 up because the lowest
        // bits of such a generator repeat after very few steps.
        state = state * 1103515245u + 12345u;
        byte = uint8_t(state >> 16);
    }
    return rgba;
}

RefPtr<Image> imageOf(std::vector<uint8_t> rgba, int width, int height)
{
    RefPtr<Image> image = Image::create();
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(image->initWithRawData(std::move(rgba), width, height));
    return image;
}

TEST_F(ImageFiles, WrittenPngReadsBackByteForByte_WhenSizesVary)
{
    // The sizes include a single pixel, odd widths, and 257, which needs a second byte in the
    // header's big-endian width.
    for (auto [width, height] : { std::pair { 1, 1 }, { 3, 7 }, { 64, 33 }, { 257, 2 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<uint8_t> pixels = patternPixels(width, height);
        // Each round writes the same name, so the later ones also replace an existing file, and
        // just one file may remain at the end.
        ASSERT_TRUE(imageOf(pixels, width, height)->saveToFile(pathOf("round.png")));

        RefPtr<Image> loaded = Image::create();
        ASSERT_TRUE(loaded->initWithImageFile("round.png"));
        EXPECT_EQ(loaded->getWidth(), width);
        EXPECT_EQ(loaded->getHeight(), height);
        // Must stop the test on a mismatch: std::equal below reads as many loaded bytes as
        // `pixels` has.
        ASSERT_EQ(loaded->getDataLen(), pixels.size());
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), loaded->getData()));
    }
    // Nothing is left beside the target: the write went through a renamed temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// Our own decoder skips zlib's checksum; libpng's simplified reader checks it and every chunk's CRC. The pattern
// barely compresses, so the largest picture's data spans many IDAT chunks.
TEST_F(ImageFiles, WrittenPngPassesLibpngsChecksums_WhenItsDataSpansOneOrManyChunks)
{
    for (auto [width, height] : { std::pair { 1, 1 }, { 257, 2 }, { 300, 200 } }) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const std::vector<uint8_t> pixels = patternPixels(width, height);
        ASSERT_TRUE(imageOf(pixels, width, height)->saveToFile(pathOf("checked.png")));

        png_image image {};
        // Libpng's simplified reader wants a zeroed structure with the version filled in before
        // the first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, pathOf("checked.png").c_str())) << image.message;
        // Set between the two calls: PNG_IMAGE_SIZE works from this format, giving 257 * 2 * 4 =
        // 2056 bytes for the second size, and the finishing call converts to it.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
        // A row stride of 0 stands for tightly packed rows, which is how `pixels` is laid out.
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr)) << image.message;
        EXPECT_EQ(decoded, pixels);
    }
}

TEST_F(ImageFiles, ReloadReplacesPixels_WhenImageAlreadyHoldsAnotherPicture)
{
    // Alpha is 200 as well, so bytes left premultiplied would come back as 200 * 200 / 255, about
    // 157, and fail the last check.
    ASSERT_TRUE(imageOf(std::vector<uint8_t>(2 * 2 * 4, 200), 2, 2)->saveToFile(pathOf("small.png")));
    RefPtr<Image> image = imageOf(patternPixels(5, 3), 5, 3);
    uint8_t* const held = image->getData();
    held[0] = 1; // painted, then reloaded from the file: the paint must go
    ASSERT_TRUE(image->initWithImageFile("small.png"));
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(
        std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()), std::vector<uint8_t>(16, 200));
}

// Each case breaks a valid PNG in its own way; every one must end as the empty image with exactly one log line.
struct BrokenFile {
    const char* what;
    // Takes its bytes by value, so each case spoils its own copy and the valid file stays intact
    // for the next.
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> spoil;
};

TEST_F(ImageFiles, BrokenFileGivesEmptyImageAndOneLogLine_WhenBytesAreSpoiled)
{
    ASSERT_TRUE(imageOf(patternPixels(40, 40), 40, 40)->saveToFile(pathOf("good.png")));
    const std::vector<uint8_t> good = readBytes("good.png");
    // The cuts follow the PNG layout: 8 bytes are the signature, 20 end just after the header's
    // width, and the last 12 are the complete end chunk (length, type and checksum, with no data).
    const BrokenFile cases[] = {
        { "not a png", [](auto) { return std::vector<uint8_t>(100, 'x'); } },
        { "empty file", [](auto) { return std::vector<uint8_t>(); } },
        { "signature only", [](auto bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8); } },
        { "cut in the header", [](auto bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20); } },
        { "cut in the pixels",
            [](auto bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2); } },
        { "cut before the end chunk",
            [](auto bytes) { return std::vector<uint8_t>(bytes.begin(), bytes.end() - 12); } },
        { "flipped pixel byte",
            [](auto bytes) {
                // 40 * 40 * 4 = 6400 bytes that barely compress dwarf the header and the end
                // chunk, so the middle of the file lies among the pixel data.
                bytes[bytes.size() / 2] ^= 0x5a;
                return bytes;
            } },
        { "huge width",
            [](auto bytes) {
                // Width 40 becomes 0x7f000028, over two billion. The header's checksum is left as
                // it was, so it no longer matches either.
                bytes[16] = 0x7f; // IHDR width, big-endian; libpng's limit or ours must refuse it
                return bytes;
            } },
    };
    for (const BrokenFile& broken : cases) {
        SCOPED_TRACE(broken.what);
        const std::vector<uint8_t> bytes = broken.spoil(good);
        writeBytes("broken.png", bytes);
        for (bool fromMemory : { false, true }) {
            // Starts out holding a picture, so a failed load that left the old pixels or size
            // behind would show.
            RefPtr<Image> image = imageOf(patternPixels(4, 4), 4, 4);
            ScopedLogCapture log;
            // The name is passed along with the bytes so that both ways of loading must log the
            // same text.
            const bool loaded = fromMemory ? image->initWithImageData(bytes.data(), bytes.size(), "broken.png")
                                           : image->initWithImageFile("broken.png");
            EXPECT_FALSE(loaded);
            EXPECT_EQ(image->getWidth(), 0);
            EXPECT_EQ(image->getHeight(), 0);
            EXPECT_EQ(image->getData(), nullptr);
            EXPECT_EQ(image->getDataLen(), 0u);
            ASSERT_EQ(log.lines.size(), 1u);
            // rfind from position 0 can match only at the start, so this asks for a prefix and
            // leaves the rest of the line free.
            EXPECT_EQ(log.lines[0].rfind("IMAGE: cannot decode broken.png", 0), 0u) << log.lines[0];
        }
    }
}

TEST_F(ImageFiles, MissingFileGivesEmptyImageAndOneLogLine)
{
    RefPtr<Image> image = imageOf(patternPixels(4, 4), 4, 4);
    ScopedLogCapture log;
    // Loading must also clear the 4 x 4 picture the image held, as with a file that cannot be
    // decoded.
    EXPECT_FALSE(image->initWithImageFile("nowhere/loading.png"));
    EXPECT_TRUE(image->isEmpty());
    EXPECT_EQ(log.lines, std::vector<std::string> { "IMAGE: cannot find nowhere/loading.png" });
}

TEST_F(ImageFiles, SaveFailsWithOneLogLine_WhenFolderIsMissingOrImageEmpty)
{
    // One capture spans both saves, so the two lines expected below are one for each failure.
    ScopedLogCapture log;
    EXPECT_FALSE(imageOf(patternPixels(2, 2), 2, 2)->saveToFile(pathOf("no/such/folder/x.png")));
    EXPECT_FALSE(Image::create()->saveToFile(pathOf("empty.png")));
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(pathOf("empty.png")));
}

// A PNG in a layout our writer never makes, written straight through libpng.
struct EncodedLayout {
    const char* what;
    int colorType;
    int bitDepth;
    int interlace;
    // Packed as the bit depth demands: each row starts on a new byte, and 16-bit samples have
    // their high byte first.
    std::vector<uint8_t> rows; // as libpng takes them, 2 x 2 pixels
    // Left empty for layouts without a palette, in which case no palette chunk is set.
    std::vector<png_color> palette;
    // May be shorter than the palette; colours past its end are opaque, as the third colour of
    // "palette with alpha" shows.
    std::vector<uint8_t> paletteAlpha;
    std::vector<uint8_t> expected; // RGBA of the 4 pixels
};

std::vector<uint8_t> encodeLayout(const EncodedLayout& layout)
{
    return encodedByLibpng(2, 2, layout.bitDepth, layout.colorType, layout.interlace, layout.rows,
        [&layout](png_structp png, png_infop info) {
            if (!layout.palette.empty()) {
                png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
            }
            if (!layout.paletteAlpha.empty()) {
                // The final argument would name a single transparent colour for gray or RGB
                // pictures; a palette uses the alpha list instead.
                png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
            }
        });
}

TEST(ImageLayouts, DecodesToStraightRgba8_WhenPictureIsGrayPaletteOrSixteenBit)
{
    // In "gray 1" the row byte 0x80 starts with the bits 1, 0, so white then black, and 0x40 gives
    // black then white. In "palette 2 bit" 0x10 holds the entries 0 and 1, and 0x80 the entries 2
    // and 0. Sixteen-bit samples come down to eight: 0x8000 to 128, 0x1234 to 18, 0x5678 to 86.
    // Gray is repeated in all three colours, and pictures without alpha get 255.
    const EncodedLayout layouts[] = {
        { "gray 8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, { 0, 90, 180, 255 }, {}, {},
            { 0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255, 255, 255, 255, 255 } },
        { "gray 1", PNG_COLOR_TYPE_GRAY, 1, PNG_INTERLACE_NONE, { 0x80, 0x40 }, {}, {},
            { 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255 } },
        { "gray alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, { 10, 0, 20, 128, 30, 255, 40, 7 }, {}, {},
            { 10, 10, 10, 0, 20, 20, 20, 128, 30, 30, 30, 255, 40, 40, 40, 7 } },
        { "palette with alpha", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, { 0, 1, 2, 1 },
            { { 255, 0, 0 }, { 0, 255, 0 }, { 1, 2, 3 } }, { 0, 100 },
            { 255, 0, 0, 0, 0, 255, 0, 100, 1, 2, 3, 255, 0, 255, 0, 100 } },
        { "palette 2 bit", PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE, { 0x10, 0x80 },
            { { 9, 8, 7 }, { 6, 5, 4 }, { 3, 2, 1 } }, {}, { 9, 8, 7, 255, 6, 5, 4, 255, 3, 2, 1, 255, 9, 8, 7, 255 } },
        { "rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, {}, {},
            { 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255 } },
        { "rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE,
            { 0xff, 0xff, 0, 0, 0x80, 0x00, 0xff, 0xff, 0, 0, 0xff, 0xff, 0x12, 0x34, 0x56, 0x78, //
                0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff },
            {}, {}, { 255, 0, 128, 255, 0, 255, 18, 86, 0, 0, 0, 0, 255, 255, 255, 255 } },
        { "interlaced rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7,
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }, {}, {},
            { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 } },
    };
    for (const EncodedLayout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const std::vector<uint8_t> bytes = encodeLayout(layout);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(image->getWidth(), 2);
        EXPECT_EQ(image->getHeight(), 2);
        EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()), layout.expected);
    }
}

// A header may claim any size within the side limit; a claim of more pixels than any picture of the game must be
// refused for its size, before pixel memory is taken and long before the missing pixel data is noticed.
TEST(ImageLayouts, RefusesAHugeAreaFromTheHeaderAlone_WhenEachSideIsWithinLimits)
{
    // `expected` stays empty because no claim may decode: the data holds just 2 x 2 pixels.
    const EncodedLayout layout { "rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, std::vector<uint8_t>(12, 7), {}, {},
        {} };
    // 4096 * 4096 = 16777216 pixels still pass the area limit and 4097 * 4096 do not, so the pair
    // brackets it. The accepted claim must fail later, for its missing pixels.
    const struct {
        uint32_t width, height;
        bool tooLarge;
    } claims[] = { { 16384, 16384, true }, { 4097, 4096, true }, { 4096, 4096, false } };
    for (const auto& claim : claims) {
        SCOPED_TRACE(std::to_string(claim.width) + "x" + std::to_string(claim.height));
        std::vector<uint8_t> bytes = encodeLayout(layout);
        const auto putWord = [&bytes](std::size_t at, uint32_t word) {
            for (int i = 0; i < 4; ++i) {
                // Big-endian, highest byte first: 4097 is 0x1001 and is stored as 0, 0, 0x10, 1.
                bytes[at + i] = uint8_t(word >> (24 - 8 * i));
            }
        };
        // The width sits after 8 bytes of signature, 4 of chunk length and 4 of chunk type; the
        // height follows at 20, and the 13 header bytes end at 29, where the checksum begins.
        putWord(16, claim.width);
        putWord(20, claim.height);
        // Must come after both sizes are in place. With a stale checksum the header could be
        // refused as corrupt, and the size limit would go untested.
        putWord(29, uint32_t(crc32(0, bytes.data() + 12, 17))); // IHDR's checksum over its type and data
        RefPtr<Image> image = Image::create();
        ScopedLogCapture log;
        EXPECT_FALSE(image->initWithImageData(bytes.data(), bytes.size(), "claim.png"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].find("too large") != std::string::npos, claim.tooLarge) << log.lines[0];
    }
}

} // namespace
