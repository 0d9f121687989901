/*
 * Runs the room where the dressed girl is shown, dragged about and turned round. Entering dresses
 * her through DressUpWardrobe; after that a gesture goes from onTouchBegan(), which stores the
 * finger, its start and its offset to the girl, through onTouchMoved() to endTouch(), which
 * decides whether it was a tap. The click target doubles as the busy flag: it is set on a grab and
 * cleared at the end, and new touches are refused in between. Corrections to her place are
 * measured at her body's centre but applied to her root.
 */
#include "game/rooms/ShowMediator.h"

#include "engine/input/Touch.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/HouseType.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/DressUpWardrobe.h"
#include "game/rooms/PrintScreen.h"

#include <algorithm>
#include <cmath>

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kGirlRootName = "grilNode";

engine::Vec2 contentCentre(const Node& node)
{
    // The middle is taken in the node's own space and then converted, so the position, scale and
    // mirroring of the node and its ancestors are all counted.
    const engine::Size& size = node.getContentSize();
    return node.convertToWorldSpace({ size.width / 2, size.height / 2 });
}

// Moves the girl so that the world point `from` of hers comes to lie at `to`.
void carry(Node& girl, const Vec2& from, const Vec2& to)
{
    // A position is given in the parent's space, so both points are converted before they are
    // subtracted. Under a parent scaled by 2, a world shift of 100 becomes a step of 50.
    const Node* parent = girl.getParent();
    const Vec2 step = parent ? parent->convertToNodeSpace(to) - parent->convertToNodeSpace(from) : to - from;
    girl.setPosition(girl.getPosition() + step);
}

} // namespace

ShowMediator* ShowMediator::create()
{
    auto* mediator = new ShowMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

void ShowMediator::onEnter()
{
    // The photo is this room's last step: its layer is made ready with the room.
    PrintScreen::prepareAhead();
    onRun();
    ButtonMediator::onEnter();
}

void ShowMediator::onRun()
{
    DressUpWardrobe::blink(getPlayerNode());
    addFace();
    addJewel();
}

void ShowMediator::addFace() { DressUpWardrobe::addFace(getPlayerNode()); }

void ShowMediator::addJewel() { DressUpWardrobe::addJewel(*this, getPlayerNode(), false); }

void ShowMediator::dressUp(const std::string& nodeName, const std::string& pattern, int number, bool withSound)
{
    DressUpWardrobe::dressUp(*this, getPlayerNode(), nodeName, pattern, number, withSound);
}

void ShowMediator::dressUp_dress(const std::string& nodeName, const std::string& pattern, int number, bool withSound)
{
    DressUpWardrobe::dressUp_dress(*this, getPlayerNode(), nodeName, pattern, number, withSound);
}

bool ShowMediator::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (getClickTargetNode() || getDropTargetNode()) {
        return false;
    }
    const RoomHostHooks::RoomMenu host = RoomHostHooks::getRoomMenu();
    // When the menu takes the touch, no finger is stored here, so the drag code does not act on
    // the rest of it.
    if (RoomHostHooks::offerToMenu(host.menu, touch, false, host.showPrevious, host.showNext)) {
        return true;
    }
    touchStart_ = touch->getLocation();
    setMenuLayerTouch(host.menu, touch);
    Node* girl = getPlayerNode();
    if (!GameOther::getIsClickNode(grabArea(), touchStart_)) {
        return false;
    }
    setClickTargetNode(girl);
    grabTouch_ = touch;
    // Keeping the offset stops her from jumping to the finger. A touch at (300, 200) with her at
    // (250, 150) stores (50, 50); moving to (320, 200) then puts her at (270, 150).
    dragOffset_ = touchStart_ - girl->getPosition();
    return true;
}

void ShowMediator::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch != grabTouch_.get()) {
        return;
    }
    Node* target = getClickTargetNode();
    if (target && target->getName() == kGirlRootName) {
        target->setPosition(touch->getLocation() - dragOffset_);
        keepOnScreen(*target);
    }
}

Node* ShowMediator::grabArea()
{
    Node* girl = getPlayerNode();
    return girl ? GameReaderManager::getNodeFromParent(girl, "girl_dressup") : nullptr;
}

void ShowMediator::keepOnScreen(Node& girl)
{
    const Node* body = grabArea();
    if (!body) {
        return;
    }
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    const Vec2 centre = contentCentre(*body);
    // Each axis is limited by itself. In a window 800 wide, a centre at x = -30 is clamped to 0
    // and the girl is carried 30 to the right; a centre already inside stays as it is.
    const Vec2 kept(std::clamp(centre.x, 0.0f, window.width), std::clamp(centre.y, 0.0f, window.height));
    if (kept != centre) {
        carry(girl, centre, kept);
    }
}

void ShowMediator::mirror(Node& girl)
{
    // The root's anchor is the middle of the design frame, not of the girl drawn left of it: turned about that
    // she would jump sideways, so she is carried back to stand where she stood.
    const Node* body = grabArea();
    const Vec2 before = body ? contentCentre(*body) : Vec2();
    // Only the sign changes, so her size is kept and a second tap turns her back.
    girl.setScaleX(-girl.getScaleX());
    if (body) {
        carry(girl, contentCentre(*body), before);
    }
}

void ShowMediator::onTouchEnded(engine::Touch* touch, engine::Event*) { endTouch(touch); }

void ShowMediator::onTouchCancelled(engine::Touch* touch, engine::Event*) { endTouch(touch); }

void ShowMediator::endTouch(engine::Touch* touch)
{
    Node* target = getClickTargetNode();
    if (!target || touch != grabTouch_.get()) {
        return;
    }
    grabTouch_ = nullptr;
    const Vec2 moved = touch->getLocation() - touchStart_;
    // Only the distance between start and end counts, not the path: a drag that comes back near
    // its start is a tap too. A shift of (19, -19) mirrors her, one of (20, 0) does not.
    if (std::fabs(moved.x) < kTapSlop && std::fabs(moved.y) < kTapSlop && target->getName() == kGirlRootName
        && RoomHostHooks::getHouseIndex() == HOUSE_SHOW) {
        mirror(*target);
    }
    // Cleared after a tap and a drag alike; while it is set, onTouchBegan() refuses every new
    // touch.
    setClickTargetNode(nullptr);
}
