#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A window-sized node whose origin sits at its position (its anchor does not move it).
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
    bool init() override;
};

} // namespace engine
