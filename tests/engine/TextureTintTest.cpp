/*
 * Compares the tinted copies a Texture hands out with a tint worked out for each word separately.
 * Pictures are generated with a visible box inside clear surroundings, turned into an Image and
 * then a Texture, and expectTintOf checks a whole copy at a time. One test asks for more tints
 * than the texture has places for; the other changes the pixels after a copy was made.
 */
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"
#include "engine/image/TintedCopies.h"

#include <gtest/gtest.h>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

using engine::Color3B;
using engine::Image;
using engine::PixelBox;
using engine::RefPtr;
using engine::Texture;

// Straight RGBA, clear outside `blob`, every pixel inside a different colour and alpha.
std::vector<uint8_t> blobPixels(int width, int height, const PixelBox& blob)
{
    // The box leaves out x1 and y1, and starts from zeroed memory. Colours wrap at 256, while
    // alpha stays within 60 to 255, so no pixel inside the box is fully clear.
    std::vector<uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4, 0);
    for (int y = blob.y0; y < blob.y1; ++y) {
        for (int x = blob.x0; x < blob.x1; ++x) {
            uint8_t* pixel = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            pixel[0] = uint8_t(x * 9 + y);
            pixel[1] = uint8_t(y * 5 + 40);
            pixel[2] = uint8_t(x + y * 3);
            pixel[3] = uint8_t(60 + (x * 7 + y * 11) % 196);
        }
    }
    return rgba;
}

// Takes the bytes by value, so a caller can pass its own vector and go on editing it.
RefPtr<Image> imageOf(std::vector<uint8_t> rgba, int width, int height)
{
    RefPtr<Image> image = Image::create();
    EXPECT_TRUE(image->initWithRawData(std::move(rgba), width, height));
    return image;
}

// A failed ASSERT leaves only this helper, not the calling test, so the context text says which
// tint went wrong.
void expectTintOf(const Texture& texture, Color3B tint, const std::string& context)
{
    pixman_image_t* image = texture.getPixmanImage(tint);
    ASSERT_TRUE(image) << context;
    ASSERT_EQ(pixman_image_get_width(image), texture.getPixelsWide()) << context;
    ASSERT_EQ(pixman_image_get_height(image), texture.getPixelsHigh()) << context;
    // Rows without padding are what lets one running index address both the copy and the texture's
    // own pixels below.
    ASSERT_EQ(pixman_image_get_stride(image), texture.getPixelsWide() * 4) << context;
    const auto* words = reinterpret_cast<const uint32_t*>(pixman_image_get_data(image));
    const std::size_t count = std::size_t(texture.getPixelsWide()) * std::size_t(texture.getPixelsHigh());
    for (std::size_t index = 0; index < count; ++index) {
        ASSERT_EQ(words[index], engine::tintedWord(texture.getPixels()[index], tint.r, tint.g, tint.b))
            << context << ", word " << index;
    }
}

struct TintCase {
    const char* name;
    int width, height;
    PixelBox blob;
};

class TextureTint : public ::testing::TestWithParam<TintCase> { };

TEST_P(TextureTint, EveryCopyHoldsTheTintOfEveryWord_WhileTintsComeBackAndTakeEachOthersPlaces)
{
    const TintCase& c = GetParam();
    RefPtr<Texture> texture
        = Texture::createWithImage(*imageOf(blobPixels(c.width, c.height, c.blob), c.width, c.height));
    ASSERT_TRUE(texture);
    // Past every place a picture has, with the first tints coming back after others took their places.
    const std::size_t tints = 3 * engine::TintedCopies::capacityFor(c.width, c.height) + 5;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t index = 0; index < tints; ++index) {
            // Red wraps at 256, but its step of 37 is odd, so 256 successive indexes all get
            // different reds.
            const Color3B tint { uint8_t(index * 37), uint8_t(250 - index * 3), uint8_t(index * 101 + round) };
            expectTintOf(*texture, tint, "round " + std::to_string(round) + ", tint " + std::to_string(index));
        }
    }
}

// The boxes cover the whole picture, part of it, a strip over its full height, and nothing at all.
// Names become part of the test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Pictures, TextureTint,
    ::testing::Values(TintCase { "Particle", 32, 32, { 0, 0, 32, 32 } },
        TintCase { "WideBlobWithClearEdges", 40, 30, { 2, 3, 38, 27 } },
        TintCase { "NarrowBlobInAWidePictureFromTopToBottom", 96, 24, { 40, 0, 53, 24 } },
        TintCase { "OnePixel", 1, 1, { 0, 0, 1, 1 } }, TintCase { "AllClear", 16, 16, { 0, 0, 0, 0 } },
        TintCase { "BigPicture", 300, 260, { 10, 9, 290, 251 } }),
    [](const ::testing::TestParamInfo<TintCase>& info) { return info.param.name; });

TEST(TextureTintCopies, ShowTheNewPixels_WhenTheTextureChangesWhereItWasClear)
{
    constexpr int kSide = 24;
    const PixelBox blob { 8, 8, 16, 16 };
    std::vector<uint8_t> rgba = blobPixels(kSide, kSide, blob);
    RefPtr<Texture> texture = Texture::createWithImage(*imageOf(rgba, kSide, kSide));
    ASSERT_TRUE(texture);
    const Color3B tint { 200, 90, 30 };
    // Makes the copy for this tint exist before the pixels change.
    expectTintOf(*texture, tint, "before");
    // A corner far outside the first visible box.
    for (int byte = 0; byte < 4; ++byte) {
        rgba[byte] = 255;
    }
    // One range for the one row that is updated; it takes in column 0, as the check of the first
    // word confirms.
    const engine::ColumnRange corner[] = { { 0, 0 } };
    ASSERT_TRUE(texture->updateRows(*imageOf(rgba, kSide, kSide), 0, corner));
    ASSERT_EQ(texture->getPixels()[0], 0xffffffffu);
    // Asks for the same tint again: a copy kept from before would still be clear at word 0.
    expectTintOf(*texture, tint, "after");
}

} // namespace
