#pragma once

#include "engine/actions/PropertyTween.h"
#include "engine/base/Color.h"

namespace engine {

/// The target's own colour tint, channel by channel.
struct ColorProperty {
    using Value = Color3B;
    static Value goal(uint8_t red, uint8_t green, uint8_t blue) { return { red, green, blue }; }
    static Value get(const Node& node);
    static void set(Node& node, const Value& color);
    static Value interpolate(const Value& start, const Value& goal, float progress);
};

/// Changes the target's own colour tint from its colour at the start to the given one.
using TintTo = PropertyTween<ColorProperty>;

extern template class PropertyTween<ColorProperty>;

} // namespace engine
