#pragma once

#include "engine/scene/Layer.h"
#include "hosts/common/DemoParts.h"
#include "hosts/common/GameStarter.h"

#include <string>

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
} // namespace engine

namespace host {

/// A small scene the hosts run until the game is wired in: a star ("follower") that follows the finger while
/// dragged and a button ("hopper") that hops when tapped, on a pale backdrop ("backdrop"). It uses the built
/// pictures when they are there and plain swatches when not.
class DemoScene : public engine::Layer {
public:
    static constexpr const char* kBackdropName = kDemoBackdropName;
    static constexpr const char* kFollowerName = "follower";
    static constexpr const char* kHopperName = "hopper";
    static constexpr const char* kFollowerPicture = "brivane/anniu/anniu9.png";
    static constexpr const char* kHopperPicture = "brivane/start/button_start.png";
    /// The tag of the hop action; a tap during a hop is ignored.
    static constexpr int kHopTag = 7;

    /// A scene holding a new demo layer.
    static engine::Scene* createScene();
    static DemoScene* create();
    /// The demo layer in the running scene, or null.
    static DemoScene* getRunning() { return running_; }

    int getHopCount() const { return hops_; }
    int getDragCount() const { return drags_; }
    /// The dump's "game" value: {"hops","drags","backKeys","hopHeight"}.
    std::string stateJson() const;

    void onEnter() override;
    void onExit() override;

protected:
    DemoScene() = default;
    bool init() override;

private:
    enum class Held { Nothing, Follower, Hopper };

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void hop();

    static DemoScene* running_;
    engine::Sprite* follower_ = nullptr;
    engine::Sprite* hopper_ = nullptr;
    Held held_ = Held::Nothing;
    engine::Vec2 grabOffset_;
    bool followerMoved_ = false;
    int hops_ = 0;
    int drags_ = 0;
    int backKeys_ = 0;
    float hopHeight_ = 0;
};

/// The demo as a game: launch seeds the random numbers and runs the demo scene at 60 frames a second,
/// background and foreground stop and restart the frame loop, the banner writes a log line.
GameStarter makeDemoGameStarter();

} // namespace host
