/*
 * Runs a paged shelf of tools: one finger can scroll the strip between pages, tap a tool to make
 * it hop, or lift it into a drag. A press picks the click target and may start a hold timer; a
 * move or that timer makes the click target the drop target too, and later moves then go to the
 * drag. The release ends the drag or handles a tap, and settles the strip on a page. The click
 * target doubles as a lock, since a new touch is refused while it or a drop target is set.
 */
#include "game/framework/ButtonMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/framework/RoomHostHooks.h"

#include <cmath>
#include <string_view>

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kPageWidth = 768;
constexpr float kPreviewSeconds = 3.0f;
constexpr float kSnapSeconds = 0.2f;
// How far past a page the strip must lie for a release to carry it to the next page, by finger direction.
constexpr int kSnapRightBeyond = 653;
constexpr int kSnapLeftBeyond = 109;
constexpr float kScrollStep = 5;
constexpr float kHoldSeconds = 0.2f;
constexpr float kTapSlop = 20;
constexpr float kLiftHeight = 50;
constexpr float kHopSeconds = 0.6f;
constexpr float kHopHeight = 10;
constexpr float kShadowBackSeconds = 0.3f;
constexpr engine::Color3B kDotGrey { 166, 166, 166 };
const std::string kHoldTimerKey = "decodeTouchTimer";

} // namespace

ButtonMediator* ButtonMediator::create()
{
    auto* mediator = new ButtonMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

// Null gives false, so callers can pass the click target without checking it first.
bool ButtonMediator::isDraggable(const Node* node) const
{
    return node && node->getName() != ShelfDescription::tableTop
        && !NodeName::containsAny(node->getName(), getShelf().notDraggable);
}

void ButtonMediator::onListClick(engine::Sprite*, int) { }

bool ButtonMediator::onVirtualAutoDrop() { return true; }

// Asked when a move is about to lift a tool; the hold timer and the leaveAnyWay tools start a drag
// without it.
bool ButtonMediator::onVirtualDrop() { return true; }

void ButtonMediator::onVirtualEnd(engine::Touch*, const std::string&) { }

void ButtonMediator::onVirtualPage() { }

void ButtonMediator::onEnter()
{
    onInitPage();
    engine::log("on24");
    DropMediator::onEnter();
    GameOther::isMenuTouch = true;
}

void ButtonMediator::onExit()
{
    engine::log("on32");
    DropMediator::onExit();
}

Node* ButtonMediator::findStrip() const
{
    Node* ui = getReaderUINode();
    return ui ? ui->getChildByName("page") : nullptr;
}

// Pages

void ButtonMediator::onInitPage()
{
    if (PageMaxNum <= 1) {
        return;
    }
    if (Node* strip = findStrip()) {
        // The strip starts on its last page and glides to the first as a preview: with 3 pages,
        // from 768 - 2304 = -1536 to 0.
        strip->setPositionX(kPageWidth - kPageWidth * float(PageMaxNum));
        strip->runAction(engine::MoveTo::create(kPreviewSeconds, { 0, strip->getPositionY() }));
    }
    currentPage_ = 0;
    dotsLayer_ = nullptr;
    decodePageFlag();
}

// Settles the strip on a page; direction is true when the finger went right. The remainder is
// measured from the same page edge both ways, so the two thresholds differ while the pull needed
// is about 110 either way. From page 0, a pull left to x = -120 gives k = 0 and r = 120, above
// 109, so page 1 and a snap to -768. From page 1, a pull right to x = -640 gives r = 640, not
// above 653, so page 0.
void ButtonMediator::decodePage(bool direction)
{
    engine::log("decodePage Run###");
    if (PageMaxNum == 1) {
        return;
    }
    if (Node* strip = findStrip()) {
        const float x = strip->getPositionX();
        const float last = kPageWidth * float(PageMaxNum - 1);
        int page = currentPage_;
        float snapX;
        if (x > 0) {
            snapX = 0;
        } else if (x < -last) {
            snapX = -last;
        } else {
            const int past = int(-x);
            const int k = past / int(kPageWidth);
            const int r = past % int(kPageWidth);
            page = r > (direction ? kSnapRightBeyond : kSnapLeftBeyond) ? k + 1 : k;
            snapX = -kPageWidth * float(page);
        }
        strip->runAction(engine::MoveTo::create(kSnapSeconds, { snapX, strip->getPositionY() }));
        // onVirtualPage runs with the new page number already stored but before the dots are
        // recoloured.
        if (page != currentPage_) {
            currentPage_ = page;
            onVirtualPage();
        }
    }
    decodePageFlag();
}

void ButtonMediator::decodePageFlag()
{
    if (PageMaxNum == 1) {
        return;
    }
    if (!dotsLayer_) {
        dotsLayer_ = engine::Layer::create();
        addChild(dotsLayer_);
        const float s = GameOther::getWindowSmallScale();
        const float scale = 0.5f + s / 2.5f + s / 15;
        float runningX = 0;
        for (int i = 0; i < PageMaxNum; ++i) {
            engine::Sprite* dot = engine::Sprite::create("dotBlue.png");
            if (!dot) {
                continue;
            }
            dotsLayer_->addChild(dot);
            dot->setAnchorPoint({ 0.5f, 0.5f });
            dot->setScale(scale);
            dot->setPosition(runningX, dot->getContentSize().height * scale / 2);
            runningX += dot->getContentSize().width * scale;
        }
        // runningX is now the width of the whole row, which centres it: a row of 100 in a window
        // 1000 wide starts at 450.
        dotsLayer_->setContentSize({ runningX, 0 });
        const float windowWidth = engine::SceneManager::getInstance().getWinSize().width;
        dotsLayer_->setPosition((windowWidth - runningX) / 2, 0);
    }
    const auto& dots = dotsLayer_->getChildren();
    for (size_t i = 0; i < dots.size(); ++i) {
        dots[i]->setColor(int(i) == currentPage_ ? engine::Color3B::white() : kDotGrey);
    }
}

void ButtonMediator::scrollByFinger(engine::Touch* touch)
{
    if (PageMaxNum == 1) {
        return;
    }
    Node* strip = findStrip();
    if (!strip) {
        return;
    }
    currentPoint_ = touch->getLocation();
    const float step = currentPoint_.x - lastPoint_.x;
    // lastPoint_ advances only when the strip does, so slow movement adds up: two moves of 3 make
    // a step of 6 and scroll.
    if (std::fabs(step) > kScrollStep) {
        // The strip's position is in the toolbar's own space, so the window distance is divided by
        // its scale: 30 at scale 1.5 becomes 20.
        strip->setPositionX(strip->getPositionX() + step / getReaderUINode()->getScale());
        lastPoint_ = currentPoint_;
    }
}

// Touches

bool ButtonMediator::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    engine::log("on77");
    if (getClickTargetNode() || getDropTargetNode()) {
        return false;
    }
    const bool claimed = beginGesture(touch);
    // The gesture is the touch that pressed its node: another finger, refused or taken by the menu, must never
    // pick the tool up, move it or end it.
    if (getClickTargetNode()) {
        gestureTouch_ = touch;
    }
    return claimed;
}

