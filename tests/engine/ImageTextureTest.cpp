/*
 * These tests check how straight RGBA bytes become the premultiplied ARGB words of a Texture, and
 * how TextureCache holds, prefetches and drops textures. Partial updates are judged against a
 * reference: the image is painted, a fresh texture is made from all of it, and the updated one
 * must match it word for word, in opacity too. Pixel ids tell one state of a texture's words from
 * the next, and an id taken before an update is what the changed area is asked against. The cache
 * is shared by the whole process, so its fixture empties it before and after each test.
 */
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/image/TextureCache.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pixman.h>

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Texture;
using engine::TextureCache;

RefPtr<Image> imageOf(std::vector<uint8_t> rgba, int width, int height)
{
    RefPtr<Image> image = Image::create();
    EXPECT_TRUE(image->initWithRawData(std::move(rgba), width, height));
    return image;
}

TEST(ImageTexture, KeepsPremultipliedArgbWords_WhenMadeFromStraightRgba)
{
    // Rows from the top: the first word is the top-left pixel.
    RefPtr<Image> image = imageOf({ 255, 128, 0, 255, 200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 1 }, 2, 2);
    RefPtr<Texture> texture = Texture::createWithImage(*image);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), engine::Size(2, 2));
    EXPECT_EQ(texture->getFileName(), "");
    EXPECT_FALSE(texture->isOpaque());
    // Opacity is a matter of alpha alone: 255 in both pixels is enough, whatever the colours.
    EXPECT_TRUE(Texture::createWithImage(*imageOf({ 1, 2, 3, 255, 4, 5, 6, 255 }, 2, 1))->isOpaque());
    const uint32_t* words = texture->getPixels();
    EXPECT_EQ(words[0], 0xffff8000u);
    EXPECT_EQ(words[1], 0x80643219u); // 200 * 128 / 255 = 100.4, 100 * 128 / 255 = 50.2, 50 * 128 / 255 = 25.1
    // The source pixel was white with alpha 0; premultiplying clears its colour.
    EXPECT_EQ(words[2], 0x00000000u);
    // At alpha 1 even the largest colour, 30 * 1 / 255 = 0.12, rounds to 0, so only the alpha is
    // left.
    EXPECT_EQ(words[3], 0x01000000u);
}

TEST(ImageTexture, TintedCopyMultipliesColourOnly_WhenTintIsNotWhite)
{
    RefPtr<Texture> texture = Texture::createWithImage(*imageOf({ 255, 255, 255, 255, 255, 0, 255, 128 }, 2, 1));
    ASSERT_TRUE(texture);
    // A white tint would change nothing, so the texture's own image is returned and no copy is
    // made.
    EXPECT_EQ(texture->getPixmanImage(), texture->getPixmanImage(engine::Color3B::white()));
    pixman_image_t* tinted = texture->getPixmanImage({ 255, 0, 128 });
    ASSERT_NE(tinted, texture->getPixmanImage());
    const auto* words = reinterpret_cast<const uint32_t*>(pixman_image_get_data(tinted));
    EXPECT_EQ(words[0], 0xffff0080u);
    // The source word is 0x80800080 once premultiplied. Red times 255 stays 0x80, blue becomes 128
    // * 128 / 255 = 64.25, so 0x40, and alpha is not tinted.
    EXPECT_EQ(words[1], 0x80800040u);
    EXPECT_EQ(texture->getPixels()[0], 0xffffffffu) << "the texture's own pixels stay";
    EXPECT_EQ(texture->getPixmanImage({ 255, 0, 128 }), tinted) << "the copy is cached";
}

TEST(ImageTexture, CreateGivesNull_WhenImageIsEmpty)
{
    RefPtr<Image> empty = Image::create();
    EXPECT_EQ(Texture::createWithImage(*empty, "x.png"), nullptr);
}

