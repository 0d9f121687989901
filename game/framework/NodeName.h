#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

/// The name rules of the tool shelf: a node "contains" a text found anywhere in its name, so that numbered
/// variants ("blush_box2") share one behaviour.
class NodeName {
public:
    static bool contains(const std::string& name, std::string_view text);
    static bool containsAny(const std::string& name, std::span<const std::string_view> texts);
    static bool containsAny(const std::string& name, std::initializer_list<std::string_view> texts);
    /// True when the name equals one of the texts.
    static bool isAny(const std::string& name, std::span<const std::string_view> texts);
};
