#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <string>

namespace engine {
class Node;
}
class MaskMediator;

/// What every spa tool family works with: the girl's nodes, her eyes and the particle effect that follows the drag
/// icon.
class SpaStage {
public:
    /// Opacity marks progress: 255 untouched, 254 being taken away, so nothing is worked on twice.
    static constexpr uint8_t kUntouched = 255;
    static constexpr uint8_t kTouched = 254;

    /// The girl's direct child of that name, or null.
    static engine::Node* girlChild(MaskMediator& room, const std::string& name);
    static void closeEyes();
    static void openEyes();
    /// Starts the named particle effect at a world point, owned by the drag icon, in the room.
    static void addIconEffect(MaskMediator& room, const std::string& name, const engine::Vec2& position);
    static void moveIconEffect(MaskMediator& room, const engine::Vec2& position);
    static void removeIconEffect(MaskMediator& room);
};
