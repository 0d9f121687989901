/*
 * Shows the dressed girl and handles dragging and turning her, while the dressing itself is passed
 * on to DressUpWardrobe. A touch is offered to the menu first and picks the girl up only if the
 * menu leaves it. The click target is the gesture's state: it is set when she is picked up, the
 * later touch callbacks act only while it is set, and ending the gesture clears it so that the
 * next one can begin.
 */
#include "game/rooms/ShowMediator.h"

#include "engine/input/Touch.h"
#include "game/app/GameReaderManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/DressUpWardrobe.h"

#include <cmath>

using engine::Node;
using engine::Vec2;

namespace {

constexpr const char* kGirlRootName = "grilNode";
constexpr int kShowRoom = 4;

} // namespace

ShowMediator* ShowMediator::create()
{
    auto* mediator = new ShowMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

void ShowMediator::onEnter()
{
    // The girl gets her face and outfit before the base class enters, so the player node must have
    // been set by then.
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
    if (RoomHostHooks::offerToMenu(host.menu, touch, false, host.showPrevious, host.showNext)) {
        // The touch is claimed without setting a click target, so it neither moves nor turns the
        // girl.
        return true;
    }
    touchStart_ = touch->getLocation();
    setMenuLayerTouch(host.menu, touch);
    Node* girl = getPlayerNode();
    Node* body = girl ? GameReaderManager::getNodeFromParent(girl, "girl_dressup") : nullptr;
    // A missing girl gives a null body, and the lines after this test use girl unchecked, so they
    // depend on a null body not counting as hit.
    if (!GameOther::getIsClickNode(body, touchStart_)) {
        return false;
    }
    setClickTargetNode(girl);
    // Keeping the distance from her origin stops her from jumping to the finger: touched at (320,
    // 260) while at (300, 200) she keeps (20, 60), and a finger at (350, 260) puts her at (330,
    // 200).
    dragOffset_ = touchStart_ - girl->getPosition();
    return true;
}

void ShowMediator::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    Node* target = getClickTargetNode();
    if (target && target->getName() == kGirlRootName) {
        target->setPosition(touch->getLocation() - dragOffset_);
    }
}

void ShowMediator::onTouchEnded(engine::Touch* touch, engine::Event*) { endTouch(touch); }

void ShowMediator::onTouchCancelled(engine::Touch* touch, engine::Event*) { endTouch(touch); }

void ShowMediator::endTouch(engine::Touch* touch)
{
    Node* target = getClickTargetNode();
    if (!target) {
        return;
    }
    const Vec2 moved = touch->getLocation() - touchStart_;
    // Only the start and end points count: ending 19 right and 5 up is a tap, 20 right is not, and
    // a long drag that comes back to its start is one again.
    if (std::fabs(moved.x) < kTapSlop && std::fabs(moved.y) < kTapSlop && target->getName() == kGirlRootName
        && RoomHostHooks::getHouseIndex() == kShowRoom) {
        // Changing only the sign mirrors her and keeps her size; a second tap turns her back.
        target->setScaleX(-target->getScaleX());
    }
    setClickTargetNode(nullptr);
}
