/*
 * Parses one JSON text into a JsonValue by recursive descent, or reports the first thing wrong and
 * where. Parser keeps a single position, at_, which the parse methods move forward; parseValue()
 * looks at the next character and hands over to the method for that kind of value, and objects and
 * arrays call it again for their contents. A failure is recorded once by fail() and travels up as
 * an empty result, and parseDocument() then turns its offset into a line and column. The grammar
 * is strict: no comments, trailing commas, duplicate keys or unpaired surrogates.
 */
#include "hosts/common/JsonReader.h"

#include "engine/base/Utf8.h"
#include "hosts/common/MessageQuote.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <unordered_set>

namespace host {
namespace {

class Parser {
public:
    // Keeps a view, so the text must stay alive until parseDocument() returns.
    explicit Parser(std::string_view text)
        : text_(text)
    {
    }

    std::optional<JsonValue> parseDocument(JsonError& error)
    {
        std::optional<JsonValue> value;
        skipWhitespace();
        value = parseValue(0);
        if (value) {
            skipWhitespace();
            // One value is the whole document: "1 2" parses the 1 and then fails at the 2.
            if (at_ != text_.size()) {
                fail("unexpected text after the value");
                value.reset();
            }
        }
        if (!value) {
            error = locate();
        }
        return value;
    }

private:
    bool atEnd() const { return at_ >= text_.size(); }
    // The '\0' at the end matches no JSON character, so callers can compare without a bounds
    // check. A real zero byte looks the same, so atEnd() decides where the difference matters.
    char peek() const { return atEnd() ? '\0' : text_[at_]; }

    // The first failure wins, and an empty message_ means there was none. The place recorded is
    // at_ at the time of the call, so callers that want to point at the start of a bad token move
    // at_ back first.
    std::nullopt_t fail(std::string message)
    {
        if (message_.empty()) {
            message_ = std::move(message);
            failedAt_ = at_;
        }
        return std::nullopt;
    }

    JsonError locate() const
    {
        JsonError error;
        error.offset = failedAt_;
        error.message = message_;
        // Columns count bytes, not characters: a two-byte letter before the error moves the column
        // by two. Scanning from the start is paid for just on failure.
        for (size_t i = 0; i < failedAt_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++error.line;
                error.column = 1;
            } else {
                ++error.column;
            }
        }
        return error;
    }

