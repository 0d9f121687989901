/*
 * Turns the top dictionary of an XML property list into a map of typed values. The parser walks
 * the dictionary's children in pairs, a key and then its value, and stops at the first mistake
 * with a message and no partial list. Lookups afterwards only read the map.
 */
#include "engine/particles/PropertyList.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

namespace engine {
namespace {

// Spaces are trimmed by hand because from_chars skips none, and the number must then use up the
// whole text. " 12 " gives 12, while "", "12px", "+5" and "inf" give nothing.
std::optional<double> readNumber(const char* text)
{
    const char* begin = text;
    const char* end = text + std::strlen(text);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && isSpace(*begin)) {
        ++begin;
    }
    while (end > begin && isSpace(end[-1])) {
        --end;
    }
    double value = 0;
    const auto [stop, status] = std::from_chars(begin, end, value);
    if (begin == end || status != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<PropertyList> PropertyList::parse(const uint8_t* data, std::size_t size, std::string& error)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return std::nullopt;
    }
    const pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return std::nullopt;
    }
    PropertyList list;
    // Each round handles one pair: `key` is moved onto the value at the end, so the loop's own
    // step goes past it to the next key.
    for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
        // Stray text between elements is passed over.
        if (key.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(key.name(), "key") != 0) {
            error = std::string("<") + key.name() + "> where a <key> belongs";
            return std::nullopt;
        }
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        const std::string name = key.text().get();
        // Catches both a key at the end of the dictionary and two keys in a row, where the second
        // would otherwise be taken as the value.
        if (!value || std::strcmp(value.name(), "key") == 0) {
            error = "key \"" + name + "\" has no value";
            return std::nullopt;
        }
        const std::string kind = value.name();
        Value parsedValue;
        if (kind == "real" || kind == "integer") {
            const auto number = readNumber(value.text().get());
            if (!number) {
                error = "key \"" + name + "\" holds \"" + value.text().get() + "\", not a number";
                return std::nullopt;
            }
            parsedValue = *number;
        } else if (kind == "string") {
            parsedValue = std::string(value.text().get());
        } else if (kind == "true" || kind == "false") {
            parsedValue = kind == "true";
        } else if (kind == "array" || kind == "dict" || kind == "data" || kind == "date") {
            // What is inside is not looked at, so an unknown element nested there does not fail
            // the list.
            parsedValue = Other {};
        } else {
            error = "key \"" + name + "\" has an unknown <" + kind + ">";
            return std::nullopt;
        }
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!list.values_.emplace(name, std::move(parsedValue)).second) {
            error = "key \"" + name + "\" is given twice";
            return std::nullopt;
        }
        key = value;
    }
    return list;
}

// The pointer leads into the map, so it must not outlive the list.
const PropertyList::Value* PropertyList::find(const std::string& key) const
{
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

} // namespace engine