TEST(ImageTexture, ChangedAreaConvertsLikeAFreshTexture_WhateverTheAreaAndOpacity)
{
    constexpr int kWidth = 9;
    constexpr int kHeight = 7;
    // An area to repaint (columns, rows from the top, inclusive) and its new alpha, over a picture of that alpha.
    struct Case {
        const char* name;
        uint8_t alphaBefore;
        uint8_t alphaPainted;
        // Both ends are inclusive, so a last column or row below the first means an empty area.
        int firstColumn, firstRow, lastColumn, lastRow;
    };
    // "past every edge" must be clipped to the picture. "opaque made see-through" repaints one
    // corner pixel with alpha 254, enough to lose opacity. The last case has a single see-through
    // pixel inside the repainted area, so the result must turn opaque although the texture before
    // was not.
    const Case cases[] = {
        { "inside", 128, 200, 2, 1, 5, 3 },
        { "past every edge", 0, 60, -3, -2, 20, 30 },
        { "nothing", 255, 255, 4, 3, 3, 2 },
        { "opaque made see-through", 255, 254, 8, 6, 8, 6 },
        { "see-through only where painted opaque", 255, 255, 0, 0, 8, 6 },
    };
    for (const Case& sample : cases) {
        std::vector<uint8_t> rgba;
        for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
            // Pixel 40 is row 4, column 4 (4 * 9 + 4). The case is recognised by its name, so
            // renaming it would drop this pixel.
            const bool seeThrough = std::string(sample.name).find("only where") != std::string::npos && pixel == 40;
            rgba.insert(rgba.end(),
                { uint8_t(pixel * 37), uint8_t(pixel * 11), uint8_t(pixel * 5),
                    seeThrough ? uint8_t(3) : sample.alphaBefore });
        }
        RefPtr<Image> image = imageOf(rgba, kWidth, kHeight);
        // Made before the painting below, so it holds the old words that the update may reuse
        // outside the area.
        RefPtr<Texture> before = Texture::createWithImage(*image);
        // The painting is clamped here because it writes straight into the image's bytes, while
        // the texture gets the area unclamped and has to clip it itself.
        for (int row = std::max(sample.firstRow, 0); row <= std::min(sample.lastRow, kHeight - 1); ++row) {
            for (int column = std::max(sample.firstColumn, 0); column <= std::min(sample.lastColumn, kWidth - 1);
                 ++column) {
                uint8_t* pixel = image->getData() + 4 * (row * kWidth + column);
                // The sum wraps at 256, which still changes the red of each painted pixel.
                pixel[0] = uint8_t(pixel[0] + 99);
                pixel[3] = sample.alphaPainted;
            }
        }
        RefPtr<Texture> fresh = Texture::createWithImage(*image);
        RefPtr<Texture> changed = Texture::createWithChangedArea(
            *image, *before, sample.firstColumn, sample.firstRow, sample.lastColumn, sample.lastRow);
        ASSERT_TRUE(changed) << sample.name;
        // Compares the whole picture, so a word wrongly converted inside the area and one wrongly
        // carried over outside it both show.
        EXPECT_TRUE(std::equal(fresh->getPixels(), fresh->getPixels() + kWidth * kHeight, changed->getPixels()))
            << sample.name;
        EXPECT_EQ(changed->isOpaque(), fresh->isOpaque()) << sample.name;
        // Holds for the empty area as well: the result is a new texture with an id of its own,
        // even if its words are equal.
        EXPECT_NE(changed->getPixelsId(), before->getPixelsId()) << sample.name;
    }
    // A previous texture of another size is no help: the whole image is converted.
    RefPtr<Image> wide = imageOf(std::vector<uint8_t>(4 * 2 * 3, 200), 2, 3);
    RefPtr<Image> narrow = imageOf(std::vector<uint8_t>(4 * 3 * 2, 100), 3, 2);
    RefPtr<Texture> other = Texture::createWithImage(*wide);
    // The area given is empty, so correct words can come only from converting the whole image.
    RefPtr<Texture> whole = Texture::createWithChangedArea(*narrow, *other, 0, 0, -1, -1);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->getPixelsWide(), 3);
    // Index 5 is the last of the 3 x 2 pixels.
    EXPECT_EQ(whole->getPixels()[5], Texture::createWithImage(*narrow)->getPixels()[5]);
}

