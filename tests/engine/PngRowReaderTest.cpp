#include "engine/image/PngCodec.h"
#include "tests/engine/LibpngEncoding.h"

#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 37, kHeight = 23;

// Every pixel its own, so a row put in the wrong place shows.
std::vector<uint8_t> gradient()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            rgba.insert(rgba.end(), { uint8_t(x * 7), uint8_t(y * 11), uint8_t(x ^ y), uint8_t(40 + x + y) });
        }
    }
    return rgba;
}

std::vector<uint8_t> encoded(const std::vector<uint8_t>& rgba, int interlace)
{
    return encodedByLibpng(kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, interlace, rgba);
}

class PngRowReaderLayout : public ::testing::TestWithParam<int> { };

// Read a few rows at a time, a picture ends as it does read whole, and only rows that are final are reported so: an
// interlaced picture's rows in its last pass alone.
TEST_P(PngRowReaderLayout, FewRowsAtATime_EndsAsTheWholeDecode_ReportingOnlyFinalRows)
{
    const int interlace = GetParam();
    const std::vector<uint8_t> rgba = gradient();
    const std::vector<uint8_t> bytes = encoded(rgba, interlace);
    engine::PngRowReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(reader.getPixelCount(), kWidth * kHeight);
    const int passes = interlace == PNG_INTERLACE_NONE ? 1 : 7;
    int64_t read = 0;
    while (!reader.isDone()) {
        ASSERT_TRUE(reader.readRows(5, error)) << error;
        read = std::min<int64_t>(read + 5, int64_t(passes) * kHeight);
        EXPECT_EQ(reader.getFinalRows(), std::max<int64_t>(0, read - int64_t(passes - 1) * kHeight));
        // Memory for rows not read yet is not written yet: a plain picture's pages come a batch at a time.
        if (passes == 1) {
            EXPECT_EQ(reader.getPixels().rgba.size(), std::size_t(read) * kWidth * 4);
        }
    }
    EXPECT_EQ(reader.getPixels().rgba, rgba);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngRowReaderLayout, ::testing::Values(PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7),
    [](const auto& info) { return info.param == PNG_INTERLACE_NONE ? "Plain" : "Interlaced"; });

TEST(PngRowReader, FileCutShort_FailsWhereItsRowsEnd_AndKeepsFailing)
{
    std::vector<uint8_t> bytes = encoded(gradient(), PNG_INTERLACE_NONE);
    bytes.resize(bytes.size() / 2);
    engine::PngRowReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size(), error)) << "the header is whole";
    bool failed = false;
    for (int batch = 0; batch < kHeight && !failed; ++batch) {
        failed = !reader.readRows(1, error);
    }
    EXPECT_TRUE(failed);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(reader.isDone());
    EXPECT_EQ(reader.getFinalRows(), 0);
    EXPECT_FALSE(reader.readRows(1, error));
}

} // namespace
