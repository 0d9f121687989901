/*
 * Keeps a tree of nodes sorted for drawing and passes placement, opacity, colour and running state
 * down it. Adding, removing and changing z all go through a few private helpers, which keep each
 * child list sorted by z and balance every retain with one release. Displayed opacity and colour
 * are stored and pushed down at once when something changes, while transforms are worked out on
 * demand. Entering and leaving the running scene resumes or pauses the node's actions and timers,
 * which live in shared managers keyed by the node. Drawing then walks the sorted lists from the
 * top, handing each child its parent's world transform.
 */
#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Shared by all parents. It starts at 1, so 0 marks a node that has neither been added nor had its
// z set. Drawing follows the position in `children_`; this number only records the order.
uint64_t nextOrderOfArrival = 1;

} // namespace

Node* Node::create()
{
    auto* node = new Node();
    return autoreleaseIfInitialised(node, node->init());
}

Node::Node() = default;

// A child held elsewhere outlives this node, so its parent pointer is cleared before the release,
// which may destroy it. Children get no exit or cleanup call here. The managers refer to targets
// by address, so their entries must go before the memory does.
Node::~Node()
{
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    ActionManager::getInstance().removeAllActionsFromTarget(this);
    Scheduler::getInstance().unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
}

// Setting the z a node already has still moves it: with A and B both at 0, A.setLocalZOrder(0)
// leaves the order B, A.
void Node::setLocalZOrder(int z)
{
    localZOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival++;
    if (parent_) {
        parent_->sortIntoPlace(this);
    }
}

// Transforms are computed from the fields at each use, so the placement setters have nothing
// cached to invalidate.
void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const
{
    return { anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height };
}

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScaleX(float scale) { scaleX_ = scale; }
void Node::setScaleY(float scale) { scaleY_ = scale; }
void Node::setScale(float scaleX, float scaleY)
{
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) { rotation_ = degrees; }

