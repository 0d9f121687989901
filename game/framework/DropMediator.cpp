/*
 * Carries one tool drag from pick-up to landing. The caller sets the drop target, then onDropBegin
 * hides it and has addDropIcon build an icon from the shelf description; onDropMove keeps that
 * icon at the touch, and onDropEnd lets the room act before onDropEndBegin flies the icon home or
 * lands it at once. The drag's state is the pair of drop target and icon: moves and ends do
 * nothing unless both are set, and either of the two ending methods clears both.
 */
#include "game/framework/DropMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/framework/RoomHostHooks.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

int DropMediator::_curListType = 0;

namespace {

constexpr const char* kBurntOutKey = "burnt_out";
constexpr float kTiltSeconds = 0.2f;
constexpr float kFlyBackSeconds = 0.3f;

} // namespace

DropMediator* DropMediator::create()
{
    auto* mediator = new DropMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

void DropMediator::onVirtualDropBegin(engine::Touch*) { }

void DropMediator::onVirtualDropMove(engine::Touch*) { }

void DropMediator::onVirtualDropEnd(engine::Touch*) { }

Node* DropMediator::findYingZi(Node* tool)
{
    if (!tool || tool->getName() == ShelfDescription::tableTop || !tool->getParent()) {
        return nullptr;
    }
    return tool->getParent()->getChildByName("_" + tool->getName());
}

void DropMediator::onDropBegin(engine::Touch* touch)
{
    Node* target = getDropTargetNode();
    if (!target) {
        return;
    }
    // The tool is hidden but not removed, so its parent and position stay readable for the flight
    // home.
    target->setVisible(false);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // A target that is no sprite passes a null texture; it can still get an icon, because a
    // picture file listed for its name is tried first.
    addDropIcon(sprite ? sprite->getTexture() : nullptr, touch->getLocation());
    if (!getDropIcon()) {
        // Without an icon no move or end would ever finish the drag, and the shelf would refuse every touch.
        engine::warn("DROP: no drag icon for %s", target->getName().c_str());
        onDropEndCallBack();
        return;
    }
    onVirtualDropBegin(touch);
}

// The first source that applies wins: the file listed for exactly this name, then a frame clone
// for user value "frame", then the whole texture. A tool cut from a sheet must not reach the last
// one, which would show the entire sheet. The drop target must be set; addDropIcon checks that.
Sprite* DropMediator::makeIconPicture(engine::Texture* texture) const
{
    Node* target = DropTargetNode;
    const std::string& name = target->getName();
    for (const ShelfDescription::IconPicture& picture : shelf_.iconPictures) {
        if (name == picture.tool) {
            return Sprite::create(picture.file);
        }
    }
    if (target->getUserValue() == "frame") {
        auto* sprite = dynamic_cast<Sprite*>(target);
        return sprite ? GameOther::cloneSpriteFrame(sprite) : nullptr;
    }
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

void DropMediator::addDropIcon(engine::Texture* texture, const Vec2& point)
{
    if (Sprite* old = getDropIcon()) {
        old->removeFromParent();
        // Cleared here so that a failure further down leaves a null icon, which is how onDropBegin
        // notices it.
        setDropIcon(nullptr);
    }
    if (!DropTargetNode) {
        return;
    }
    Sprite* icon = makeIconPicture(texture);
    if (!icon) {
        return;
    }
    setDropIcon(icon);
    addChild(icon, 1);
    icon->setPosition(point);
    icon->setScale(GameOther::getWindowBigScale());

    const std::string& name = DropTargetNode->getName();
    // The first matching row wins, so a longer text has to stand before a shorter one that it
    // contains. With no match the icon keeps the anchor it was made with, which for a frame clone
    // is the tool's own.
    for (const ShelfDescription::IconAnchor& row : shelf_.iconAnchors) {
        if (row.whole ? name == row.text : NodeName::contains(name, row.text)) {
            icon->setAnchorPoint(row.anchor);
            break;
        }
    }
    if (const std::optional<float> tilt = iconTilt(name)) {
        icon->runAction(engine::RotateTo::create(kTiltSeconds, *tilt));
    }
    // Two swells of 5 % with a hold after each: the icon ends 1.1025 times its first scale.
    auto* swell
        = engine::Sequence::create(engine::ScaleBy::create(0.125f, 1.05f), engine::ScaleBy::create(0.125f, 1.0f));
    // Each round takes 0.25 s, so the swell lasts 0.5 s and runs alongside the 0.2 s tilt.
    icon->runAction(engine::Repeat::create(swell, 2));
}

// The first row whose text occurs in the name decides. No row differs from a row of 0 degrees: the
// latter still turns the icon upright, which matters for a frame clone that took over its tool's
// rotation.
std::optional<float> DropMediator::iconTilt(const std::string& name) const
{
    for (const ShelfDescription::IconTilt& row : shelf_.iconTilts) {
        if (NodeName::contains(name, row.text)) {
            return row.degrees;
        }
    }
    return std::nullopt;
}

void DropMediator::onDropMove(engine::Touch* touch)
{
    Sprite* icon = getDropIcon();
    if (!getDropTargetNode() || !icon) {
        return;
    }
    // A hidden icon keeps following the finger, so it is in the right place when the room shows it
    // again.
    icon->setPosition(touch->getLocation());
    if (icon->isVisible()) {
        onVirtualDropMove(touch);
    }
}

void DropMediator::onDropEnd(engine::Touch* touch)
{
    if (!getDropTargetNode() || !getDropIcon()) {
        return;
    }
    // The hook runs while target and icon are still set, so the room can read them. If it calls
    // onEndCallBackManural, the target is null afterwards and onDropEndBegin returns without a
    // flight.
    onVirtualDropEnd(touch);
    onDropEndBegin();
}

void DropMediator::onDropEndBegin()
{
    Node* target = getDropTargetNode();
    if (!target) {
        return;
    }
    Sprite* icon = getDropIcon();
    if (!icon || NodeName::isAny(target->getName(), shelf_.landWithoutFlight)) {
        onDropEndCallBack();
        return;
    }
    // The tool's position is relative to its parent, while the icon was placed by touch locations,
    // hence the conversion. It is worked out once, so the flight does not follow a shelf that
    // moves meanwhile.
    const Vec2 home
        = target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition()) : target->getPosition();
    icon->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFlyBackSeconds, home), engine::CallFunc::create([this] { onDropEndCallBack(); })));
}