    void skipWhitespace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
            ++at_;
        }
    }

    bool consumeWord(std::string_view word)
    {
        // Near the end substr gives a shorter piece, which then differs from the word. What
        // follows the word is not checked here: "truex" consumes "true", and the caller stops at
        // the x.
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // `depth` is the number of arrays and objects around this value: 0 for the document, so an
    // outermost array gets 1. Whitespace must already be skipped.
    std::optional<JsonValue> parseValue(size_t depth)
    {
        switch (peek()) {
        case '{':
            return parseObject(depth + 1);
        case '[':
            return parseArray(depth + 1);
        case '"': {
            auto text = parseString();
            return text ? std::optional<JsonValue>(JsonValue(std::move(*text))) : std::nullopt;
        }
        case 't':
            if (consumeWord("true")) {
                return JsonValue(true);
            }
            break;
        case 'f':
            if (consumeWord("false")) {
                return JsonValue(false);
            }
            break;
        case 'n':
            if (consumeWord("null")) {
                return JsonValue();
            }
            break;
        default:
            if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                return parseNumber();
            }
            break;
        }
        // Reached by the breaks above too, so "trie" fails at its t, because consumeWord() does
        // not move on a mismatch.
        return fail(atEnd() ? "a value is missing" : "not a JSON value");
    }

    std::optional<JsonValue> parseObject(size_t depth)
    {
        // Checked before the contents are parsed, which bounds the recursion and so the stack that
        // deeply nested input can use.
        if (depth > JsonReader::kMaxDepth) {
            return fail("nested too deeply");
        }
        ++at_;
        JsonValue::Object members;
        // A set, so that an object of many keys costs no more than its length.
        std::unordered_set<std::string> keys;
        skipWhitespace();
        if (peek() == '}') {
            ++at_;
            return JsonValue(std::move(members));
        }
        for (;;) {
            // After a comma the loop insists on another key, so {"a":1,} fails at the brace.
            skipWhitespace();
            if (peek() != '"') {
                return fail("a key in double quotes was expected");
            }
            const size_t keyAt = at_;
            auto key = parseString();
            if (!key) {
                return std::nullopt;
            }
            if (!keys.insert(*key).second) {
                at_ = keyAt;
                return fail("duplicate key " + quoteForMessage(*key));
            }
            skipWhitespace();
            if (peek() != ':') {
                return fail("':' was expected after the key");
            }
            ++at_;
            skipWhitespace();
            auto value = parseValue(depth);
            if (!value) {
                return std::nullopt;
            }
            // The key can be moved out because the set holds its own copy. Members stay in the
            // order written.
            members.emplace_back(std::move(*key), std::move(*value));
            skipWhitespace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            if (peek() == '}') {
                ++at_;
                return JsonValue(std::move(members));
            }
            return fail("',' or '}' was expected");
        }
    }

    std::optional<JsonValue> parseArray(size_t depth)
    {
        if (depth > JsonReader::kMaxDepth) {
            return fail("nested too deeply");
        }
        ++at_;
        JsonValue::Array items;
        skipWhitespace();
        if (peek() == ']') {
            ++at_;
            return JsonValue(std::move(items));
        }
        for (;;) {
            skipWhitespace();
            // After a comma a value must follow: in [1,] parseValue() meets the bracket and fails.
            auto value = parseValue(depth);
            if (!value) {
                return std::nullopt;
            }
            items.push_back(std::move(*value));
            skipWhitespace();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            if (peek() == ']') {
                ++at_;
                return JsonValue(std::move(items));
            }
            return fail("',' or ']' was expected");
        }
    }

    size_t skipDigits()
    {
        const size_t start = at_;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            ++at_;
        }
        return at_ - start;
    }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone has other
    // rules: it would take "1." or "01".
    std::optional<JsonValue> parseNumber()
    {
        const size_t start = at_;
        if (peek() == '-') {
            ++at_;
        }
        // A leading 0 must be the whole integer part: 0.5 and -0 pass, 01 fails at the 1.
        if (peek() == '0') {
            ++at_;
            if (peek() >= '0' && peek() <= '9') {
                return fail("a number may not start with 0");
            }
        } else if (skipDigits() == 0) {
            return fail("a digit was expected");
        }
        if (peek() == '.') {
            ++at_;
            if (skipDigits() == 0) {
                return fail("a digit was expected after '.'");
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') {
                ++at_;
            }
            if (skipDigits() == 0) {
                return fail("a digit was expected in the exponent");
            }
        }
        double number = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        const auto [end, status] = std::from_chars(first, last, number);
        // A number too large for a double, such as 1e999, is an error rather than infinity,
        // reported at its first character.
        if (status == std::errc::result_out_of_range || !std::isfinite(number)) {
            at_ = start;
            return fail("number out of range");
        }
        if (status != std::errc() || end != last) {
            at_ = start;
            return fail("not a number");
        }
        return JsonValue(number);
    }

    // Reads exactly four digits, highest first: "00e9" gives 14 after the e, then 14 * 16 + 9 =
    // 233. On a bad digit at_ stays on it, so the error points there.
    std::optional<unsigned> parseHex4()
    {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = unsigned(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = unsigned(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = unsigned(c - 'A' + 10);
            } else {
                fail("four hex digits were expected after \\u");
                return std::nullopt;
            }
            value = value * 16 + digit;
            ++at_;
        }
        return value;
    }

    // An escape after the backslash; surrogate halves must come as a proper pair.
    bool parseEscape(std::string& out)
    {
        const char c = peek();
        ++at_;
        switch (c) {
        case '"':
            out += '"';
            return true;
        case '\\':
            out += '\\';
            return true;
        case '/':
            out += '/';
            return true;
        case 'b':
            out += '\b';
            return true;
        case 'f':
            out += '\f';
            return true;
        case 'n':
            out += '\n';
            return true;
        case 'r':
            out += '\r';
            return true;
        case 't':
            out += '\t';
            return true;
        case 'u':
            break;
        default:
            // Steps back onto the character after the backslash. This also keeps at_ within the
            // text when the input ends there, since peek() gave '\0' and nothing was really
            // consumed.
            --at_;
            fail("unknown escape");
            return false;
        }
        // at_ is just past the u, so two back is the backslash, where surrogate errors are
        // reported.
        const size_t escapeAt = at_ - 2;
        const auto first = parseHex4();
        if (!first) {
            return false;
        }
        char32_t codePoint = *first;
        if (engine::isLowSurrogate(codePoint)) {
            at_ = escapeAt;
            fail("a low surrogate without its high half");
            return false;
        }
        if (engine::isHighSurrogate(codePoint)) {
            if (!consumeWord("\\u")) {
                at_ = escapeAt;
                fail("a high surrogate without its low half");
                return false;
            }
            const auto second = parseHex4();
            if (!second) {
                return false;
            }
            if (!engine::isLowSurrogate(*second)) {
                at_ = escapeAt;
                fail("a high surrogate without its low half");
                return false;
            }
            codePoint = engine::codePointFromSurrogates(codePoint, *second);
        }
        engine::appendUtf8(out, codePoint);
        return true;
    }

    std::optional<std::string> parseString()
    {
        // Skips the opening quote, which callers have already seen.
        ++at_;
        std::string out;
        for (;;) {
            if (atEnd()) {
                fail("the string is not closed");
                return std::nullopt;
            }
            // Unsigned, or bytes from 0x80 up could be negative and be taken for control
            // characters below.
            const auto c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c == '\\') {
                ++at_;
                if (!parseEscape(out)) {
                    return std::nullopt;
                }
                continue;
            }
            if (c < 0x20) {
                fail("a control character in a string");
                return std::nullopt;
            }
            // Raw text is copied one whole UTF-8 sequence at a time, so a multi-byte character is
            // neither split nor let through malformed; a length of 0 marks bytes that form none.
            const size_t length = engine::utf8SequenceLength(text_, at_);
            if (length == 0) {
                fail("bytes that are not UTF-8 in a string");
                return std::nullopt;
            }
            out.append(text_.substr(at_, length));
            at_ += length;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string message_;
    size_t failedAt_ = 0;
};

} // namespace

// `error` is written just on failure; after a success it holds what the caller put there.
std::optional<JsonValue> JsonReader::parse(std::string_view text, JsonError& error)
{
    return Parser(text).parseDocument(error);
}

} // namespace host
