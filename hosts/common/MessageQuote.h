#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

/// Bytes of a name or value that a message quotes: enough to recognise it, never a whole hostile megabyte.
constexpr std::size_t kMaxQuotedBytes = 80;

/// `text` for a message: whole when short, else its first kMaxQuotedBytes (never cutting a UTF-8 sequence)
/// followed by "... (N bytes)".
std::string clipForMessage(std::string_view text);

/// A name from input as a message quotes it: clipped as above and written as a JSON string, so control
/// characters in it cannot garble the terminal.
std::string quoteForMessage(std::string_view name);

} // namespace host
