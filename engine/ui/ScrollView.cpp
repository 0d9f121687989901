/*
 * Moves a container node inside a clipped view by finger, by fling or by a MoveTo action. A touch
 * ends in either a fling or releaseContent, which springs the content back into range. Each tick
 * advances the fling and then picks up what an action moved. Position changes are reported through
 * notifyIfMoved, which compares the container with notifiedOffset_ and tells the subclass before
 * the delegate. An animated scroll stops a fling when it starts, and a drag past the slop stops
 * the animated scroll.
 */
#include "engine/ui/ScrollView.h"

#include "engine/actions/MoveActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A fling is measured per 60th of a second whatever the frame rate, so it travels as far on every host.
constexpr float kReferenceFrame = 1.0f / 60.0f;
// At one step per reference frame, a fling of 20 points falls below the 1-point stop after 59
// steps, about a second.
constexpr float kFlingDecayPerFrame = 0.95f;
constexpr float kFlingStopDistance = 1.0f;
// How far, as a share of the view, a fling may carry the content past its range before it springs back.
constexpr float kFlingOvershoot = 0.2f;
const char* const kTickKey = "ScrollView.tick";

} // namespace

ScrollView* ScrollView::create(const Size& viewSize)
{
    auto* view = new ScrollView();
    return autoreleaseIfInitialised(view, view->initWithViewSize(viewSize));
}

