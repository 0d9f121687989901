/*
 * Compares copyPixmanBox with pixman's own SRC composite, box by box, including boxes that hang
 * over an edge of the source or target. Both write into targets that start out identical, and the
 * whole targets are compared, so a stray write outside the box fails as surely as a wrong pixel.
 */
#include "engine/image/PixelRowCopy.h"

#include <cctype>
#include <cstdint>
#include <gtest/gtest.h>
#include <pixman.h>
#include <string>
#include <vector>

namespace {

struct Box {
    const char* what;
    int fromX, fromY, intoX, intoY, width, height;
};

class PixelRowCopy : public ::testing::TestWithParam<Box> { };

TEST_P(PixelRowCopy, CopiesTheBytesOfPixmansSrcBlit_WhereverTheBoxLies)
{
    const Box& box = GetParam();
    // A source of another size and stride than the target, so rows and edges of each show.
    constexpr int kFromWidth = 37, kFromHeight = 23, kFromStride = 40, kIntoWidth = 29, kIntoHeight = 31;
    std::vector<uint32_t> from(std::size_t(kFromStride) * kFromHeight);
    for (std::size_t index = 0; index < from.size(); ++index) {
        // The three padding words per row are filled too, and no word is zero, so neither padding
        // nor a cleared pixel passes for a copied one.
        from[index] = uint32_t(index * 2654435761u) | 0x01000000u;
    }
    std::vector<uint32_t> copied(std::size_t(kIntoWidth) * kIntoHeight, 0x5a5a5a5au), expected = copied;
    // pixman takes strides in bytes and draws straight into the vectors' memory, which must
    // outlive the images.
    pixman_image_t* source
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFromWidth, kFromHeight, from.data(), kFromStride * 4);
    pixman_image_t* into
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kIntoWidth, kIntoHeight, copied.data(), kIntoWidth * 4);
    pixman_image_t* reference
        = pixman_image_create_bits(PIXMAN_a8r8g8b8, kIntoWidth, kIntoHeight, expected.data(), kIntoWidth * 4);
    engine::copyPixmanBox(source, box.fromX, box.fromY, into, box.intoX, box.intoY, box.width, box.height);
    // pixman clears what lies beyond the source; the copy leaves it, so only where the source reaches is compared.
    const int shiftX = box.intoX - box.fromX, shiftY = box.intoY - box.fromY;
    pixman_region32_t reach;
    // This is the source's footprint in target coordinates. For "before both corners" it starts at
    // (6, -9), leaving columns 6 to 13 and rows 0 to 7 to be written.
    pixman_region32_init_rect(&reach, shiftX, shiftY, kFromWidth, kFromHeight);
    pixman_image_set_clip_region32(reference, &reach);
    pixman_region32_fini(&reach);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, reference, box.fromX, box.fromY, 0, 0, box.intoX,
        box.intoY, box.width, box.height);
    EXPECT_EQ(copied, expected);
    for (pixman_image_t* image : { source, into, reference }) {
        pixman_image_unref(image);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, PixelRowCopy,
    ::testing::Values(Box { "inside both", 3, 2, 5, 7, 20, 15 }, Box { "whole target rows", 0, 0, 0, 0, 29, 23 },
        Box { "one pixel", 36, 22, 28, 30, 1, 1 }, Box { "past the source's right and bottom", 30, 18, 2, 3, 20, 20 },
        Box { "past the target's right and bottom", 1, 1, 20, 25, 20, 20 },
        Box { "before both corners", -4, 3, 2, -6, 12, 14 }, Box { "empty", 3, 3, 3, 3, 0, 5 },
        Box { "outside", 40, 0, 0, 0, 5, 5 }),
    [](const ::testing::TestParamInfo<Box>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // gtest accepts only letters, digits and underscores in these names. The cast matters
            // because isalnum is undefined for negative char values.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
