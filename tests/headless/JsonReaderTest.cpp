/*
 * Checks the JSON reader on literal texts, from values and escapes that must be read to malformed
 * ones that must be refused. Failures are judged by where they are reported and by a fragment of
 * the message, so the wording around it may change. The last test holds the nesting limit from
 * both sides.
 */
#include "hosts/common/JsonReader.h"

#include <gtest/gtest.h>
#include <string>

using host::JsonError;
using host::JsonReader;
using host::JsonValue;

namespace {

// A failure is recorded with the text that caused it, and a default value is returned so that the
// caller can go on.
JsonValue parseOrFail(std::string_view text)
{
    JsonError error;
    auto value = JsonReader::parse(text, error);
    EXPECT_TRUE(value) << text << ": " << error.message;
    return value ? *value : JsonValue();
}

} // namespace

TEST(JsonReader, ReadsEveryKindOfValue_InOrder)
{
    // The spaces around the object are part of the test, and -12.5e1 must come out as -125.
    // Members keep the order of the text, which is why they can be checked by index.
    const JsonValue value = parseOrFail(R"( {"b":true,"n":null,"x":-12.5e1,"s":"hi","a":[1,[],{}],"o":{"k":false}} )");
    ASSERT_TRUE(value.isObject());
    const auto& members = value.asObject();
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[0].first, "b");
    EXPECT_EQ(members[5].first, "o");
    EXPECT_TRUE(value.find("b")->asBool());
    EXPECT_TRUE(value.find("n")->isNull());
    EXPECT_DOUBLE_EQ(value.find("x")->asNumber(), -125.0);
    EXPECT_EQ(value.find("s")->asString(), "hi");
    ASSERT_EQ(value.find("a")->asArray().size(), 3u);
    EXPECT_TRUE(value.find("a")->asArray()[1].isArray());
    EXPECT_FALSE(value.find("o")->find("k")->asBool());
    // A missing key gives nullptr, while the key "n" above gives a pointer to a null value.
    EXPECT_EQ(value.find("missing"), nullptr);
}

TEST(JsonReader, DecodesEscapes_IncludingSurrogatePairs)
{
    const struct {
        const char* json;
        std::string text;
    } cases[] = {
        { R"("a\"b\\c\/d")", "a\"b\\c/d" },
        { R"("\b\f\n\r\t")", "\b\f\n\r\t" },
        { R"("\u0041\u00e9\u4e2d")", "A\xC3\xA9\xE4\xB8\xAD" },
        { R"("\ud83d\ude00")", "\xF0\x9F\x98\x80" },
        { R"("\u0000")", std::string(1, '\0') },
        { "\"\xC3\xA9 raw UTF-8\"", "\xC3\xA9 raw UTF-8" },
    };
    // Expected texts are UTF-8 bytes. The pair d83d, de00 joins to 0x10000 + 0x3D * 0x400 + 0x200
    // = 0x1F600, which takes the four bytes F0 9F 98 80.
    for (const auto& testCase : cases) {
        const JsonValue value = parseOrFail(testCase.json);
        ASSERT_TRUE(value.isString()) << testCase.json;
        EXPECT_EQ(value.asString(), testCase.text) << testCase.json;
    }
}

TEST(JsonReader, RefusesMalformedText_AtItsColumn)
{
    // Columns count from 1. Most errors point at the offending character, as at the closing brace
    // in column 8 of {"a":1,}, and text that stops too early points one past its end. Bad words,
    // numbers out of range and lone surrogates point at where they start. In the UTF-8 cases, FF
    // is never valid, C0 AF is an overlong slash and ED A0 80 encodes a surrogate.
    const struct {
        std::string json;
        size_t column;
        const char* message;
    } cases[] = {
        { "", 1, "missing" },
        { "{", 2, "key" },
        { "{\"a\":1,}", 8, "key" },
        { "[1,]", 4, "value" },
        { "[1 2]", 4, "','" },
        { "{\"a\" 1}", 6, "':'" },
        { "{\"a\":1,\"a\":2}", 8, "duplicate" },
        { "01", 2, "start with 0" },
        { "-", 2, "digit" },
        { "1.", 3, "digit" },
        { "1e+", 4, "digit" },
        { "1e999", 1, "range" },
        { "tru", 1, "not a JSON value" },
        { "nul", 1, "not a JSON value" },
        { "'a'", 1, "not a JSON value" },
        { "\"abc", 5, "not closed" },
        { "\"a\tb\"", 3, "control" },
        { "\"\\x\"", 3, "escape" },
        { "\"\\u12G4\"", 6, "hex" },
        { "\"\\udc00\"", 2, "low surrogate" },
        { "\"\\ud800\"", 2, "high surrogate" },
        { "\"\\ud800\\u0041\"", 2, "high surrogate" },
        { "\"\xFF\"", 2, "UTF-8" },
        { "\"\xC0\xAF\"", 2, "UTF-8" },
        { "\"\xED\xA0\x80\"", 2, "UTF-8" },
        { "{} x", 4, "after" },
        { "// comment\n{}", 1, "not a JSON value" },
        { "NaN", 1, "not a JSON value" },
    };
    for (const auto& testCase : cases) {
        JsonError error;
        EXPECT_FALSE(JsonReader::parse(testCase.json, error)) << testCase.json;
        EXPECT_EQ(error.column, testCase.column) << testCase.json << ": " << error.message;
        EXPECT_NE(error.message.find(testCase.message), std::string::npos) << testCase.json << ": " << error.message;
    }
}

TEST(JsonReader, CountsLines_InMultiLineText)
{
    JsonError error;
    EXPECT_FALSE(JsonReader::parse("{\n  \"a\": 1,\n  \"b\" 2\n}", error));
    EXPECT_EQ(error.line, 3u);
    // On the third line two spaces, "b" with its quotes and one more space fill columns 1 to 6, so
    // the 2 found in place of a colon is in column 7.
    EXPECT_EQ(error.column, 7u);
}

TEST(JsonReader, RefusesDeepNesting_WithoutExhaustingTheStack)
{
    // The limit is inclusive: exactly this many open arrays are read, one more is refused.
    const size_t allowed = JsonReader::kMaxDepth;
    JsonError error;
    EXPECT_TRUE(JsonReader::parse(std::string(allowed, '[') + std::string(allowed, ']'), error)) << error.message;
    EXPECT_FALSE(JsonReader::parse(std::string(allowed + 1, '[') + std::string(allowed + 1, ']'), error));
    EXPECT_NE(error.message.find("deeply"), std::string::npos);
    // These brackets are never closed, but the depth limit must stop the reader long before it
    // reaches the end.
    EXPECT_FALSE(JsonReader::parse(std::string(100000, '['), error));
}
