#pragma once

#include <string>
#include <string_view>

namespace engine {
class Touch;
}
class MaskMediator;

/// One of the spa room's tools, told apart by the exact node name of the tool bar, and what it does: when it is
/// picked up, on every move of its drag icon, and when it is put down. A step that is null does nothing. The
/// containers, lids, dishes and the table top are no tools.
struct SpaTool {
    using Step = void (*)(MaskMediator& room, engine::Touch* touch);

    std::string_view name;
    Step pickUp;
    Step move;
    Step putDown;
    /// The sponge, the mask brush and the gem mask: a tap on one ends its stroke.
    bool paintsMask;
};

/// The spa room's tool table; each family's steps live in its own file (SpaMasks, SpaEyePieces, SpaSkinTools,
/// SpaPowder).
class SpaTools {
public:
    /// The tool of that node name, or null.
    static const SpaTool* find(const std::string& name);
};
