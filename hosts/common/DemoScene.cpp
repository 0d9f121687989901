/*
 * Builds a layer with a draggable follower and a tappable hopper, and counts hops, drags and
 * back-key releases for the state dump. init() makes the sprites and the listeners; a touch then
 * goes through began, moved and ended, with held_ carrying what was grabbed from one call to the
 * next. A tap that ends on the hopper leads to hop(). onEnter() and onExit() keep running_ on the
 * layer that is on stage, which is how the starter's gameState hook finds the counters.
 */
#include "hosts/common/DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "hosts/common/DecimalNumbers.h"
#include "hosts/common/DemoParts.h"

namespace host {
namespace {

constexpr float kHopSeconds = 0.5f;
constexpr float kGrabScale = 1.2f;
constexpr float kGrabSeconds = 0.1f;

// A swatch stands in for a picture the asset folder lacks.
engine::Sprite* pictureOrSwatch(const char* file, engine::Color4B color)
{
    if (engine::Sprite* sprite = engine::Sprite::create(file)) {
        return sprite;
    }
    return makeSwatch(color, { 120, 120 });
}

// The bounding box is in the parent's space, so the world point is converted there first; the node
// must already have a parent.
bool isOn(const engine::Node& node, const engine::Vec2& worldPoint)
{
    return node.getBoundingBox().containsPoint(node.getParent()->convertToNodeSpace(worldPoint));
}

} // namespace

DemoScene* DemoScene::running_ = nullptr;

engine::Scene* DemoScene::createScene() { return sceneHolding(create()); }

DemoScene* DemoScene::create()
{
    auto* layer = new DemoScene();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

bool DemoScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    setName("demo");
    const engine::Size window = getContentSize();

    addBackdrop(*this, { 255, 240, 246, 255 });

    follower_ = pictureOrSwatch(kFollowerPicture, { 255, 157, 184, 255 });
    follower_->setName(kFollowerName);
    follower_->setPosition(window.width * 0.3f, window.height * 0.5f);
    addChild(follower_);

    hopper_ = pictureOrSwatch(kHopperPicture, { 110, 193, 245, 255 });
    hopper_->setName(kHopperName);
    hopper_->setPosition(window.width * 0.7f, window.height * 0.3f);
    addChild(hopper_);

    // Drawn from the seeded generator, so a fixed start time gives the same hops.
    hopHeight_ = 100 + 60 * engine::randomUnit();

    // The callbacks capture this as a plain pointer, so the listeners are registered against this
    // layer and must not outlive it.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touches->onTouchCancelled = [this](engine::Touch*, engine::Event*) { held_ = Held::Nothing; };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            engine::log("DEMO: back key %d", ++backKeys_);
        }
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DemoScene::onEnter()
{
    Layer::onEnter();
    running_ = this;
}

void DemoScene::onExit()
{
    // If another demo layer has entered before this one exits, running_ already points to that one
    // and must be left alone.
    if (running_ == this) {
        running_ = nullptr;
    }
    Layer::onExit();
}

bool DemoScene::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = touch->getLocation();
    // The hopper is drawn over the follower, so it is asked first.
    if (isOn(*hopper_, point)) {
        held_ = Held::Hopper;
        return true;
    }
    if (isOn(*follower_, point)) {
        held_ = Held::Follower;
        // Keeps the finger's grip: a follower at (170, 380) touched at (180, 390) gives an offset
        // of (-10, -10), so a finger moved to (300, 400) puts it at (290, 390) instead of snapping
        // it to the finger.
        grabOffset_ = follower_->getPosition() - convertToNodeSpace(point);
        // Reset at each grab, so that a press released without a move is not counted as a drag.
        followerMoved_ = false;
        follower_->runAction(engine::ScaleTo::create(kGrabSeconds, kGrabScale));
        return true;
    }
    return false;
}

void DemoScene::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (held_ == Held::Follower) {
        follower_->setPosition(convertToNodeSpace(touch->getLocation()) + grabOffset_);
        followerMoved_ = true;
    }
}

void DemoScene::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    // The finger must still be on the hopper at release; sliding off it first gives no hop.
    if (held_ == Held::Hopper && isOn(*hopper_, touch->getLocation())) {
        hop();
    } else if (held_ == Held::Follower) {
        follower_->runAction(engine::ScaleTo::create(kGrabSeconds, 1.0f));
        if (followerMoved_) {
            engine::log("DEMO: drag %d", ++drags_);
        }
    }
    held_ = Held::Nothing;
}

void DemoScene::hop()
{
    // A second jump started in mid-air would take the raised position as its landing point, and
    // the hopper would not return to its place.
    if (hopper_->getActionByTag(kHopTag)) {
        return;
    }
    auto* jump = engine::JumpTo::create(kHopSeconds, hopper_->getPosition(), hopHeight_, 1);
    jump->setTag(kHopTag);
    hopper_->runAction(jump);
    engine::log("DEMO: hop %d", ++hops_);
}

std::string DemoScene::stateJson() const
{
    engine::JsonWriter writer;
    writer.beginObject();
    writer.key("hops").value(hops_).key("drags").value(drags_).key("backKeys").value(backKeys_);
    writer.key("hopHeight").value(shortestDouble(hopHeight_));
    writer.endObject();
    return writer.str();
}

GameStarter makeDemoGameStarter()
{
    // The state hook asks for the running layer at each call instead of keeping a pointer, so it
    // answers {} before the layer enters and after it exits.
    GameStarter demo = makeDemoStarter(&DemoScene::createScene,
        [] { return DemoScene::getRunning() ? DemoScene::getRunning()->stateJson() : std::string("{}"); });
    demo.bannerShown = [] { engine::log("DEMO: banner shown"); };
    return demo;
}

} // namespace host
