/*
 * Checks how long or unprintable texts are shortened and quoted for messages.
 */
#include "hosts/common/MessageQuote.h"

#include <gtest/gtest.h>
#include <string>

using host::clipForMessage;
using host::kMaxQuotedBytes;
using host::quoteForMessage;

TEST(MessageQuote, KeepsShortTexts_AndClipsLongOnesToAPrefixWithTheirSize)
{
    // The limit is 80 bytes, so one letter more makes the 81 in the third case. In the fourth, 79
    // + 2 + 3 bytes make 84, and the prefix ends at 79 because byte 80 would be half a letter. The
    // size told is that of the whole text.
    const std::string limit(kMaxQuotedBytes, 'a');
    const struct {
        std::string text;
        std::string clipped;
        std::string quoted;
    } cases[] = {
        { "out/a.png", "out/a.png", "\"out/a.png\"" },
        { limit, limit, "\"" + limit + "\"" },
        { limit + "b", limit + "... (81 bytes)", "\"" + limit + "\"... (81 bytes)" },
        // A two-byte letter that would straddle the limit is left out whole.
        { std::string(kMaxQuotedBytes - 1, 'a') + "\xc3\xa9xyz",
            std::string(kMaxQuotedBytes - 1, 'a') + "... (84 bytes)",
            "\"" + std::string(kMaxQuotedBytes - 1, 'a') + "\"... (84 bytes)" },
        // Control characters reach the terminal escaped.
        { "a\nb\x1b[2J", "a\nb\x1b[2J", "\"a\\nb\\u001b[2J\"" },
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(clipForMessage(testCase.text), testCase.clipped);
        EXPECT_EQ(quoteForMessage(testCase.text), testCase.quoted);
    }
}
