#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "hosts/common/GameStarter.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
class Sprite;
} // namespace engine

namespace host {

/// The name of the demos' backdrop node.
inline constexpr const char* kDemoBackdropName = "backdrop";

/// A sprite of one colour, `size` points (whole points, rounded down); its texture comes from pixels ("").
engine::Sprite* makeSwatch(engine::Color4B color, engine::Size size);
/// A swatch the size of `layer` behind its other children (z -1), anchored at its corner, named "backdrop".
void addBackdrop(engine::Node& layer, engine::Color4B color);
/// A new scene holding `layer`; an empty one when the layer could not be made (null).
engine::Scene* sceneHolding(engine::Node* layer);

/// A demo as a game: launch seeds the random numbers and runs the scene `createScene` makes at 60 frames a
/// second, background and foreground stop and restart the frame loop, `gameState` gives the dump's value.
GameStarter makeDemoStarter(std::function<engine::Scene*()> createScene, std::function<std::string()> gameState);

} // namespace host
