/*
 * Carries out a single drag, in which the tool is hidden on the shelf and an icon on this layer
 * follows the finger in its place. The drop target has to be set before onDropBegin, which builds
 * the icon. Moves then place it, and the end informs the room before the icon flies home. The drag
 * is over only when both the icon and the drop target are cleared, which onDropEndCallBack does
 * after showing the tool again.
 */
#include "game/framework/DropMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/framework/RoomHostHooks.h"

#include <array>
#include <optional>
#include <string_view>

using engine::Node;
using engine::Sprite;
using engine::Vec2;

int DropMediator::_curListType = 0;

namespace {

constexpr const char* kBurntOutKey = "burnt_out";

// Tools whose drag icon is a picture of its own rather than a copy of the tool.
struct IconPicture {
    // Compared with the tool's whole name, whereas the anchor rows below may also match a part of
    // it.
    std::string_view name;
    const char* file;
};
constexpr std::array kIconPictures {
    IconPicture { "shower1_mask", "brivane/mask/page1/_shower1_mask.png" },
    IconPicture { "lemon1_mask", "brivane/mask/global/_lemon3_mask.png" },
    IconPicture { "lemon2_mask", "brivane/mask/global/_lemon3_mask.png" },
    IconPicture { "pouch4_mask", "brivane/mask/global/g_pouch4_mask.png" },
    IconPicture { "pouch_4_mask", "brivane/mask/global/g_pouch_4_mask.png" },
};

// The point of the icon held under the finger, so that the tool's tip sits where the room paints.
// The first matching row wins.
struct IconAnchor {
    std::string_view text;
    bool whole; // the name must equal the text, not just contain it
    Vec2 anchor;
};
constexpr std::array kIconAnchors {
    IconAnchor { "mianmo_chongxi", false, { 0.85f, 0.4f } },
    IconAnchor { "brush2_mask", false, { 0.44f, 0.25f } },
    IconAnchor { "zameijia", true, { 0.72f, 0.47f } },
    IconAnchor { "zhenglianqi", true, { 0.5f, 0.28f } },
    IconAnchor { "browbrush", false, { 0.5f, 0.28f } },
    IconAnchor { "eye_shadow_brush", false, { 0.45f, 0.24f } },
    IconAnchor { "blush_brush", false, { 0.5f, 0.2f } },
    IconAnchor { "puff5_mask", false, { 0.8f, 0.44f } },
    IconAnchor { "lipstick", false, { 0.5f, 0.2f } },
    IconAnchor { "mianqian3_mask", false, { 0.8f, 0.5f } },
    IconAnchor { "acne_needle3_mask", false, { 0.8f, 0.5f } },
    IconAnchor { "browclipper3_mask", false, { 0.8f, 0.5f } },
};

constexpr int kMakeupRoom = 1;
constexpr float kTiltSeconds = 0.2f;
constexpr float kFlyBackSeconds = 0.3f;

// Degrees the icon turns to, or nothing: brushes lean as if held in the hand.
std::optional<float> iconTilt(const std::string& name)
{
    // In the makeup room this branch settles every tool: all lean by -30 degrees except the gem,
    // which stays upright. The tests further down therefore apply only in other rooms, and there
    // "brush2_mask" is caught here first.
    if (RoomHostHooks::getHouseIndex() == kMakeupRoom || NodeName::contains(name, "brush2_mask")) {
        if (NodeName::contains(name, "baoshi4_mask")) {
            return std::nullopt;
        }
        return -30.0f;
    }
    if (NodeName::containsAny(name, { "browclipper3_mask", "acne_needle3_mask", "mianqian3_mask" })) {
        return 45.0f;
    }
    if (NodeName::contains(name, "puff5_mask")) {
        return -45.0f;
    }
    return std::nullopt;
}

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
    if (!tool || tool->getName() == "zhuomian_mask" || !tool->getParent()) {
        return nullptr;
    }
    // The shadow is a sibling of its tool: "_puff5_mask" belongs to "puff5_mask".
    return tool->getParent()->getChildByName("_" + tool->getName());
}

void DropMediator::onDropBegin(engine::Touch* touch)
{
    Node* target = getDropTargetNode();
    if (!target) {
        return;
    }
    target->setVisible(false);
    // A tool that is not a sprite yields null and passes no texture. It can still get an icon if
    // its name is listed in kIconPictures.
    auto* sprite = dynamic_cast<Sprite*>(target);
    addDropIcon(sprite ? sprite->getTexture() : nullptr, touch->getLocation());
    if (!getDropIcon()) {
        // Without an icon no move or end would ever finish the drag, and the shelf would refuse every touch.
        engine::log("DROP: no drag icon for %s", target->getName().c_str());
        // Shows the tool again and clears the drop target.
        onDropEndCallBack();
        return;
    }
    onVirtualDropBegin(touch);
}