void Node::setOpacity(uint8_t opacity)
{
    opacity_ = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setColor(const Color3B& color)
{
    color_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

// Children store the values they were last given, so switching the flag has to push new ones down
// at once.
void Node::setCascadeOpacityEnabled(bool enabled)
{
    cascadeOpacity_ = enabled;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setCascadeColorEnabled(bool enabled)
{
    cascadeColor_ = enabled;
    updateDisplayedColor(parentDisplayedColor());
}

// 255 is the neutral factor, used for a root and under a parent that does not cascade.
uint8_t Node::parentDisplayedOpacity() const
{
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const
{
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::white();
}

// The product is taken as int, at most 65025, and the division rounds down: 200 under a parent at
// 128 shows as 100. The walk goes on with 255 when cascading is off, so children dimmed earlier
// return to their own opacity.
void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    const uint8_t passedOn = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(passedOn);
    }
}

// Works as for opacity, channel by channel, with white as the neutral factor.
void Node::updateDisplayedColor(const Color3B& parentColor)
{
    displayedColor_ = { static_cast<uint8_t>(color_.r * parentColor.r / 255),
        static_cast<uint8_t>(color_.g * parentColor.g / 255), static_cast<uint8_t>(color_.b * parentColor.b / 255) };
    const Color3B passedOn = cascadeColor_ ? displayedColor_ : Color3B::white();
    for (Node* child : children_) {
        child->updateDisplayedColor(passedOn);
    }
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// The shorter overloads read the child before the null check is reached, hence the fallback values
// here. Passing the child's own tag on keeps it unchanged.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) {
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child) {
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

// The child must have no parent: it is refused with a warning rather than moved, so a caller
// moving a node detaches it first. The retain here is paired with the release in detachChild or
// the destructor.
void Node::insertChild(Node* child, int localZOrder)
{
    if (child->parent_) {
        warn("NODE: cannot add \"%s\", it already has a parent", child->name_.c_str());
        return;
    }
    if (child == this) {
        warn("NODE: cannot add a node to itself");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    // Finds the first sibling of greater z, so equals stay in order of arrival: a 0 added to -1,
    // 0, 0, 2 goes in just before the 2.
    const auto place = std::upper_bound(children_.begin(), children_.end(), localZOrder,
        [](int z, const Node* sibling) { return z < sibling->localZOrder_; });
    children_.insert(place, child);
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
    // Comes last, so the child's enter code finds it linked, sorted and with its displayed values
    // set.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The child already carries its new z, so the list may be out of order until it is taken out; the
// binary search needs the sorted rest.
void Node::sortIntoPlace(Node* child)
{
    const auto current = std::find(children_.begin(), children_.end(), child);
    if (current == children_.end()) {
        return;
    }
    children_.erase(current);
    const auto place = std::upper_bound(children_.begin(), children_.end(), child->localZOrder_,
        [](int z, const Node* sibling) { return z < sibling->localZOrder_; });
    children_.insert(place, child);
}

// Looks at direct children only; when several share the tag, the first in draw order is returned.
Node* Node::getChildByTag(int tag) const
{
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

// The pointer is only compared until it is found, so null or another node's child is ignored.
void Node::removeChild(Node* child, bool cleanup)
{
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        detachChild(static_cast<size_t>(found - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The list is tested afresh each round because a child's exit code may add or remove siblings.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, cleanup);
    }
}

void Node::detachChild(size_t index, bool cleanup)
{
    Node* child = children_[index];
    // The child's exit steps may run game code that edits this node's children, so the child
    // leaves the list only afterwards, wherever it then is.
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    const auto found = std::find(children_.begin(), children_.end(), child);
    // Exit or cleanup code has already detached the child, and that call gave up this node's hold;
    // releasing again would drop someone else's.
    if (found == children_.end()) {
        return;
    }
    children_.erase(found);
    child->parent_ = nullptr;
    child->release();
}

// The anchor is the fixed point of scale and rotation. A 100 x 50 node anchored at (0.5, 0.5), at
// (200, 100) and turned 90 degrees, has a, b, c, d = 0, -1, 1, 0 and its anchor at (50, 25), so tx
// = 200 - 25 = 175 and ty = 100 + 50 = 150.
AffineTransform Node::getNodeToParentTransform() const
{
    const float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform transform { cosine * scaleX_, -sine * scaleX_, sine * scaleY_, cosine * scaleY_, 0, 0 };
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    // Shifting by the anchor puts the content's origin at the position while unscaled and
    // unrotated; scale and rotation still work about the anchor.
    if (ignoreAnchorPointForPosition_) {
        origin += anchor;
    }
    transform.tx = origin.x - (transform.a * anchor.x + transform.c * anchor.y);
    transform.ty = origin.y - (transform.b * anchor.x + transform.d * anchor.y);
    return transform;
}

// Composes from the node outwards, child before ancestor, and costs one transform per level on
// each call.
AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        transform = transform.concat(ancestor->getNodeToParentTransform());
    }
    return transform;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// `running_` is set before the children enter, so actions or timers their code starts on this node
// are not paused. A child that was removed and added back during the walk has already been entered
// by insertChild, hence the check.
void Node::onEnter()
{
    running_ = true;
    ActionManager::getInstance().resumeTarget(this);
    Scheduler::getInstance().resumeTarget(this);
    for (const RefPtr<Node>& child : heldChildren()) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish()
{
    for (const RefPtr<Node>& child : heldChildren()) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Pauses rather than removes, so a node detached without cleanup picks up its actions and timers
// when it enters again. With `running_` already false, a child added during the walk is not
// entered.
void Node::onExit()
{
    ActionManager::getInstance().pauseTarget(this);
    Scheduler::getInstance().pauseTarget(this);
    running_ = false;
    for (const RefPtr<Node>& child : heldChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : heldChildren()) {
        if (child->parent_ == this) {
            child->cleanup();
        }
    }
}

std::vector<RefPtr<Node>> Node::heldChildren() const { return { children_.begin(), children_.end() }; }

// Outside the running scene the action is added paused and waits for onEnter to resume it.
Action* Node::runAction(Action* action)
{
    if (action) {
        ActionManager::getInstance().addAction(action, this, !running_);
    }
    return action;
}

void Node::stopAllActions() { ActionManager::getInstance().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::getInstance().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::getInstance().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { ActionManager::getInstance().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::getInstance().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const
{
    return ActionManager::getInstance().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(SchedulerCallback callback, const std::string& key) { schedule(std::move(callback), 0, key); }

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

// The other overloads and scheduleOnce end here. As with actions, a callback scheduled while the
// node is not running stays paused until onEnter.
void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay, const std::string& key)
{
    Scheduler::getInstance().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key)
{
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Scheduler::getInstance().unschedule(key, this); }
void Node::unscheduleAllCallbacks() { Scheduler::getInstance().unscheduleAllForTarget(this); }
bool Node::isScheduled(const std::string& key) const { return Scheduler::getInstance().isScheduled(key, this); }

// The list is sorted by z, so one index serves both loops: with children at -1, 0 and 3, the first
// is drawn, then this node, then the other two over it. An invisible node hides its whole subtree.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!visible_) {
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    size_t index = 0;
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        children_[index]->visit(renderer, nodeToWorld);
    }
    draw(renderer, nodeToWorld);
    for (; index < children_.size(); ++index) {
        children_[index]->visit(renderer, nodeToWorld);
    }
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) { }

} // namespace engine
