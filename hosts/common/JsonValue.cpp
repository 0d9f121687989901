/*
 * Looks up object members by key and names the value types for messages.
 */
#include "hosts/common/JsonValue.h"

namespace host {

const JsonValue* JsonValue::find(std::string_view key) const
{
    if (!isObject()) {
        return nullptr;
    }
    // Members sit in a plain vector, so the lookup is a linear scan; if a key is stored twice, the
    // first one wins.
    for (const auto& [name, value] : asObject()) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

const char* jsonTypeName(JsonValue::Type type)
{
    switch (type) {
    case JsonValue::Type::Null:
        return "null";
    case JsonValue::Type::Bool:
        return "boolean";
    case JsonValue::Type::Number:
        return "number";
    case JsonValue::Type::String:
        return "string";
    case JsonValue::Type::Array:
        return "array";
    case JsonValue::Type::Object:
        return "object";
    }
    return "value";
}

} // namespace host