bool ButtonMediator::isGestureTouch(const engine::Touch* touch) const { return touch == gestureTouch_.get(); }

bool ButtonMediator::beginGesture(engine::Touch* touch)
{
    const RoomHostHooks::RoomMenu host = RoomHostHooks::getRoomMenu();
    if (RoomHostHooks::offerToMenu(host.menu, touch, false, host.showPrevious, host.showNext)) {
        return true;
    }
    if (getShelf().touchPrelude) {
        getShelf().touchPrelude(touch);
    }
    const Vec2 point = touch->getLocation();
    beginPoint_ = lastPoint_ = currentPoint_ = point;

    Node* ui = getReaderUINode();
    if (!ui) {
        return false;
    }
    Node* strip = ui->getChildByName("page");
    if (!strip) {
        bool pressed = false;
        // The list is copied, so nothing called in the loop can disturb the iteration. Each child
        // under the finger replaces the one before as click target, so the last in the list wins.
        const std::vector<Node*> children = ui->getChildren();
        for (Node* child : children) {
            if (!getDropIcon() && GameOther::getIsClickNode(child, point)) {
                setClickTargetNode(child);
                decodeTouch();
                pressed = true;
            }
        }
        // Claimed, so that the touch's end clears the click target; a refused one would lock the shelf.
        return pressed;
    }
    if (Node* tool = getDropIcon() ? nullptr : findTouchedTool(strip, point)) {
        return pressTool(tool);
    }
    setMenuLayerTouch(host.menu, touch);
    Node* table = ui->getChildByName(std::string(ShelfDescription::tableTop));
    if (GameOther::getIsClickNode(table, point)) {
        setClickTargetNode(table);
        return true;
    }
    return false;
}

Node* ButtonMediator::findTouchedTool(Node* strip, const Vec2& point) const
{
    for (Node* box : strip->getChildren()) {
        const auto& tools = box->getChildren();
        // Topmost first.
        for (auto it = tools.rbegin(); it != tools.rend(); ++it) {
            Node* tool = *it;
            // passThrough names are skipped so that the touch can reach a tool beneath them.
            if (!NodeName::isAny(tool->getName(), getShelf().passThrough) && GameOther::getIsClickNode(tool, point)) {
                return tool;
            }
        }
    }
    return nullptr;
}

