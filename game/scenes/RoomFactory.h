#pragma once

#include "game/framework/HouseType.h"

#include <vector>

namespace engine {
class Node;
}
class ButtonMediator;

/// Makes the parts of the rooms that the scene flow puts on screen without knowing them: each room's
/// controller and the photo layer. A room that has no controller of its own yet gets the bare tool shelf.
class RoomFactory {
public:
    /// The controller of `room` (autoreleased), or null for a number outside 1 to 4. `refresh` is the spa and
    /// makeup controllers' refresh flag.
    static ButtonMediator* createController(houseType room, bool refresh);
    /// The photo layer the menu's photo button opens (autoreleased), or null when it cannot be made.
    static engine::Node* createPhotoLayer();
    /// The scene files the room host loads when it builds `room`: backdrop, girl and the controller's own.
    static std::vector<const char*> sceneFilesOf(houseType room);
};
