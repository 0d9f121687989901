#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what is on screen; window-sized, origin at the window's bottom-left.
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
    bool init() override;
};

} // namespace engine
