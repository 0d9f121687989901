#include "engine/image/PicturePrefetch.h"

#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "tests/support/ScopedAssetFolder.h"

#include <gtest/gtest.h>

namespace {

// What a texture makes of a picture with every byte `value`.
std::vector<uint32_t> expected(uint8_t value)
{
    engine::RefPtr<engine::Image> image = engine::Image::create();
    EXPECT_TRUE(image->initWithRawData(std::vector<uint8_t>(64 * 48 * 4, value), 64, 48));
    engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(*image);
    return { texture->getPixels(), texture->getPixels() + 64 * 48 };
}

// Writes `count` 64 x 48 pictures, picture i with every byte i.
std::vector<std::string> writePictures(const ScopedAssetFolder& folder, int count)
{
    std::vector<std::string> paths;
    for (int index = 0; index < count; ++index) {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_TRUE(image->initWithRawData(std::vector<uint8_t>(64 * 48 * 4, uint8_t(index)), 64, 48));
        paths.push_back((folder.path() / ("p" + std::to_string(index) + ".png")).string());
        EXPECT_TRUE(image->saveToFile(paths.back()));
    }
    return paths;
}

// Takes race the decoders here: a path may be queued, under way or done when it is taken, and a clear() may land
// in the middle of a decode. Whatever the timing, a take gives the file's exact pixels or nothing.
TEST(PicturePrefetch, TakeGivesTheExactPixelsOrNothing_WhateverTheDecodersAreDoing)
{
    ScopedAssetFolder folder("prefetch");
    constexpr int kFiles = 24;
    const std::vector<std::string> paths = writePictures(folder, kFiles);
    engine::PicturePrefetch prefetch(3);
    for (const std::string& path : paths) {
        prefetch.request(path);
    }
    prefetch.clear();
    EXPECT_EQ(prefetch.getPendingCount(), 0u);
    for (const std::string& path : paths) {
        prefetch.request(path);
        prefetch.request(path);
    }
    EXPECT_EQ(prefetch.getPendingCount(), std::size_t(kFiles));
    int taken = 0;
    for (int index = kFiles - 1; index >= 0; --index) {
        const auto pixels = prefetch.take(paths[std::size_t(index)]);
        if (pixels) {
            ++taken;
            EXPECT_EQ(pixels->width, 64);
            EXPECT_EQ(pixels->height, 48);
            EXPECT_FALSE(pixels->opaque);
            EXPECT_EQ(pixels->argb, expected(uint8_t(index))) << paths[std::size_t(index)];
        }
        EXPECT_FALSE(prefetch.take(paths[std::size_t(index)])) << "a path is given up once";
    }
    EXPECT_EQ(prefetch.getPendingCount(), 0u);
    EXPECT_FALSE(prefetch.take(folder.path().string() + "/never.png"));
    RecordProperty("taken", taken);
}

// With one core there are no decoder threads: a file is decoded only in a slice the frame loop hands over, and a
// slice whose deadline has passed decodes nothing.
TEST(PicturePrefetch, WithoutThreads_DecodesOnlyInSlicesThatHaveTime)
{
    ScopedAssetFolder folder("prefetch-sliced");
    const std::vector<std::string> paths = writePictures(folder, 3);
    engine::PicturePrefetch prefetch(0);
    for (const std::string& path : paths) {
        prefetch.request(path);
    }
    prefetch.decodeQueuedUntil(std::chrono::steady_clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(prefetch.take(paths[0])) << "still queued: its reader decodes it";
    prefetch.decodeQueuedUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10));
    for (int index = 1; index < 3; ++index) {
        const auto pixels = prefetch.take(paths[std::size_t(index)]);
        ASSERT_TRUE(pixels) << paths[std::size_t(index)];
        EXPECT_EQ(pixels->argb, expected(uint8_t(index)));
    }
    EXPECT_EQ(prefetch.getPendingCount(), 0u);
}

TEST(PicturePrefetch, WithoutThreads_APictureOfOnePixelDoesNotKeepLargerOnesOutOfLaterSlices)
{
    ScopedAssetFolder folder("prefetch-pace");
    const auto write = [&folder](const char* name, int side) {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        EXPECT_TRUE(image->initWithRawData(std::vector<uint8_t>(std::size_t(side) * side * 4, 200), side, side));
        const std::string path = (folder.path() / name).string();
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    };
    const std::string dot = write("dot.png", 1);
    const std::string card = write("card.png", 256);
    engine::PicturePrefetch prefetch(0);
    prefetch.request(dot);
    prefetch.decodeQueuedUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10));

    // The dot's decode is almost all the cost of opening a file; a pace learnt from it would promise the card seconds.
    prefetch.request(card);
    prefetch.decodeQueuedUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    EXPECT_TRUE(prefetch.take(card));
    EXPECT_TRUE(prefetch.take(dot));
}

// A picture larger than a slice is decoded over several, each going on from the row the last one stopped at; taken
// part way, the rest is decoded for the taker at once. Either way it is the file's exact pixels, and its visible box
// is the texture's own: opaque rows first (so the scan starts late), then clear ones around a visible patch.
class PicturePrefetchSliced : public ::testing::TestWithParam<int> { };

TEST_P(PicturePrefetchSliced, LargePicture_SpreadOverShortSlices_IsTakenWithItsExactPixels)
{
    constexpr int kWidth = 1024, kHeight = 512;
    ScopedAssetFolder folder("prefetch-rows");
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool patch = y >= 300 && y < 340 && x >= 100 && x < 900;
            const uint8_t alpha = y < 64 ? 255 : patch ? uint8_t((x + 2 * y) | 1) : 0;
            rgba.insert(rgba.end(), { uint8_t(x), uint8_t(y), uint8_t(x * y), alpha });
        }
    }
    engine::RefPtr<engine::Image> image = engine::Image::create();
    ASSERT_TRUE(image->initWithRawData(rgba, kWidth, kHeight));
    const std::string path = (folder.path() / "large.png").string();
    ASSERT_TRUE(image->saveToFile(path));
    engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(*image);

    engine::PicturePrefetch prefetch(0);
    prefetch.request(path);
    for (int slice = 0; slice < GetParam(); ++slice) {
        prefetch.decodeQueuedUntil(std::chrono::steady_clock::now() + std::chrono::microseconds(300));
    }
    const auto pixels = prefetch.take(path);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, kWidth);
    EXPECT_FALSE(pixels->opaque);
    EXPECT_TRUE(pixels->argb == std::vector<uint32_t>(texture->getPixels(), texture->getPixels() + kWidth * kHeight));
    EXPECT_EQ(pixels->visible, texture->getVisibleBox());
    EXPECT_EQ(pixels->visible, (engine::PixelBox { 0, 0, kWidth, 341 }));
    EXPECT_EQ(prefetch.getPendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slices, PicturePrefetchSliced, ::testing::Values(1, 3000),
    [](const auto& info) { return info.param == 1 ? "TakenPartWay" : "DecodedInSlices"; });

} // namespace
