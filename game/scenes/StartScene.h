#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Sprite;
struct FrameEvent;
} // namespace engine

/// The title screen: the title music and animation, three girls blinking at random, a start button that rises
/// from below the screen when the animation reaches its last girl, the preload of sounds and item pictures,
/// and the way into the spa room.
class StartScene : public engine::Layer {
public:
    /// True when the screen is reached from a room rather than after the logo; set by the scene factory.
    static bool _isNoStart;
    /// The sound switch as the menu shows it; true at process start. The start screen never changes it.
    static bool isSound;

    /// A new scene holding a new start screen; `notFirstStart` is true when coming from a room.
    static engine::Scene* scene(bool notFirstStart);
    static StartScene* create();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    /// A tap ending on the risen start button opens the spa room after 0.8 s, once.
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// The back key asks the Java side for its alert.
    void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onFrameEvent(const engine::FrameEvent& event);

    /// Starts blinking a closed-eye node: hidden for 2 to 6 s (drawn anew each time), shown for 0.1 s, again.
    void zhayan(engine::Node* node, int unused);
    void zhayanEnd(engine::Node* node);
    /// Puts the rooms' item pictures that the asset folder holds into the texture cache.
    void loadResource();
    /// Starts decoding, in the background, the pictures the screen shows and preloads, so that building it only
    /// takes them; the logo asks for this while it is up.
    static void prefetchPictures();

    engine::Sprite* getStartButton() const { return startButton_; }
    /// How many "rightgirl_e" events have arrived since the screen entered the scene.
    int getGirlEventCount() const { return girlEventCount_; }

    void onEnter() override;
    void onExit() override;

protected:
    StartScene() = default;
    bool init() override;

private:
    /// Brings the start button up from below the bottom edge, in 0.3 s with a bounce.
    void raiseStartButton();
    void openSpaRoom();

    int girlEventCount_ = 0;
    bool startEnabled_ = true;
    engine::Node* title_ = nullptr;
    engine::Sprite* startButton_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
