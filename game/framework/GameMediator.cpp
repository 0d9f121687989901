/*
 * Connects a layer to one-by-one touch input. The first `onEnter` builds the listener and its
 * forwarding lambdas; later entries register that same object again. The default handlers decline
 * the touch, so a subclass takes part only by overriding `onTouchBegan` to return true.
 */
#include "game/framework/GameMediator.h"

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"

GameMediator* GameMediator::create()
{
    auto* mediator = new GameMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

bool GameMediator::onTouchBegan(engine::Touch*, engine::Event*) { return false; }

void GameMediator::onTouchMoved(engine::Touch*, engine::Event*) { }

void GameMediator::onTouchEnded(engine::Touch*, engine::Event*) { }

void GameMediator::onTouchCancelled(engine::Touch*, engine::Event*) { engine::log("62"); }

void GameMediator::decodeNodeVisibleTrue(engine::Node* node)
{
    // A null node is ignored, so a call-back may be handed the result of a lookup that found
    // nothing.
    if (node) {
        node->setVisible(true);
    }
}

void GameMediator::decodeNodeVisibleFalse(engine::Node* node)
{
    if (node) {
        node->setVisible(false);
    }
}

void GameMediator::onEnter()
{
    if (!listener_) {
        listener_ = engine::EventListenerTouchOneByOne::create();
        // Through the virtual handlers, so that a subclass's override receives the touch.
        listener_->onTouchBegan
            = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
        listener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
        listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
        listener_->onTouchCancelled
            = [this](engine::Touch* touch, engine::Event* event) { onTouchCancelled(touch, event); };
        // Sits inside the first-entry branch: a later `setSwallowTouches` on the controller does
        // not reach the listener, not even after leaving the scene and entering again.
        listener_->setSwallowTouches(getSwallowTouches());
    }
    // The dispatcher ignores a listener it already holds, so entering again adds no second one.
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    Layer::onEnter();
}

void GameMediator::onExit() { Layer::onExit(); }
