#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

/// One parsed JSON value. Objects keep their members in the order they were written.
class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default;
    explicit JsonValue(bool flag)
        : data_(flag)
    {
    }
    explicit JsonValue(double number)
        : data_(number)
    {
    }
    explicit JsonValue(std::string text)
        : data_(std::move(text))
    {
    }
    explicit JsonValue(Array items)
        : data_(std::move(items))
    {
    }
    explicit JsonValue(Object members)
        : data_(std::move(members))
    {
    }

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isBool() const { return getType() == Type::Bool; }
    bool isNumber() const { return getType() == Type::Number; }
    bool isString() const { return getType() == Type::String; }
    bool isArray() const { return getType() == Type::Array; }
    bool isObject() const { return getType() == Type::Object; }

    /// The accessors assert the type; check it first.
    bool asBool() const { return std::get<bool>(data_); }
    double asNumber() const { return std::get<double>(data_); }
    const std::string& asString() const { return std::get<std::string>(data_); }
    const Array& asArray() const { return std::get<Array>(data_); }
    const Object& asObject() const { return std::get<Object>(data_); }

    /// The member of an object by key, or null when absent or when this is not an object.
    const JsonValue* find(std::string_view key) const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> data_;
};

/// "null", "boolean", "number", "string", "array" or "object", for messages.
const char* jsonTypeName(JsonValue::Type type);

} // namespace host
