/*
 * Tests the copying of a frame's 32-bit pixels into a bitmap's bytes: the byte order, the box
 * reported as changed, and when a full copy is due. Each test starts from the same patterned
 * frame, a new copier and a bitmap of filler bytes, so the first update has to write everything.
 */
#include "hosts/android/BitmapFrame.h"

#include "engine/render/FrameBuffer.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;
// No pixel drawn in these tests contains this byte, so finding it means the copier did not write
// there.
constexpr uint8_t kUntouched = 0xEE;

// A small frame whose pixels tell their place: 0xAARRGGBB with alpha 0x80, red the column, green the row.
class BitmapFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        uint32_t* pixels = frame.getPixels();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Column 2, row 1 becomes 0x80020107, so a swapped axis or channel shows up in the
                // comparison.
                pixels[y * kWidth + x] = 0x80000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x07u;
            }
        }
    }

    std::array<uint8_t, 4> bitmapPixel(const std::vector<uint8_t>& bitmap, int x, int y) const
    {
        // Four bytes a pixel, rows without padding: (2, 1) starts at (1 * 4 + 2) * 4 = 24.
        const size_t at = size_t(y * kWidth + x) * 4;
        return { bitmap[at], bitmap[at + 1], bitmap[at + 2], bitmap[at + 3] };
    }

    engine::FrameBuffer frame { kWidth, kHeight };
    host::BitmapFrame copier;
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(kWidth * kHeight * 4, kUntouched);
};

TEST_F(BitmapFrameTest, WritesEveryPixelInBitmapOrder_WhenTheBitmapIsNew)
{
    EXPECT_EQ(copier.update(frame, bitmap.data()), (engine::PixelBox { 0, 0, kWidth, kHeight }));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Bytes are expected as red, green, blue, alpha: 0x80020107 is stored as 02 01 07 80.
            EXPECT_EQ(bitmapPixel(bitmap, x, y), (std::array<uint8_t, 4> { uint8_t(x), uint8_t(y), 0x07, 0x80 }))
                << x << "," << y;
        }
    }
}

TEST_F(BitmapFrameTest, WritesOnlyTheChangedBox_WhenPixelsChange)
{
    copier.update(frame, bitmap.data());
    EXPECT_TRUE(copier.update(frame, bitmap.data()).isEmpty());

    // Wipes the earlier copy, so that only bytes written by the next update differ from the
    // filler.
    std::fill(bitmap.begin(), bitmap.end(), kUntouched);
    frame.getPixels()[1 * kWidth + 1] = 0xFF112233u;
    frame.getPixels()[2 * kWidth + 2] = 0xFF445566u;
    // The last two numbers are exclusive ends: changes at (1, 1) and (2, 2) span columns 1 to 2
    // and rows 1 to 2.
    EXPECT_EQ(copier.update(frame, bitmap.data()), (engine::PixelBox { 1, 1, 3, 3 }));
    EXPECT_EQ(bitmapPixel(bitmap, 1, 1), (std::array<uint8_t, 4> { 0x11, 0x22, 0x33, 0xFF }));
    EXPECT_EQ(bitmapPixel(bitmap, 2, 2), (std::array<uint8_t, 4> { 0x44, 0x55, 0x66, 0xFF }));
    EXPECT_EQ(bitmapPixel(bitmap, 0, 0), (std::array<uint8_t, 4> { kUntouched, kUntouched, kUntouched, kUntouched }));
    EXPECT_EQ(bitmapPixel(bitmap, 3, 1), (std::array<uint8_t, 4> { kUntouched, kUntouched, kUntouched, kUntouched }));
}

TEST_F(BitmapFrameTest, WritesEverything_WhenForgottenOrGivenAnotherBitmap)
{
    copier.update(frame, bitmap.data());
    copier.forget();
    EXPECT_EQ(copier.update(frame, bitmap.data()), (engine::PixelBox { 0, 0, kWidth, kHeight }));

    // Both vectors are alive, so their addresses differ; the frame itself has not changed, yet the
    // whole of it must be copied.
    std::vector<uint8_t> other(bitmap.size(), kUntouched);
    EXPECT_EQ(copier.update(frame, other.data()), (engine::PixelBox { 0, 0, kWidth, kHeight }));
    EXPECT_EQ(other, bitmap);
}

} // namespace
