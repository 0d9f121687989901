#pragma once

#include "hosts/common/JsonValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// Where and why a text is not JSON. Line and column count from 1; the column counts bytes.
struct JsonError {
    size_t offset = 0;
    size_t line = 1;
    size_t column = 1;
    std::string message;
};

/// A strict reader of one JSON text (RFC 8259): no comments, no trailing commas, no duplicate keys, strings
/// of valid UTF-8 with \uXXXX escapes in proper surrogate pairs, finite numbers. Whitespace may surround
/// the value; anything else after it is an error. Nesting deeper than kMaxDepth is refused, so hostile
/// input cannot exhaust the stack.
class JsonReader {
public:
    static constexpr size_t kMaxDepth = 128;

    /// The value, or nothing with `error` filled in.
    static std::optional<JsonValue> parse(std::string_view text, JsonError& error);
};

} // namespace host
