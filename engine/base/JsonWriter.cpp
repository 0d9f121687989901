/*
 * Builds JSON by appending to one string while a stack of open objects and arrays decides where
 * commas go and what may come next. Every value passes through beforeValue, which settles the
 * separator against the innermost level before the value's text is added. Inside an object that
 * work is split: key writes the comma, the name and the colon, then marks the level so that
 * exactly one value may follow. Opening pushes a level and close pops it, and the parent needs no
 * update because it was marked when the child began.
 */
#include "engine/base/JsonWriter.h"

#include "engine/base/Utf8.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

void appendCodeUnitEscape(std::string& out, unsigned value)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\u00";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

// Goes byte by byte, but copies a well-formed multi-byte sequence whole. A lone byte 0xE9 is not
// one, so it is written as U+00E9, the two bytes C3 A9.
void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                appendCodeUnitEscape(out, byte);
            } else if (const size_t length = utf8SequenceLength(text, at); length > 0) {
                out.append(text.substr(at, length));
                at += length;
                // Skips the increment below, because the position has already moved past the
                // sequence.
                continue;
            } else {
                // The stray byte's Latin-1 reading.
                appendUtf8(out, byte);
            }
        }
        ++at;
    }
    out += '"';
}

template <typename Number> void appendNumber(std::string& out, Number number)
{
    // The longest results, 20 characters for an integer and 24 for a double, fit with room to
    // spare. The text has no terminator, so its end comes from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

} // namespace

// Must run once per value, before its text. For [1,2] the first call only sets hasItems and the
// second writes the comma.
void JsonWriter::beforeValue()
{
    if (open_.empty()) {
        assert(out_.empty() && "a JSON document holds one value");
        return;
    }
    Level& level = open_.back();
    if (level.isObject) {
        assert(level.awaitingValue && "a value inside an object needs its key first");
        // No comma here: key has already written it ahead of the name.
        level.awaitingValue = false;
        return;
    }
    if (level.hasItems) {
        out_ += ',';
    }
    level.hasItems = true;
}

JsonWriter& JsonWriter::key(std::string_view name)
{
    assert(!open_.empty() && open_.back().isObject && !open_.back().awaitingValue);
    Level& level = open_.back();
    if (level.hasItems) {
        out_ += ',';
    }
    level.hasItems = true;
    level.awaitingValue = true;
    appendQuoted(out_, name);
    out_ += ':';
    return *this;
}

JsonWriter& JsonWriter::beginObject()
{
    // Runs before the push, since the object counts as an item of its parent level, not of itself.
    beforeValue();
    out_ += '{';
    open_.push_back({ true, false, false });
    return *this;
}

JsonWriter& JsonWriter::beginArray()
{
    beforeValue();
    out_ += '[';
    open_.push_back({ false, false, false });
    return *this;
}

// The flag is read only by the assertion, which also rejects closing an object straight after a
// key.
JsonWriter& JsonWriter::close([[maybe_unused]] bool isObject, char bracket)
{
    assert(!open_.empty() && open_.back().isObject == isObject && !open_.back().awaitingValue);
    open_.pop_back();
    out_ += bracket;
    return *this;
}

JsonWriter& JsonWriter::endObject() { return close(true, '}'); }

JsonWriter& JsonWriter::endArray() { return close(false, ']'); }

JsonWriter& JsonWriter::value(std::string_view text)
{
    beforeValue();
    appendQuoted(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    beforeValue();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(double number)
{
    if (!std::isfinite(number)) {
        // Returns before beforeValue, because null calls it itself and a second call would add a
        // stray comma or trip the assertion.
        return null();
    }
    beforeValue();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::integer(int64_t number)
{
    beforeValue();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::unsignedInteger(uint64_t number)
{
    beforeValue();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::rawValue(std::string_view json)
{
    // Only the separator is handled; the text goes in unchecked and unescaped.
    beforeValue();
    out_.append(json);
    return *this;
}

} // namespace engine
