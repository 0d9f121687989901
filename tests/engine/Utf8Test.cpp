/*
 * Checks the UTF-8 helpers against byte strings written out by hand: measuring the sequence that
 * starts at an offset, appending a code point, and telling apart and joining UTF-16 surrogates.
 * Measuring runs as one named test per row, the rest as plain tests. What the writer appends is
 * also measured, so the two must agree.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace {

// The text is measured from the byte offset in at; a length of 0 means that no well-formed
// sequence starts there.
struct SequenceCase {
    const char* name;
    std::string text;
    size_t at;
    size_t length;
};

// gtest finds this by argument-dependent lookup, so it has to stand in the same namespace as the
// type.
void PrintTo(const SequenceCase& sequenceCase, std::ostream* out) { *out << sequenceCase.name; }

class Utf8Sequence : public ::testing::TestWithParam<SequenceCase> { };

TEST_P(Utf8Sequence, LengthIsTheWellFormedSequence_OrZero)
{
    EXPECT_EQ(engine::utf8SequenceLength(GetParam().text, GetParam().at), GetParam().length);
}

// Many rows sit right at a limit: ED 9F BF is U+D7FF, the last before the surrogates, while ED A0
// 80 would be U+D800. Leads C0 and C1, and the starts E0 80 and F0 8F, would spell a value in more
// bytes than it needs. The NUL row is built by count, since a string made from a literal would end
// before its zero.
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Sequence,
    ::testing::Values(SequenceCase { "Ascii", "A", 0, 1 }, SequenceCase { "Nul", std::string(1, '\0'), 0, 1 },
        SequenceCase { "TwoBytes", "\xC3\xA9", 0, 2 }, SequenceCase { "LowestTwoBytes", "\xC2\x80", 0, 2 },
        SequenceCase { "ThreeBytes", "\xE2\x82\xAC", 0, 3 }, SequenceCase { "LowestThreeBytes", "\xE0\xA0\x80", 0, 3 },
        SequenceCase { "JustBelowSurrogates", "\xED\x9F\xBF", 0, 3 },
        SequenceCase { "JustAboveSurrogates", "\xEE\x80\x80", 0, 3 },
        SequenceCase { "FourBytes", "\xF0\x9F\x98\x80", 0, 4 },
        SequenceCase { "LowestFourBytes", "\xF0\x90\x80\x80", 0, 4 },
        SequenceCase { "HighestCodePoint", "\xF4\x8F\xBF\xBF", 0, 4 },
        SequenceCase { "AfterOtherText", "ab\xC3\xA9", 2, 2 }, SequenceCase { "LoneContinuation", "\x80", 0, 0 },
        SequenceCase { "OverlongTwoBytes", "\xC0\xAF", 0, 0 }, SequenceCase { "OverlongC1", "\xC1\xBF", 0, 0 },
        SequenceCase { "OverlongThreeBytes", "\xE0\x80\xAF", 0, 0 },
        SequenceCase { "OverlongFourBytes", "\xF0\x8F\xBF\xBF", 0, 0 },
        SequenceCase { "HighSurrogate", "\xED\xA0\x80", 0, 0 }, SequenceCase { "LowSurrogate", "\xED\xBF\xBF", 0, 0 },
        SequenceCase { "PastHighestCodePoint", "\xF4\x90\x80\x80", 0, 0 },
        SequenceCase { "LeadF5", "\xF5\x80\x80\x80", 0, 0 }, SequenceCase { "LeadFF", "\xFF", 0, 0 },
        SequenceCase { "CutOffByTheEnd", "\xE2\x82", 0, 0 },
        SequenceCase { "FourCutOffAfterOtherText", "a\xF0\x9F\x98", 1, 0 },
        SequenceCase { "SecondByteNotContinuation", "\xC3\x41", 0, 0 },
        SequenceCase { "ThirdByteNotContinuation", "\xE2\x82\x41", 0, 0 },
        SequenceCase { "FourthByteNotContinuation", "\xF0\x9F\x98\xC3", 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    char32_t codePoint;
    std::string utf8;
};

TEST(Utf8, AppendWritesTheShortestForm_WhichReadsBackAsOneSequence)
{
    // Includes both sides of each change in length: 7F and 80, 7FF and 800, FFFF and 10000.
    const EncodeCase cases[] = {
        { 0x41, "A" },
        { 0x7F, "\x7F" },
        { 0x80, "\xC2\x80" },
        { 0xE9, "\xC3\xA9" },
        { 0x7FF, "\xDF\xBF" },
        { 0x800, "\xE0\xA0\x80" },
        { 0x20AC, "\xE2\x82\xAC" },
        { 0xFFFD, "\xEF\xBF\xBD" },
        { 0xFFFF, "\xEF\xBF\xBF" },
        { 0x10000, "\xF0\x90\x80\x80" },
        { 0x1F600, "\xF0\x9F\x98\x80" },
        { 0x10FFFF, "\xF4\x8F\xBF\xBF" },
    };
    for (const EncodeCase& test : cases) {
        // The leading x shows that the text is added to, not replaced, and puts the new sequence
        // at offset 1.
        std::string out = "x";
        engine::appendUtf8(out, test.codePoint);
        EXPECT_EQ(out, "x" + test.utf8) << std::hex << uint32_t(test.codePoint);
        EXPECT_EQ(engine::utf8SequenceLength(out, 1), test.utf8.size()) << std::hex << uint32_t(test.codePoint);
    }
}

TEST(Utf8, SurrogateHalves_AreToldApart_AndAPairGivesItsCodePoint)
{
    EXPECT_FALSE(engine::isHighSurrogate(0xD7FF));
    EXPECT_TRUE(engine::isHighSurrogate(0xD800));
    EXPECT_TRUE(engine::isHighSurrogate(0xDBFF));
    EXPECT_FALSE(engine::isHighSurrogate(0xDC00));
    EXPECT_FALSE(engine::isLowSurrogate(0xDBFF));
    EXPECT_TRUE(engine::isLowSurrogate(0xDC00));
    EXPECT_TRUE(engine::isLowSurrogate(0xDFFF));
    EXPECT_FALSE(engine::isLowSurrogate(0xE000));

    EXPECT_EQ(engine::codePointFromSurrogates(0xD800, 0xDC00), char32_t(0x10000));
    // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, where 0x3D and 0x200 are the distances of the
    // halves from 0xD800 and 0xDC00.
    EXPECT_EQ(engine::codePointFromSurrogates(0xD83D, 0xDE00), char32_t(0x1F600));
    EXPECT_EQ(engine::codePointFromSurrogates(0xDBFF, 0xDFFF), char32_t(0x10FFFF));
}

} // namespace
