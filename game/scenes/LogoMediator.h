#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

/// The splash: "Default.png" over the whole window for 1.5 s, then the start screen.
class LogoMediator : public engine::Layer {
public:
    static LogoMediator* create();
    /// A new scene holding a new logo layer.
    static engine::Scene* scene();

    void onRun();
    void endCallBack();

protected:
    bool init() override;
};
