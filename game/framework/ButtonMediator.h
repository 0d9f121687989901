#pragma once

#include "game/framework/DropMediator.h"

#include <string>

/// The controller base of the rooms: the tool shelf and its touch rules. The shelf is the reader UI node's child
/// "page", a strip of 768-point pages whose children are the tool boxes; a box holds tools and their shadows
/// ("_" + the tool's name). Holding a tool still for 0.2 s, or lifting it more than 50 points up while staying
/// within 50 sideways, drags it (DropMediator); a tap makes it hop; a swipe scrolls the strip and snaps it to a
/// page. While a click target or drop target is set (gesture, hop or fly-back under way) touches are refused.
class ButtonMediator : public DropMediator {
public:
    static ButtonMediator* create();

    /// An item icon of a list owned by this room was tapped: its picture and its place in the list.
    virtual void onListClick(engine::Sprite* sprite, int index);
    /// Asked when a tool is pressed; false makes the press only flash it.
    virtual bool onVirtualAutoDrop();
    /// Asked when a move is about to drag a tool out of its box; false keeps it in.
    virtual bool onVirtualDrop();
    /// A tool was tapped and released without a drag, before it hops.
    virtual void onVirtualEnd(engine::Touch* touch, const std::string& name);
    /// The strip has snapped to another page (`getCurrentPage`).
    virtual void onVirtualPage();
    /// True at creation: a tool leaves its box only by an upward move (or a hold).
    virtual bool getIsDropHeight() { return IsDropHeight; }
    virtual void setIsDropHeight(bool value) { IsDropHeight = value; }
    /// The number of pages, set by the room host before the room enters the scene; 1 means no page handling.
    virtual int getPageMaxNum() { return PageMaxNum; }
    virtual void setPageMaxNum(int pages) { PageMaxNum = pages; }

    /// The page the strip last snapped to, from 0.
    int getCurrentPage() const { return currentPage_; }
    /// The row of page dots, a child of the controller; null until built (never with one page).
    engine::Layer* getDotsLayer() const { return dotsLayer_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// Touch end and cancel of the gesture's touch: ends a drag, snaps the strip, and handles a tap (a hop) or
    /// clears the click target. Moves and ends of other fingers leave the gesture alone.
    void touchEnd(engine::Touch* touch);

    /// The start-up preview: the strip scrolls in 3 s from the last page to the first; the dots appear.
    void onInitPage();
    /// Snaps the strip to a page in 0.2 s; `direction` is true when the finger ended right of where it began.
    void decodePage(bool direction);
    /// Builds the page dots on first use and whitens the current page's dot.
    void decodePageFlag();

    /// Arms the 0.2 s hold timer.
    void decodeTouch();
    /// The hold timer: drags the click target if the gesture has not moved. What the shelf description names
    /// undraggable stays put.
    void decodeTouchTimer(float dt);
    /// Shows or hides a tool's shadow; returns the shadow or null.
    engine::Node* decodeYingZi(engine::Node* node, bool visible);
    /// Makes the node visible (a delayed call-back).
    void onEndYingzi(engine::Node* node);
    /// Makes a tool hop in place for 0.6 s with "jump.mp3"; the click target of now is kept until it lands.
    void onClickToJump(engine::Node* node);
    /// The hop of `hopped` has ended: its shadow shows again, and the click target is cleared if it is still the
    /// one the hop was started for (`hopFor`).
    void onClickToJumpCallBack(engine::Node* hopped, engine::Node* hopFor);
    /// The tool of the strip nearest to the click target (horizontally), or null.
    engine::Node* decodeClickToJump();

    void onEnter() override;
    void onExit() override;

    /// The room's tool bar (the root of its scene file), a child of the room once loadToolBar has read it; null
    /// before, or while its file is missing.
    engine::Node* getToolBar() const { return toolBar_; }

protected:
    ButtonMediator() = default;
    ~ButtonMediator() override = default;

    /// Reads the tool bar from `sceneFile` at the window's bottom edge, unless an earlier visit did: entering the
    /// scene again keeps it. True when there was none yet, so a room builds what goes with it once.
    bool loadToolBar(const char* sceneFile);

private:
    /// Touch begin once no gesture, hop or fly-back is under way: the menu, then the shelf.
    bool beginGesture(engine::Touch* touch);
    bool isGestureTouch(const engine::Touch* touch) const;
    bool isDraggable(const engine::Node* node) const;
    /// The node a press on the tool picks up: the tool, or what its lid covers.
    engine::Node* liftedBy(engine::Node* tool) const;
    engine::Node* findStrip() const;
    engine::Node* findTouchedTool(engine::Node* strip, const engine::Vec2& point) const;
    bool pressTool(engine::Node* tool);
    void startDrag(engine::Touch* touch);
    void scrollByFinger(engine::Touch* touch);

    int currentPage_ = 0;
    // The touch whose begin set the click target. Retained: the hold timer reads it, and a later touch must
    // not be taken for it at the same address.
    engine::RefPtr<engine::Touch> gestureTouch_;
    bool moved_ = true;
    engine::Layer* dotsLayer_ = nullptr;
    engine::Node* toolBar_ = nullptr;
    engine::Vec2 beginPoint_;
    engine::Vec2 lastPoint_;
    engine::Vec2 currentPoint_;
    bool IsDropHeight = true;
    int PageMaxNum = 1;
};
