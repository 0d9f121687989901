/*
 * Compares the exact text JsonWriter produces for nested containers, numbers and strings. Calls
 * chain on one writer, which places the commas and colons itself, and str() returns the text. The
 * escape cases run as a parameterized suite with one string each, covering both valid UTF-8 and
 * stray bytes.
 */
#include "engine/base/JsonWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::JsonWriter;

TEST(JsonWriter, NestsObjectsAndArraysWithCommasOnlyBetweenItems)
{
    JsonWriter writer;
    writer.beginObject()
        .key("time")
        .value(4.0)
        .key("window")
        .beginArray()
        .value(768)
        .value(1024u)
        .endArray()
        .key("empty")
        .beginArray()
        .endArray()
        .key("scene")
        .beginObject()
        .key("visible")
        .value(true)
        .key("tag")
        .value(-1)
        .key("user")
        .value("")
        .key("none")
        .null()
        .endObject()
        .key("java")
        .rawValue(R"([{"at":5.3}])")
        .endObject();
    EXPECT_TRUE(writer.isComplete());
    // The double 4.0 is written as 4. The rawValue text goes in unchanged, so it has to be valid
    // JSON already.
    EXPECT_EQ(writer.str(),
        R"({"time":4,"window":[768,1024],"empty":[],"scene":{"visible":true,"tag":-1,"user":"","none":null},)"
        R"("java":[{"at":5.3}]})");
}

TEST(JsonWriter, NumbersReadBackExactly_AndNonFiniteOnesBecomeNull)
{
    const double third = 1.0 / 3.0;
    JsonWriter writer;
    writer.beginArray()
        .value(0.1 + 0.2)
        .value(third)
        .value(1e300)
        .value(-0.5f)
        .value(std::numeric_limits<double>::quiet_NaN())
        .value(std::numeric_limits<double>::infinity())
        .value(std::numeric_limits<int64_t>::min())
        .value(std::numeric_limits<uint64_t>::max())
        .endArray();
    // Doubles get as many digits as reading them back exactly takes: 17 for 0.1 + 0.2, 16 for a
    // third. JSON has no NaN or infinity, hence null. The two integer limits would lose digits if
    // they passed through a double.
    EXPECT_EQ(writer.str(),
        "[0.30000000000000004,0.3333333333333333,1e+300,-0.5,null,null,-9223372036854775808,"
        "18446744073709551615]");
}

// The text is a std::string and not a char pointer so that it can hold a NUL byte.
struct EscapeCase {
    const char* name;
    std::string text;
    std::string json;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes.
void PrintTo(const EscapeCase& escapeCase, std::ostream* out) { *out << escapeCase.name; }

class JsonWriterEscape : public ::testing::TestWithParam<EscapeCase> { };

TEST_P(JsonWriterEscape, WritesValidJsonForAnyBytes)
{
    JsonWriter writer;
    writer.value(GetParam().text);
    EXPECT_EQ(writer.str(), GetParam().json);
}

// The NUL case passes its length, 4, because construction from the literal alone would stop at the
// NUL. Stray bytes are re-encoded one by one: 0xb5 becomes U+00B5, written c2 b5, and 0xe7 from
// the cut sequence becomes U+00E7, written c3 a7. The case names become test names, so they keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(JsonWriter, JsonWriterEscape,
    ::testing::Values(EscapeCase { "plain", "brivane/x.png", R"("brivane/x.png")" },
        EscapeCase { "quote_and_backslash", "say \"hi\" \\ back", R"("say \"hi\" \\ back")" },
        EscapeCase { "short_escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")" },
        EscapeCase { "control_and_nul", std::string("\x01\x1f\0z", 4), R"("\u0001\u001f\u0000z")" },
        // Valid UTF-8 passes as it is, up to four-byte sequences.
        EscapeCase {
            "utf8", "\xe7\x85\xa7\xe7\x89\x87 \xf0\x9f\x98\x80", "\"\xe7\x85\xa7\xe7\x89\x87 \xf0\x9f\x98\x80\"" },
        // Bytes that are not UTF-8 each become the Latin-1 code point of the same value.
        EscapeCase { "gbk", "\xb5\xb1", "\"\xc2\xb5\xc2\xb1\"" },
        EscapeCase { "lone_continuation", "\x80", "\"\xc2\x80\"" },
        EscapeCase { "overlong_slash", "\xc0\xaf", "\"\xc3\x80\xc2\xaf\"" },
        EscapeCase { "surrogate", "\xed\xa0\x80", "\"\xc3\xad\xc2\xa0\xc2\x80\"" },
        EscapeCase { "cut_sequence", "\xe7\x85", "\"\xc3\xa7\xc2\x85\"" },
        EscapeCase { "beyond_u10ffff", "\xf4\x90\x80\x80x", "\"\xc3\xb4\xc2\x90\xc2\x80\xc2\x80x\"" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonWriter, KeysAreEscapedLikeStrings)
{
    JsonWriter writer;
    writer.beginObject().key("a\"b").value(1).endObject();
    EXPECT_EQ(writer.str(), R"({"a\"b":1})");
}

} // namespace
