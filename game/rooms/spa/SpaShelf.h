#pragma once

#include "game/framework/ShelfDescription.h"

/// The spa room's tool shelf: its bottles and jars, the decorations a touch passes through, the gem mask's
/// lid, and the pictures, anchors and tilts of its tools' drag icons.
class SpaShelf {
public:
    static ShelfDescription description();
};