// The first matching case decides, so the order of the tests matters. Only the last case starts
// the hold timer; containers and list boxes become the click target without one. A name beginning
// with an underscore is left unclaimed.
bool ButtonMediator::pressTool(Node* tool)
{
    const ShelfDescription& shelf = getShelf();
    const std::string name = tool->getName();
    if (NodeName::isAny(name, shelf.flashOnly) || !onVirtualAutoDrop()) {
        if (NodeName::isAny(name, shelf.keptWhenRefused)) {
            setClickTargetNode(tool);
        } else {
            GameOther::changeGRAYNodeToWhite(tool);
        }
        return true;
    }
    if (NodeName::containsAny(name, shelf.containers)) {
        setClickTargetNode(tool);
        return true;
    }
    if (NodeName::containsAny(name, shelf.listBoxes)) {
        GameOther::changeGRAYNodeToWhite(tool);
        setClickTargetNode(tool);
        return true;
    }
    if (name.starts_with('_')) {
        return false;
    }
    setClickTargetNode(liftedBy(tool));
    decodeTouch();
    return true;
}

// Touching a lid lifts the tool it belongs to, looked up by name among the lid's siblings.
Node* ButtonMediator::liftedBy(Node* tool) const
{
    for (const ShelfDescription::Lid& lid : getShelf().lids) {
        if (NodeName::contains(tool->getName(), lid.lid)) {
            return tool->getParent()->getChildByName(std::string(lid.tool));
        }
    }
    return tool;
}

void ButtonMediator::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!isGestureTouch(touch)) {
        return;
    }
    const Vec2 point = touch->getLocation();
    if (point.x != beginPoint_.x && point.y != beginPoint_.y) {
        moved_ = true;
    }
    if (getDropTargetNode()) {
        onDropMove(touch);
        return;
    }
    Node* target = getClickTargetNode();
    if (!target) {
        return;
    }
    if (isDraggable(target)) {
        const std::string& name = target->getName();
        // Lifting means going up more than 50 while straying less than 50 sideways. From (300,
        // 100), a finger at (330, 160) lifts the tool, while one at (360, 160) does not and goes
        // on to the scroll, unless the tool is a leaveAnyWay one.
        const bool lifted = std::fabs(point.x - beginPoint_.x) < kLiftHeight && point.y > beginPoint_.y + kLiftHeight;
        if (!getIsDropHeight() || lifted) {
            if (!NodeName::isAny(name, getShelf().flashOnly) && onVirtualDrop()) {
                startDrag(touch);
                return;
            }
        } else if (NodeName::containsAny(name, getShelf().leaveAnyWay)) {
            startDrag(touch);
            return;
        }
    }
    scrollByFinger(touch);
}

void ButtonMediator::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (isGestureTouch(touch)) {
        touchEnd(touch);
    }
}

void ButtonMediator::onTouchCancelled(engine::Touch* touch, engine::Event*)
{
    if (isGestureTouch(touch)) {
        touchEnd(touch);
    }
}

void ButtonMediator::touchEnd(engine::Touch* touch)
{
    if (getDropTargetNode()) {
        onDropEnd(touch);
    }
    // Keeps a hold timer that is still pending from lifting the tool after the finger has gone.
    moved_ = true;
    if (!getClickTargetNode()) {
        return;
    }
    const Vec2 point = touch->getLocation();
    decodePage(point.x > beginPoint_.x);

    Node* target = getClickTargetNode();
    const bool tap = std::fabs(beginPoint_.x - point.x) < kTapSlop && std::fabs(beginPoint_.y - point.y) < kTapSlop;
    if (target && tap) {
        const std::string name = target->getName();
        if (NodeName::isAny(name, getShelf().flashOnly) || NodeName::containsAny(name, getShelf().containers)) {
            // With a neighbour to hop, the click target stays set until the hop's callback clears
            // it, which holds off new touches meanwhile; without one it is cleared here.
            Node* nearest = decodeClickToJump();
            if (nearest) {
                onClickToJump(nearest);
            }
            GameOther::changeGRAYNodeToWhite(target);
            if (!nearest) {
                setClickTargetNode(nullptr);
            }
            return;
        }
        if (!getDropTargetNode()) {
            onVirtualEnd(touch, name);
        }
        target = getClickTargetNode();
        // A tool still running an action is not made to hop. After a hop starts, its callback
        // clears the click target, hence the return.
        if (target && target->getName() != ShelfDescription::tableTop && target->getNumberOfRunningActions() == 0) {
            onClickToJump(target);
            return;
        }
    }
    target = getClickTargetNode();
    if (target && NodeName::containsAny(target->getName(), getShelf().shadowBlinkers)
        && !NodeName::containsAny(target->getName(), getShelf().shadowBlinkExceptions)) {
        if (Node* shadow = decodeYingZi(target, false)) {
            shadow->runAction(engine::Sequence::create(engine::DelayTime::create(kShadowBackSeconds),
                engine::CallFuncN::create([this](Node* node) { onEndYingzi(node); })));
        }
    }
    setClickTargetNode(nullptr);
}

