#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <optional>

namespace engine {

class Touch;
class ScrollViewDelegate;

/// A window onto a larger content node, the container, moved by one finger along one axis. The view's own
/// content size is its view size; the scrolled content's size is the container's content size. The content
/// offset is the container's position: (0, 0) puts the content's bottom-left at the view's bottom-left.
/// Drawing is clipped to the view. Everything moves on the frame clock.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical };

    /// Seconds an animated setContentOffset (and a bounce back into range) takes.
    static constexpr float kAnimatedScrollDuration = 0.15f;
    /// World points a finger may stray from where it went down and still count as a tap.
    static constexpr float kTapSlop = 10;

    /// An autoreleased view of the given size (points) with an empty container.
    static ScrollView* create(const Size& viewSize);

    const Size& getViewSize() const { return viewSize_; }
    /// Also the node's content size. A table lays its cells out for it at the next reloadData.
    void setViewSize(const Size& size);
    Direction getDirection() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    /// The scrolled content; owned by the view. Give it a content size.
    Node* getContainer() const { return container_.get(); }

    Vec2 getContentOffset() const;
    /// Jumps there at once (stopping any animated scroll or fling), or, animated, moves there over
    /// kAnimatedScrollDuration. Clamped into range only when the view is not bounceable.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// A linear move of the container (one running action on it) that lands exactly after `seconds`;
    /// 0 lands at the next frame. Replaces an animated scroll under way and stops a fling.
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    /// The view size minus the container's (scaled) size; above (0, 0) on an axis where the content is smaller.
    Vec2 minContainerOffset() const;
    /// Always (0, 0).
    Vec2 maxContainerOffset() const;

    /// On by default: the content may be dragged and flung past its range and springs back when let go.
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    /// On by default. Off, the view takes no new touch and forgets the one it follows.
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    /// True while the view follows a finger.
    bool isDragging() const { return touchId_.has_value(); }
    /// True once that finger has strayed past kTapSlop: the touch is a drag, not a tap.
    bool isTouchMoved() const { return touchMoved_; }

    /// Not owned; it must outlive its use by the view.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView();
    bool initWithViewSize(const Size& viewSize);

    /// The touch handlers; a table adds its cell rules around them. Began returns whether the view claims it.
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    /// Called after every change of the content offset, before the delegate hears of it.
    virtual void onContentOffsetChanged() { }

    /// Whether the touch is the one the view follows.
    bool isTrackedTouch(const Touch* touch) const;
    /// Whether the world point lies on the view (edges included).
    bool containsWorldPoint(const Vec2& worldPoint) const;
    /// False when the view or any of its ancestors is hidden.
    bool isShownInTree() const;
    /// Forgets the finger without scrolling on (no fling, no bounce).
    virtual void forgetTouch();
    /// The nearest offset inside the range; top-left when the content is smaller than the view.
    Vec2 clampedOffset(const Vec2& offset) const;

private:
    void tick(float dt);
    void moveContentBy(const Vec2& delta);
    void placeContent(const Vec2& offset);
    void notifyIfMoved();
    Vec2 alongAxis(const Vec2& delta) const;
    void releaseContent();
    void stepDeceleration(float dt);
    void stopDeceleration() { decelerating_ = false; }
    void stopAnimatedScroll();
    bool isAnimatedScrollRunning() const;

    Size viewSize_;
    Direction direction_ = Direction::Vertical;
    RefPtr<Node> container_;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool touchEnabled_ = true;

    std::optional<int> touchId_;
    bool touchMoved_ = false;
    /// World point of the last move that counted.
    Vec2 lastTouchPoint_;
    /// What the content moved in the frame of the finger's last move, in the view's space.
    Vec2 lastMoveDelta_;
    uint64_t lastMoveFrame_ = 0;

    bool decelerating_ = false;
    /// Points per 60th of a second.
    Vec2 flingDistance_;
    RefPtr<Action> animatedScroll_;
    Vec2 notifiedOffset_;
};

} // namespace engine
