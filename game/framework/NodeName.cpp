/*
 * Compares node names with one text or a list of texts, case-sensitively, by substring or by
 * equality.
 */
#include "game/framework/NodeName.h"

#include <algorithm>

bool NodeName::contains(const std::string& name, std::string_view text) { return name.find(text) != std::string::npos; }

bool NodeName::containsAny(const std::string& name, std::span<const std::string_view> texts)
{
    // An empty list gives false.
    return std::any_of(texts.begin(), texts.end(), [&name](std::string_view text) { return contains(name, text); });
}

bool NodeName::containsAny(const std::string& name, std::initializer_list<std::string_view> texts)
{
    // The span only views the list's array, which lives until this call returns.
    return containsAny(name, std::span<const std::string_view>(texts.begin(), texts.size()));
}

bool NodeName::isAny(const std::string& name, std::span<const std::string_view> texts)
{
    return std::find(texts.begin(), texts.end(), std::string_view(name)) != texts.end();
}