void ButtonMediator::decodeTouch()
{
    moved_ = false;
    // The earlier timer is dropped first, so that a new press gets its full 0.2 seconds.
    unschedule(kHoldTimerKey);
    scheduleOnce([this](float dt) { decodeTouchTimer(dt); }, kHoldSeconds, kHoldTimerKey);
}

void ButtonMediator::decodeTouchTimer(float)
{
    unschedule(kHoldTimerKey);
    // The click target may have been cleared since the press; isDraggable then refuses the null.
    if (!moved_ && !getDropIcon() && gestureTouch_ && isDraggable(getClickTargetNode())) {
        startDrag(gestureTouch_.get());
    }
}

// Setting the drop target sends later moves to onDropMove instead of the scroll. The closing
// decodePage settles a strip that was scrolled part of the way before the lift.
void ButtonMediator::startDrag(engine::Touch* touch)
{
    Node* tool = getClickTargetNode();
    setDropTargetNode(tool);
    decodeYingZi(tool, false);
    onDropBegin(touch);
    decodePage(touch->getLocation().x > beginPoint_.x);
}

// Shadows and hops

Node* ButtonMediator::decodeYingZi(Node* node, bool visible)
{
    Node* shadow = findYingZi(node);
    if (shadow) {
        shadow->setVisible(visible);
    }
    return shadow;
}

void ButtonMediator::onEndYingzi(Node* node) { decodeNodeVisibleTrue(node); }

void ButtonMediator::onClickToJump(Node* node)
{
    if (!node) {
        return;
    }
    decodeYingZi(node, false);
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    // Held by a counted reference: the callback compares addresses, and a freed node's address
    // could be reused by a new node during the hop.
    const engine::RefPtr<Node> hopFor = getClickTargetNode();
    node->runAction(engine::Sequence::create(engine::JumpTo::create(kHopSeconds, node->getPosition(), kHopHeight, 1),
        engine::CallFuncN::create([this, hopFor](Node* hopped) { onClickToJumpCallBack(hopped, hopFor.get()); })));
}

void ButtonMediator::onClickToJumpCallBack(Node* hopped, Node* hopFor)
{
    // A tool that was picked up meanwhile keeps its shadow hidden until it is home again.
    if (hopped && hopped != getDropTargetNode()) {
        decodeYingZi(hopped, true);
    }
    // A tap on a bottle clears the click target at once; a gesture begun since then is not this hop's to end.
    if (getClickTargetNode() == hopFor) {
        setClickTargetNode(nullptr);
    }
}

// Finds the neighbour that hops in place of a tapped container or flash-only tool: the nearest by
// horizontal distance, taking box x plus child x. With boxes at 0 and 768 and the target at 700 in
// the first, a child at 50 in the second is 118 away and beats one at 500 in the first, 200 away.
// Children whose x within their box equals the target's are passed over, and on a tie the first
// found stays.
Node* ButtonMediator::decodeClickToJump()
{
    Node* target = getClickTargetNode();
    Node* ui = getReaderUINode();
    if (!target || !ui || !target->getParent() || !target->getParent()->getParent()) {
        return nullptr;
    }
    Node* strip = ui->getChildByName(target->getParent()->getParent()->getName());
    if (!strip) {
        return nullptr;
    }
    const float targetX = target->getParent()->getPositionX() + target->getPositionX();
    Node* nearest = nullptr;
    float nearestDistance = 0;
    for (Node* box : strip->getChildren()) {
        for (Node* child : box->getChildren()) {
            if (child == target || child->getName().starts_with('_')
                || child->getPositionX() == target->getPositionX()) {
                continue;
            }
            const float distance = std::fabs(box->getPositionX() + child->getPositionX() - targetX);
            if (!nearest || distance < nearestDistance) {
                nearest = child;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// False means the bar is already there. True comes back even when the file gives no tree; toolBar_
// then stays null and a later call tries again. Scale mode 2 makes one page, 768 wide, exactly as
// wide as the window.
bool ButtonMediator::loadToolBar(const char* sceneFile)
{
    if (toolBar_) {
        return false;
    }
    toolBar_ = GameReaderManager::getNodeReaderFile(sceneFile, "bottom", 2);
    if (toolBar_) {
        addChild(toolBar_);
        setReaderUINode(toolBar_);
    }
    return true;
}
