#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Writes one compact JSON value, element by element: writer.beginObject().key("id").value(3).endObject().
/// Misuse (a value in an object without its key, a close that does not match) is an assertion.
class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    /// The name of the next value; only directly inside an object.
    JsonWriter& key(std::string_view name);

    /// A string; bytes that are not valid UTF-8 are written as the code points of their Latin-1 reading,
    /// so the output is always valid UTF-8.
    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    /// The shortest text that reads back as the same double; NaN and infinities become null.
    JsonWriter& value(double number);
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& value(T number)
    {
        if constexpr (std::signed_integral<T>) {
            return integer(static_cast<int64_t>(number));
        } else {
            return unsignedInteger(static_cast<uint64_t>(number));
        }
    }
    JsonWriter& null();
    /// Text that already is one complete JSON value, such as another writer's result.
    JsonWriter& rawValue(std::string_view json);

    /// The text written so far; a complete document once every object and array is closed.
    const std::string& str() const { return out_; }
    bool isComplete() const { return open_.empty() && !out_.empty(); }

private:
    struct Level {
        bool isObject = false;
        bool hasItems = false;
        bool awaitingValue = false;
    };

    void beforeValue();
    JsonWriter& integer(int64_t number);
    JsonWriter& unsignedInteger(uint64_t number);
    JsonWriter& close(bool isObject, char bracket);

    std::string out_;
    std::vector<Level> open_;
};

} // namespace engine