Sprite* DropMediator::makeIconPicture(engine::Texture* texture) const
{
    Node* target = DropTargetNode;
    // Relies on addDropIcon having checked that there is a drop target.
    const std::string& name = target->getName();
    for (const IconPicture& picture : kIconPictures) {
        if (name == picture.name) {
            // If the listed picture cannot be loaded, the result is null; the tool's own texture
            // is not tried instead.
            Sprite* icon = Sprite::create(picture.file);
            // Set here because no row of kIconAnchors matches this name, so addDropIcon leaves the
            // anchor as it is.
            if (icon && name == "shower1_mask") {
                icon->setAnchorPoint({ 0.6f, 0.24f });
            }
            return icon;
        }
    }
    // A tool marked this way is copied by its sprite frame, as its texture alone does not tell
    // which part of it is shown.
    if (target->getUserValue() == "frame") {
        auto* sprite = dynamic_cast<Sprite*>(target);
        return sprite ? GameOther::cloneSpriteFrame(sprite) : nullptr;
    }
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

void DropMediator::addDropIcon(engine::Texture* texture, const Vec2& point)
{
    // Clears any earlier icon first, so the layer never holds two, and a failure below leaves none
    // set.
    if (Sprite* old = getDropIcon()) {
        old->removeFromParent();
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
    for (const IconAnchor& row : kIconAnchors) {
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
    icon->runAction(engine::Repeat::create(swell, 2));
}

void DropMediator::onDropMove(engine::Touch* touch)
{
    Sprite* icon = getDropIcon();
    if (!getDropTargetNode() || !icon) {
        return;
    }
    icon->setPosition(touch->getLocation());
    // An icon that has been hidden keeps following the finger, but the room hears nothing of the
    // move.
    if (icon->isVisible()) {
        onVirtualDropMove(touch);
    }
}

void DropMediator::onDropEnd(engine::Touch* touch)
{
    if (!getDropTargetNode() || !getDropIcon()) {
        return;
    }
    // The hook runs while tool and icon are still set, so the room can look at both. If it ends
    // the drag itself through onEndCallBackManural, onDropEndBegin finds no target and returns.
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
    // This one tool skips the flight: its icon goes at once and the tool reappears in the same
    // call.
    if (!icon || target->getName() == "kuang_xguang_gongju") {
        onDropEndCallBack();
        return;
    }
    // The tool's position is in its parent's space, while the icon is placed by touch locations.
    // Without the conversion the icon would fly to the wrong spot whenever the parent is offset or
    // scaled.
    const Vec2 home
        = target->getParent() ? target->getParent()->convertToWorldSpace(target->getPosition()) : target->getPosition();
    // The drop target stays set during these 0.3 s, so ButtonMediator refuses new touches until
    // the icon is home.
    icon->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFlyBackSeconds, home), engine::CallFunc::create([this] { onDropEndCallBack(); })));
}

void DropMediator::onDropEndCallBack()
{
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
    // Cleared last, because the steps above still need the tool, and clearing it frees the shelf.
    setDropTargetNode(nullptr);
}

// Ends the drag at once, without a flight. Unlike onDropEndCallBack it leaves the tool and its
// shadow hidden, so showing them again is up to the caller.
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
    return RoomHostHooks::offerToMenu(menuLayer, touch, true, true, true);
}

void DropMediator::yanhuaParticleEffect(Node* parent, const Vec2& point)
{
    // Without a parent there are no stars, but the sound below still plays.
    if (parent) {
        if (auto* stars = engine::ParticleSystem::create("cloth_stars.plist")) {
            stars->setScale(GameOther::getWindowSmallScale());
            parent->addChild(stars, 100);
            stars->setPosition(point);
            // Every pick sets one off; a burst that has burnt out goes, so a long visit does not pile them up.
            stars->schedule(
                [stars](float) {
                    // Both tests are needed: a system that has stopped emitting may still have
                    // particles in the air, and one that has just started may not have any yet.
                    if (!stars->isActive() && stars->getParticleCount() == 0) {
                        stars->removeFromParent();
                    }
                },
                kBurntOutKey);
        }
    }
    GameSoundManager::getInstance()->playEffect("buttonclothes.mp3");
}
