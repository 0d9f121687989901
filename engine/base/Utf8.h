#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Bytes in the well-formed UTF-8 sequence that starts at text[at] (at < text.size()), or 0 when it is not one:
/// overlong forms, surrogates, code points past U+10FFFF and sequences cut off by the end are rejected.
size_t utf8SequenceLength(std::string_view text, size_t at);

/// Appends a code point (at most U+10FFFF) in UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

/// UTF-16 surrogate halves: a high one (U+D800..U+DBFF) followed by a low one (U+DC00..U+DFFF) stand for
/// one code point past U+FFFF.
constexpr bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
/// The code point of a high and a low surrogate half.
constexpr char32_t codePointFromSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

} // namespace engine
