#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;

/// Called by the scheduler with the time since the callback's last call, in seconds.
using SchedulerCallback = std::function<void(float dt)>;

/// Repeat count that never ends.
inline constexpr unsigned kRepeatForever = ~0u;

/// The scene graph's element. Children are retained by their parent and kept in draw order
/// (z-order, then order of arrival). Coordinates are points, y up.
class Node : public Ref {
public:
    static Node* create();

    // Identity.
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// A text the game can keep on any node.
    const std::string& getUserValue() const { return userValue_; }
    void setUserValue(const std::string& value) { userValue_ = value; }

    // Placement.
    int getLocalZOrder() const { return localZOrder_; }
    /// Moves the node among its siblings; it goes after siblings of the same z.
    void setLocalZOrder(int z);
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Normalised: (0, 0) the bottom-left of the content, (1, 1) its top-right.
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    /// Layers place their origin at their position and ignore the anchor for placement.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    /// The content rectangle in the parent's space, as an axis-aligned box.
    Rect getBoundingBox() const;

    /// The x scale; the game reads it as the uniform scale.
    float getScale() const { return scaleX_; }
    void setScale(float scale);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScaleX(float scale);
    void setScaleY(float scale);
    void setScale(float scaleX, float scaleY);
    /// Degrees, clockwise on screen.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // Appearance.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    /// The node's own opacity, 0..255.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    /// The opacity drawn: the node's own, times the parent's displayed opacity when cascading.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    /// On by default: children draw with this node's displayed opacity multiplied in.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    /// Off by default.
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);

    // Hierarchy.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children in draw order.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Stops the node's actions and timers (cleanup) and releases it from its parent.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // Transforms.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    /// World point to the node's space (origin at the content's bottom-left).
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The same, with the origin at the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // Running state: a node runs while it is in the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // Actions (see engine/actions).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers (see Scheduler). A key names the callback on this node.
    void schedule(SchedulerCallback callback, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Drawing.
    /// Draws this subtree: children of negative z, then itself, then the rest. Invisible nodes draw nothing.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws this node alone with the given node-to-world transform; plain nodes draw nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    /// The order a child arrived in, for stable draw order among equal z.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    /// Recomputes displayed opacity and colour of this node and, where cascading, its subtree.
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void sortIntoPlace(Node* child);
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;

    // What every frame's walk reads of every node, together at the node's start: the walk's time goes in fetching
    // nodes from memory.
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    bool visible_ = true;
    std::string name_;
    int tag_ = -1;
    std::string userValue_;
    uint64_t orderOfArrival_ = 0;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchorPointForPosition_ = false;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_ = Color3B::white();
    Color3B displayedColor_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = false;
    bool running_ = false;
    Node* parent_ = nullptr;
    // The children, each held for as long as the copy lives: walks that call out (enter, exit, cleanup) go over
    // this, so a call that removes a child, even the last hold on it, leaves the walk sound.
    std::vector<RefPtr<Node>> heldChildren() const;
};

} // namespace engine
