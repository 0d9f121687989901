#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

/// The top dictionary of an XML property list ("<plist><dict>...</dict></plist>") whose values are numbers
/// (<real>, <integer>), texts (<string>) or flags (<true/>, <false/>). Nested containers and data are kept as
/// present but without a value. Locale-independent.
class PropertyList {
public:
    /// A value that is none of the three kinds (<array>, <dict>, <data>, <date>).
    struct Other { };
    using Value = std::variant<double, std::string, bool, Other>;

    /// The list, or nothing with `error` saying why: not XML, no top <dict>, a key without a value, a key given
    /// twice, an unknown element, or a number that does not read as a finite number.
    static std::optional<PropertyList> parse(const uint8_t* data, std::size_t size, std::string& error);

    bool contains(const std::string& key) const { return values_.count(key) != 0; }
    /// The value of a key, or null when absent.
    const Value* find(const std::string& key) const;

private:
    std::map<std::string, Value> values_;
};

} // namespace engine