TEST(ImageTexture, UpdatedRowsAndCopiedRunsGiveAFreshTexturesWords_AndOpacity_InPlace)
{
    constexpr int kWidth = 6;
    constexpr int kHeight = 4;
    // Pictures differ in alpha alone; the colours depend on the pixel's position. Painting from
    // one into another therefore changes the words through alpha and premultiplying.
    const auto picture = [](uint8_t alpha) {
        std::vector<uint8_t> rgba;
        for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
            rgba.insert(rgba.end(), { uint8_t(pixel * 37), uint8_t(pixel * 11), uint8_t(pixel * 5), alpha });
        }
        return imageOf(rgba, kWidth, kHeight);
    };
    // The rows and runs to change, rows and runs partly or wholly outside the picture among them, and the alphas.
    struct Case {
        const char* name;
        uint8_t alphaBefore;
        uint8_t alphaPainted;
        int firstRow;
        // One inclusive column range for each row, going down from firstRow; a range whose last is
        // below its first is empty.
        std::vector<engine::ColumnRange> rows;
        // Offsets count pixels row by row from the top left, so a run may cross from one row into
        // the next.
        std::vector<engine::PixelRun> runs;
    };
    // In "inside" the runs cover the same pixels as the rows: { 7, 3 } is row 1, columns 1 to 3,
    // and { 12, 6 } all of row 2. In "outside the picture" the ranges belong to rows -1 to 4, of
    // which -1 and 4 do not exist; the run { 20, 9 } is cut at pixel 24, and the other two begin
    // at or past the end. "opaque stays opaque" paints the very words already there.
    const Case cases[] = {
        { "inside", 128, 200, 1, { { 1, 3 }, { 0, 5 } }, { { 7, 3 }, { 12, 6 } } },
        { "outside the picture", 60, 90, -1, { { 0, 2 }, { -4, 9 }, {}, { 4, 2 }, { 3, 3 }, { 0, 5 } },
            { { 20, 9 }, { 24, 2 }, { 99, 1 } } },
        { "opaque made see-through", 255, 254, 2, { { 2, 2 } }, { { 14, 1 } } },
        { "opaque stays opaque", 255, 255, 0, { { 0, 5 } }, { { 0, 6 } } },
        { "see-through made opaque", 100, 255, 0, { { 0, 5 }, { 0, 5 }, { 0, 5 }, { 0, 5 } }, { { 0, 24 } } },
    };
    for (const Case& sample : cases) {
        RefPtr<Image> image = picture(sample.alphaBefore);
        RefPtr<Image> paint = picture(sample.alphaPainted);
        const RefPtr<Texture> paintWords = Texture::createWithImage(*paint);
        // The span only points into paintWords, which must stay alive and unchanged while it is
        // used.
        const std::span<const uint32_t> words(paintWords->getPixels(), kWidth * kHeight);
        RefPtr<Texture> rows = Texture::createWithImage(*image);
        RefPtr<Texture> runs = Texture::createWithImage(*image);
        // Taken before updateRows, since the update gives the texture another id and the question
        // below is what changed since this one.
        const uint64_t before = rows->getPixelsId();
        // Paint the image where the rows say, then where the runs say, checking the texture after each.
        const auto paintPixel
            = [&](std::size_t pixel) { std::copy_n(paint->getData() + 4 * pixel, 4, image->getData() + 4 * pixel); };
        for (std::size_t index = 0; index < sample.rows.size(); ++index) {
            const int row = sample.firstRow + int(index);
            // The row test sits in the loop's condition, so a row outside the picture paints
            // nothing.
            for (int column = std::max(sample.rows[index].first, 0);
                 row >= 0 && row < kHeight && column <= std::min(sample.rows[index].last, kWidth - 1); ++column) {
                paintPixel(std::size_t(row * kWidth + column));
            }
        }
        // The rows are converted from the image, so the painting has to be finished by now.
        ASSERT_TRUE(rows->updateRows(*image, sample.firstRow, sample.rows)) << sample.name;
        engine::PixelBox rowsArea;
        ASSERT_TRUE(rows->changedOnlyWithin(before, rowsArea)) << sample.name;
        RefPtr<Texture> fresh = Texture::createWithImage(*image);
        // Built anew from the unpainted picture, because updateRows has already overwritten the
        // words in `rows`.
        const RefPtr<Texture> old = Texture::createWithImage(*picture(sample.alphaBefore));
        // Each changed pixel must lie in the reported area, which may be larger than needed. The
        // right and bottom of a box are exclusive: pixel 14 is column 2, row 2, so its box is { 2,
        // 2, 3, 3 }.
        for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
            if (old->getPixels()[pixel] != fresh->getPixels()[pixel]) {
                EXPECT_TRUE(
                    rowsArea.contains({ pixel % kWidth, pixel / kWidth, pixel % kWidth + 1, pixel / kWidth + 1 }))
                    << sample.name << " pixel " << pixel;
            }
        }
        EXPECT_TRUE(std::equal(fresh->getPixels(), fresh->getPixels() + kWidth * kHeight, rows->getPixels()))
            << sample.name;
        EXPECT_EQ(rows->isOpaque(), fresh->isOpaque()) << sample.name;
        // The id changes even in "opaque stays opaque", where the words come out equal.
        EXPECT_NE(rows->getPixelsId(), before) << sample.name;

        // Starts again from the unpainted picture, as `runs` never saw the rows painted above.
        image = picture(sample.alphaBefore);
        for (const engine::PixelRun& run : sample.runs) {
            for (std::size_t pixel = run.offset;
                 pixel < std::min<std::size_t>(run.offset + run.count, kWidth * kHeight); ++pixel) {
                paintPixel(pixel);
            }
        }
        // A copy of the words, not a pointer to them: copyRuns changes them in place.
        const std::vector<uint32_t> unchanged(runs->getPixels(), runs->getPixels() + kWidth * kHeight);
        const uint64_t runsBefore = runs->getPixelsId();
        // The words are already premultiplied and are copied as they are; whether their source is
        // opaque is passed beside them.
        ASSERT_TRUE(runs->copyRuns(words, paintWords->isOpaque(), sample.runs)) << sample.name;
        // The renderer redraws only the area the texture says changed.
        engine::PixelBox area;
        ASSERT_TRUE(runs->changedOnlyWithin(runsBefore, area)) << sample.name;
        for (int pixel = 0; pixel < kWidth * kHeight; ++pixel) {
            if (unchanged[std::size_t(pixel)] != runs->getPixels()[pixel]) {
                EXPECT_TRUE(area.contains({ pixel % kWidth, pixel / kWidth, pixel % kWidth + 1, pixel / kWidth + 1 }))
                    << sample.name << " pixel " << pixel;
            }
        }
        fresh = Texture::createWithImage(*image);
        EXPECT_TRUE(std::equal(fresh->getPixels(), fresh->getPixels() + kWidth * kHeight, runs->getPixels()))
            << sample.name;
        // Must go both ways: one copied pixel of alpha 254 ends opacity, and 24 opaque ones over
        // the whole picture establish it.
        EXPECT_EQ(runs->isOpaque(), fresh->isOpaque()) << sample.name;
    }
    // A texture of another size takes no rows; its own words are no source.
    RefPtr<Texture> texture = Texture::createWithImage(*picture(9));
    // Refused for the size alone, 2 x 3 against 6 x 4, as the list of rows is empty.
    EXPECT_FALSE(texture->updateRows(*imageOf(std::vector<uint8_t>(4 * 2 * 3, 200), 2, 3), 0, {}));
    const engine::PixelRun all[] = { { 0, 24 } };
    EXPECT_FALSE(texture->copyRuns({ texture->getPixels(), kWidth * kHeight }, false, all));
}

class TextureCacheFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saving does not create missing folders, so the subfolder must exist before writePicture
        // is called.
        std::filesystem::create_directories(folder_.path() / "brivane");
        TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override { TextureCache::getInstance().removeAllTextures(); }
    void writePicture(const std::string& name, uint8_t value) const
    {
        // The value fills alpha too, so 255 gives an opaque picture. A failed ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_TRUE(
            imageOf(std::vector<uint8_t>(3 * 2 * 4, value), 3, 2)->saveToFile((folder_.path() / name).string()));
    }

    ScopedAssetFolder folder_ { "texcache" };
};

TEST_F(TextureCacheFiles, SameFileGivesSameTexture_WhenAddedTwice)
{
    writePicture("brivane/a.png", 255);
    TextureCache& cache = TextureCache::getInstance();
    // A plain pointer that the cache keeps alive; it must not be used after the cache has dropped
    // the texture.
    Texture* first = cache.addImage("brivane/a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getFileName(), "brivane/a.png");
    EXPECT_EQ(first->getPixelsWide(), 3);
    EXPECT_EQ(cache.addImage("brivane/a.png"), first);
    EXPECT_EQ(cache.getTextureForKey("brivane/a.png"), first);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

TEST_F(TextureCacheFiles, FailedLoadIsNotCached_WhenFileAppearsLater)
{
    TextureCache& cache = TextureCache::getInstance();
    {
        ScopedLogCapture log;
        EXPECT_EQ(cache.addImage("brivane/late.png"), nullptr);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The failure left no empty entry behind, which would otherwise answer the second request
    // without looking at the disk.
    EXPECT_EQ(cache.getTextureCount(), 0u);

    writePicture("brivane/late.png", 9);
    EXPECT_NE(cache.addImage("brivane/late.png"), nullptr);
}

TEST_F(TextureCacheFiles, PrefetchedPicturesLoadAsTheFilesDo_AndFailuresAreReportedOnLoadOnly)
{
    writePicture("brivane/a.png", 40);
    writePicture("brivane/b.png", 255);
    writePicture("brivane/c.png", 255);
    std::ofstream(folder_.path() / "brivane/broken.png") << "not a picture";
    TextureCache& cache = TextureCache::getInstance();
    ScopedLogCapture log;
    // Six names, of which one is a repeat and one has no file, leave four: a, b, c and broken.
    cache.prefetch({ "brivane/a.png", "brivane/b.png", "brivane/c.png", "brivane/broken.png", "brivane/missing.png",
        "brivane/a.png" });
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(cache.getTextureCount(), 0u) << "nothing enters the cache before it is asked for";
    EXPECT_EQ(cache.getPrefetchCount(), 4u) << "a name asked twice is decoded once; a missing file not at all";

    Texture* a = cache.addImage("brivane/a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getFileName(), "brivane/a.png");
    EXPECT_EQ(a->getPixelsWide(), 3);
    // Bytes of 40 with alpha 40 premultiply to 40 * 40 / 255 = 6.27, so each colour is 6.
    EXPECT_EQ(a->getPixels()[0], Texture::createWithImage(*imageOf(std::vector<uint8_t>(24, 40), 3, 2))->getPixels()[0])
        << "premultiplied as a texture loaded from the file";
    // The decoding failure was kept silent by prefetch and is logged now, when the picture is
    // asked for.
    EXPECT_EQ(cache.addImage("brivane/broken.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("IMAGE: cannot decode brivane/broken.png", 0), 0u) << log.lines[0];
    Texture* b = cache.addImage("brivane/b.png");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->isOpaque());
    // Taking a prefetched picture removes it, the broken one included, so only c is left.
    EXPECT_EQ(cache.getPrefetchCount(), 1u);

    // A drop of the cache drops what was not taken; a later load reads the file again.
    cache.removeAllTextures();
    EXPECT_EQ(cache.getPrefetchCount(), 0u);
    // The file changes after c was prefetched, so the load below shows which version it used: the
    // new one gives 7 * 7 / 255 = 0.19, colour 0 under alpha 7, while the prefetched one was
    // opaque white.
    writePicture("brivane/c.png", 7);
    ASSERT_TRUE(cache.addImage("brivane/c.png"));
    EXPECT_EQ(cache.getTextureForKey("brivane/c.png")->getPixels()[0], 0x07000000u);
}

TEST_F(TextureCacheFiles, UnusedTexturesGo_WhileHeldOnesStay)
{
    writePicture("brivane/held.png", 1);
    writePicture("brivane/loose.png", 2);
    TextureCache& cache = TextureCache::getInstance();
    // The RefPtr is a second owner beside the cache, which is what makes this texture count as
    // used; the result of the next load is not kept.
    RefPtr<Texture> held = cache.addImage("brivane/held.png");
    cache.addImage("brivane/loose.png");
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("brivane/held.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("brivane/loose.png"), nullptr);
}

} // namespace
