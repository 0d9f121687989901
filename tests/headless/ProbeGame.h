#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/EventDispatcher.h"
#include "hosts/common/GameStarter.h"

#include <cstdint>
#include <string>
#include <vector>

/// A stand-in game for host tests: one full-window layer that claims every touch and records what reaches it
/// and when, a 100 x 100 node "button" at (100, 100) that hides and moves away when a touch begins on it, and a
/// sprite showing "probe/picture.png" at (400, 400). Hooks are recorded too.
struct ProbeGame {
    struct Received {
        std::string what; ///< "begin", "move", "end", "cancel", "key", "background", "foreground", "banner"
        uint64_t frame = 0; ///< the scene manager's frame count when it arrived
        engine::Vec2 point;
        int finger = 0; ///< the touch's id
    };

    static constexpr const char* kPicture = "probe/picture.png";

    /// Launches into a new probe scene; `received` collects until the probe is torn down.
    host::GameStarter starter();

    std::vector<Received> received;
    std::vector<Received> ofKind(const std::string& what) const;
};
