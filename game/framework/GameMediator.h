#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

/// The base of every touch-driven controller: a layer that, on entering the scene, installs one one-by-one
/// touch listener on itself and routes its four callbacks to the virtual touch handlers below. It also holds
/// the node references the room host, the tool framework and the rooms share; none of them is owned.
class GameMediator : public engine::Layer {
public:
    static GameMediator* create();

    /// Claims nothing: a controller that does not override this never receives moves or ends.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Writes "62" to the log and does nothing else.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The girl's node tree of the room, handed over by the room host.
    virtual engine::Node* getPlayerNode() { return PlayerNode; }
    virtual void setPlayerNode(engine::Node* node) { PlayerNode = node; }
    /// The node the current touch works on; null while no gesture, hop or fly-back is under way.
    virtual engine::Node* getClickTargetNode() { return ClickTargetNode; }
    virtual void setClickTargetNode(engine::Node* node) { ClickTargetNode = node; }
    /// Read once, when the controller enters the scene: whether the listener swallows claimed touches.
    virtual bool getSwallowTouches() { return SwallowTouches; }
    virtual void setSwallowTouches(bool swallow) { SwallowTouches = swallow; }

    /// The root of the controller's scene file (pages, boxes, buttons), set by the room.
    void setReaderUINode(engine::Node* node) { readerUINode_ = node; }
    engine::Node* getReaderUINode() const { return readerUINode_; }

    /// Shows or hides a node; rooms hand these to call-backs inside action sequences.
    void decodeNodeVisibleTrue(engine::Node* node);
    void decodeNodeVisibleFalse(engine::Node* node);

    void onEnter() override;
    void onExit() override;

protected:
    GameMediator() = default;
    ~GameMediator() override = default;

private:
    engine::Node* PlayerNode = nullptr;
    engine::Node* ClickTargetNode = nullptr;
    bool SwallowTouches = true;
    engine::Node* readerUINode_ = nullptr;
    // One listener for the controller's whole life: entering the scene again must not add a second one,
    // or every touch would arrive twice.
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