ScrollView::ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize)
{
    if (!Layer::init()) {
        return false;
    }
    setViewSize(viewSize);
    container_ = Node::create();
    addChild(container_);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // These call the virtual handlers, so a table's overrides receive the touches without a
    // listener of their own.
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void ScrollView::setViewSize(const Size& size)
{
    viewSize_ = size;
    setContentSize(size);
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    // Taking the present offset as already reported keeps the first tick from announcing a scroll
    // that did not happen.
    notifiedOffset_ = getContentOffset();
    schedule([this](float dt) { tick(dt); }, kTickKey);
}

void ScrollView::onExit()
{
    forgetTouch();
    stopDeceleration();
    Layer::onExit();
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible()) {
        return;
    }
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    // The clip needs this node's own transform, while Layer::visit is given the parent's. Push and
    // pop must stay paired, or the clip would reach nodes drawn later.
    renderer.pushClipRect(nodeToWorld.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(renderer, parentToWorld);
    renderer.popClipRect();
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    const Vec2 target = bounceable_ ? offset : clampedOffset(offset);
    if (animated) {
        setContentOffsetInDuration(target, kAnimatedScrollDuration);
        return;
    }
    stopAnimatedScroll();
    // A fling left running would carry the content off the target at the next tick.
    stopDeceleration();
    placeContent(target);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    stopAnimatedScroll();
    stopDeceleration();
    animatedScroll_ = MoveTo::create(std::max(0.0f, seconds), offset);
    container_->runAction(animatedScroll_);
}

Vec2 ScrollView::minContainerOffset() const
{
    const Size& content = container_->getContentSize();
    return { viewSize_.width - content.width * container_->getScaleX(),
        viewSize_.height - content.height * container_->getScaleY() };
}

Vec2 ScrollView::maxContainerOffset() const { return {}; }

Vec2 ScrollView::clampedOffset(const Vec2& offset) const
{
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // Content smaller than the view puts low above high, which std::clamp does not allow, so one
    // end is chosen: left for x, top for y. In a view 480 high, content 100 high sits at y 380;
    // content 1000 high has the range -520 to 0, so -600 becomes -520.
    const float x = low.x > high.x ? high.x : std::clamp(offset.x, low.x, high.x);
    const float y = low.y > high.y ? low.y : std::clamp(offset.y, low.y, high.y);
    return { x, y };
}

void ScrollView::setTouchEnabled(bool enabled)
{
    touchEnabled_ = enabled;
    if (!enabled && touchId_) {
        forgetTouch();
        releaseContent();
    }
}

bool ScrollView::isTrackedTouch(const Touch* touch) const { return touchId_ && *touchId_ == touch->getId(); }

bool ScrollView::containsWorldPoint(const Vec2& worldPoint) const
{
    return Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::isShownInTree() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch)
{
    if (!touchEnabled_ || touchId_ || !isRunning() || !isShownInTree() || !containsWorldPoint(touch->getLocation())) {
        return false;
    }
    touchId_ = touch->getId();
    touchMoved_ = false;
    lastTouchPoint_ = touch->getLocation();
    // Without this, a first move in the same frame as the previous touch's final move would add to
    // that old delta.
    lastMoveDelta_ = {};
    // A finger put on flung content catches it.
    stopDeceleration();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    const Vec2 point = touch->getLocation();
    if (!touchMoved_) {
        // lastTouchPoint_ stays at the start while the finger is inside the slop, so the first
        // counted delta holds the whole way: straying 8 and then 12 points gives nothing and then
        // 12.
        if (point.distance(touch->getStartLocation()) <= kTapSlop) {
            return;
        }
        // From here the content follows the finger exactly, slop included, and takes over from any animation.
        touchMoved_ = true;
        stopAnimatedScroll();
    }
    // Both points are converted to the view's space, so the content keeps pace with the finger in
    // a scaled view too.
    const Vec2 delta = alongAxis(convertToNodeSpace(point) - convertToNodeSpace(lastTouchPoint_));
    lastTouchPoint_ = point;
    const uint64_t frame = SceneManager::getInstance().getTotalFrames();
    // Several moves in one frame add up: 4 and 6 points count as 10 for that frame.
    lastMoveDelta_ = frame == lastMoveFrame_ ? lastMoveDelta_ + delta : delta;
    lastMoveFrame_ = frame;
    moveContentBy(delta);
}

void ScrollView::onTouchEnded(Touch* touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    // A finger that rested for a whole frame before lifting does not fling.
    const bool fling
        = touchMoved_ && SceneManager::getInstance().getTotalFrames() - lastMoveFrame_ <= 1 && lastMoveDelta_ != Vec2();
    forgetTouch();
    if (fling) {
        const auto interval = static_cast<float>(SceneManager::getInstance().getAnimationInterval());
        // At an interval of 1/30 second, 30 points in a frame become 15 per reference frame.
        flingDistance_ = lastMoveDelta_ * (kReferenceFrame / interval);
        decelerating_ = true;
    } else {
        releaseContent();
    }
}

void ScrollView::onTouchCancelled(Touch* touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    forgetTouch();
    releaseContent();
}

void ScrollView::forgetTouch()
{
    touchId_.reset();
    touchMoved_ = false;
}

Vec2 ScrollView::alongAxis(const Vec2& delta) const
{
    return direction_ == Direction::Horizontal ? Vec2(delta.x, 0) : Vec2(0, delta.y);
}

void ScrollView::moveContentBy(const Vec2& delta)
{
    const Vec2 offset = getContentOffset() + delta;
    placeContent(bounceable_ ? offset : clampedOffset(offset));
}

void ScrollView::placeContent(const Vec2& offset)
{
    container_->setPosition(offset);
    notifyIfMoved();
}

void ScrollView::notifyIfMoved()
{
    const Vec2 offset = getContentOffset();
    if (offset == notifiedOffset_) {
        return;
    }
    // Stored before the callbacks run, so a callback that sets the same offset again returns at
    // the test above instead of recursing.
    notifiedOffset_ = offset;
    onContentOffsetChanged();
    if (delegate_) {
        delegate_->scrollViewDidScroll(this);
    }
}

void ScrollView::releaseContent()
{
    // An animated scroll under way already knows where the content goes.
    if (isAnimatedScrollRunning()) {
        return;
    }
    // Offset 30 in a range of -520 to 0 goes back to 0; an offset already in range starts no
    // action.
    const Vec2 target = clampedOffset(getContentOffset());
    if (target != getContentOffset()) {
        setContentOffsetInDuration(target, kAnimatedScrollDuration);
    }
}

void ScrollView::stepDeceleration(float dt)
{
    const float frames = dt / kReferenceFrame;
    const Vec2 offset = getContentOffset() + flingDistance_ * frames;
    // The decay is raised to the elapsed frames, so a tick of two reference frames keeps 0.95
    // squared, 0.9025, of the speed.
    flingDistance_ = flingDistance_ * std::pow(kFlingDecayPerFrame, frames);
    const Vec2 inRange = clampedOffset(offset);
    if (!bounceable_) {
        placeContent(inRange);
        // A changed offset means the edge was reached, and the rest of the fling is dropped there.
        if (inRange != offset || flingDistance_.length() < kFlingStopDistance) {
            stopDeceleration();
        }
        return;
    }
    placeContent(offset);
    // In a view 480 high, the spring-back starts once the content is more than 96 points out, or
    // earlier if the speed runs out first.
    const bool farOut = std::abs(offset.x - inRange.x) > viewSize_.width * kFlingOvershoot
        || std::abs(offset.y - inRange.y) > viewSize_.height * kFlingOvershoot;
    if (farOut || flingDistance_.length() < kFlingStopDistance) {
        stopDeceleration();
        releaseContent();
    }
}

void ScrollView::stopAnimatedScroll()
{
    if (animatedScroll_) {
        container_->stopAction(animatedScroll_);
        animatedScroll_.reset();
    }
}

bool ScrollView::isAnimatedScrollRunning() const
{
    // The action manager stops an action that ends or is removed, and a stopped action has no target.
    return animatedScroll_ && animatedScroll_->getTarget();
}

void ScrollView::tick(float dt)
{
    if (decelerating_) {
        stepDeceleration(dt);
    }
    if (!isAnimatedScrollRunning()) {
        animatedScroll_.reset();
    }
    // Actions move the container without telling the view; the cells catch up here, before drawing.
    notifyIfMoved();
}

} // namespace engine
