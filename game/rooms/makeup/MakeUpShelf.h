#pragma once

#include "game/framework/ShelfDescription.h"

/// The makeup room's tool shelf: its palettes and holders, the boxes that open item lists, the clip panel
/// offered every touch, and the anchors and tilt of its brushes' drag icons.
class MakeUpShelf {
public:
    static ShelfDescription description();
};
