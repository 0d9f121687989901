#pragma once

#include "engine/base/Vec2.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Touch;
}

/// What one room's tool shelf is made of, told by node name. The room hands it to its controller when it is
/// built; the shelf's touch rules (ButtonMediator) and its drag icons (DropMediator) know no tool but these.
/// "Is" means the name equals the text, "contains" that the text is found anywhere in it (NodeName). Left empty,
/// every node of the shelf is an ordinary tool with a copy of itself as its icon.
struct ShelfDescription {
    using Names = std::vector<std::string_view>;

    /// The table top every room's shelf lies on: a touch may work on it, but it has no shadow and never leaves.
    static constexpr std::string_view tableTop = "zhuomian_mask";

    /// Is `tool`: the drag icon is this picture rather than a copy of the tool.
    struct IconPicture {
        std::string_view tool;
        const char* file;
    };
    /// The point of the icon held under the finger, so that the tool's tip sits where the room paints.
    struct IconAnchor {
        std::string_view text;
        bool whole; // the name must equal the text, not just contain it
        engine::Vec2 anchor;
    };
    /// Contains `text` (the empty text matches every name): the icon turns to these degrees, or stays as it is.
    struct IconTilt {
        std::string_view text;
        std::optional<float> degrees;
    };
    /// Contains `lid`: a press on it picks up its sibling named `tool`.
    struct Lid {
        std::string_view lid;
        std::string_view tool;
    };

    /// Is: decorations a touch passes through to the tool below them.
    Names passThrough;
    /// Is: tools a press only flashes and a tap treats as a container.
    Names flashOnly;
    /// Contains: holders and palettes; a tap makes the nearest tool hop, a swipe scrolls the shelf.
    Names containers;
    /// Contains: boxes that open an item list; a press flashes them.
    Names listBoxes;
    /// Is: boxes that stay the click target when the room refuses their press, so that their tap still counts.
    Names keptWhenRefused;
    /// Contains: everything on the shelf that never leaves it.
    Names notDraggable;
    /// Contains: tools that leave their box by a move in any direction, not only upward.
    Names leaveAnyWay;
    /// Contains: tools whose shadow goes for 0.3 s after a gesture on them, unless they contain one of
    /// `shadowBlinkExceptions`.
    Names shadowBlinkers;
    Names shadowBlinkExceptions;
    std::vector<Lid> lids;
    /// Is: tools whose icon goes at the drop without flying home.
    Names landWithoutFlight;
    std::vector<IconPicture> iconPictures;
    /// The first matching row wins.
    std::vector<IconAnchor> iconAnchors;
    /// The first matching row wins; no row, no tilt.
    std::vector<IconTilt> iconTilts;
    /// Offered every touch begin the menu declines, before the shelf looks for a tool; may be empty.
    std::function<void(engine::Touch* touch)> touchPrelude;
};
