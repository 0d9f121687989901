/*
 * Shortens text from input to a bounded prefix plus a note of the full size, either plain or as a
 * JSON string with the note after the closing quote.
 */
#include "hosts/common/MessageQuote.h"

#include "engine/base/JsonWriter.h"
#include "engine/base/Utf8.h"

#include <algorithm>

namespace host {
namespace {

std::string_view prefixOf(std::string_view text)
{
    if (text.size() <= kMaxQuotedBytes) {
        return text;
    }
    size_t end = 0;
    while (end < text.size()) {
        // At least 1, so a length of 0 still advances. A 3-byte sequence at 79 would reach 82, so
        // the prefix ends at 79.
        const size_t length = std::max<size_t>(1, engine::utf8SequenceLength(text, end));
        if (end + length > kMaxQuotedBytes) {
            break;
        }
        end += length;
    }
    return text.substr(0, end);
}

std::string clippedSuffix(std::string_view text)
{
    return text.size() > kMaxQuotedBytes ? "... (" + std::to_string(text.size()) + " bytes)" : std::string();
}

} // namespace

std::string clipForMessage(std::string_view text) { return std::string(prefixOf(text)) + clippedSuffix(text); }

std::string quoteForMessage(std::string_view name)
{
    engine::JsonWriter writer;
    writer.value(prefixOf(name));
    return writer.str() + clippedSuffix(name);
}

} // namespace host