void DropMediator::onDropEndCallBack()
{
    // Icon and target are tested separately because onDropBegin also comes here when no icon could
    // be made.
    if (Sprite* icon = getDropIcon()) {
        icon->removeFromParent();
        setDropIcon(nullptr);
    }
    if (Node* target = getDropTargetNode()) {
        target->setVisible(true);
        // The shadow went away when the tool was picked up; it comes back with the tool.
        if (Node* shadow = findYingZi(target)) {
            shadow->setVisible(true);
        }
    }
    setDropTargetNode(nullptr);
}

void DropMediator::onEndCallBackManural()
{
    if (Sprite* icon = getDropIcon()) {
        icon->removeFromParent();
        setDropIcon(nullptr);
    }
    setDropTargetNode(nullptr);
}

bool DropMediator::setMenuLayerTouch(MenuLayer* menuLayer, engine::Touch* touch)
{
    // The three flags are closeFirst, showPrevious and showNext, in that order.
    return RoomHostHooks::offerToMenu(menuLayer, touch, true, true, true);
}

void DropMediator::yanhuaParticleEffect(Node* parent, const Vec2& point)
{
    if (parent) {
        if (auto* stars = engine::ParticleSystem::create("cloth_stars.plist")) {
            stars->setScale(GameOther::getWindowSmallScale());
            parent->addChild(stars, 100);
            stars->setPosition(point);
            // Every pick sets one off; a burst that has burnt out goes, so a long visit does not pile them up.
            stars->schedule(
                [stars](float) {
                    // Both tests are needed: a system that has just started may have no particles
                    // yet, and one that has stopped emitting may still show some.
                    if (!stars->isActive() && stars->getParticleCount() == 0) {
                        stars->removeFromParent();
                    }
                },
                kBurntOutKey);
        }
    }
    // Outside the block above, so the sound plays even without a parent or a particle system.
    GameSoundManager::getInstance()->playEffect("buttonclothes.mp3");
}
