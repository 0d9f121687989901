#pragma once

#include "engine/actions/PropertyTween.h"
#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

/// The target's own opacity (0..255).
struct OpacityProperty {
    using Value = uint8_t;
    static Value get(const Node& node);
    static void set(Node& node, Value opacity);
    static Value interpolate(Value start, Value goal, float progress) { return mixChannel(start, goal, progress); }
};
struct FullOpacity : OpacityProperty {
    static Value goal() { return 255; }
};
struct NoOpacity : OpacityProperty {
    static Value goal() { return 0; }
};

/// Changes the target's own opacity from its value at the start to the given one (0..255).
using FadeTo = PropertyTween<OpacityProperty>;
/// Fades to full opacity (255) from the opacity at the start: create(duration).
using FadeIn = PropertyTween<FullOpacity>;
/// Fades to opacity 0 from the opacity at the start: create(duration).
using FadeOut = PropertyTween<NoOpacity>;

extern template class PropertyTween<OpacityProperty>;
extern template class PropertyTween<FullOpacity>;
extern template class PropertyTween<NoOpacity>;

} // namespace engine
