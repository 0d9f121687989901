/*
 * Turns the moves of the skin tools into work on the girl's features: a point at the tool is
 * tested against them, and those hit start to fade. The progress is kept in the opacity of the
 * nodes themselves, where a hit replaces 255 with 254 before the fade begins, so later moves pass
 * the feature by. Needle and swab share one loop and must come in that order, since a mark can be
 * cleaned only once its pimple has been popped.
 */
#include "game/rooms/spa/SpaSkinTools.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/rooms/spa/MaskTips.h"
#include "game/rooms/spa/SpaStage.h"

#include <string>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

const std::string kPinching = "brivane/mask/page3/browclipper_3_mask.png";
const std::string kOpen = "brivane/mask/page3/browclipper3_mask.png";
const std::string kPluckSound = "jianzi.mp3";
constexpr int kPimples = 6;
constexpr float kFeatureFadeSeconds = 1.0f;
constexpr float kFreckleFadeSeconds = 2.0f;
constexpr float kPinchSeconds = 0.2f;
// Goes to the hit test as it is, while the pimple tests scale their value with the window.
constexpr int kHairSquare = 30;

} // namespace

void SpaSkinTools::moveNeedle(MaskMediator& room, engine::Touch* touch) { treatPimples(room, touch, true); }

void SpaSkinTools::moveSwab(MaskMediator& room, engine::Touch* touch) { treatPimples(room, touch, false); }

void SpaSkinTools::moveTweezers(MaskMediator& room, engine::Touch* touch)
{
    pluck(room, MaskTips::tipC(touch->getLocation(), room.getDropIcon()), room.getDropIcon());
}

void SpaSkinTools::treatPimples(MaskMediator& room, engine::Touch* touch, bool isNeedle)
{
    engine::Sprite* icon = room.getDropIcon();
    const Vec2 tip = MaskTips::tipC(touch->getLocation(), icon);
    const float small = GameOther::getWindowSmallScale();
    Node* acne = SpaStage::girlChild(room, "acne");
    // The loop goes on after a hit, so one move can treat several spots that lie under the tip.
    // The nodes are numbered from 1, "acne1" to "acne6"; a spot without its pimple is skipped for
    // both tools.
    for (int i = 1; i <= kPimples; ++i) {
        Node* spot = GameReaderManager::getNodeFromParent(acne, "acne" + std::to_string(i));
        Node* pimple = GameReaderManager::getNodeFromParent(spot, "acne_mask");
        if (!pimple) {
            continue;
        }
        if (isNeedle) {
            if (pimple->getOpacity() != SpaStage::kUntouched
                || !GameOther::getIsClickRectNode(pimple, tip, int(small), false)) {
                continue;
            }
            // Three shakes of 0.21 s, about 0.63 s in all. Each moves the icon by (10, 10) and
            // back, so the shake itself adds no lasting offset. The pimple pops whether or not
            // there is an icon to shake.
            if (icon) {
                auto* jiggle = engine::Sequence::create(engine::MoveBy::create(0.1f, Vec2(10, 10)),
                    engine::DelayTime::create(0.01f), engine::MoveBy::create(0.1f, Vec2(-10, -10)));
                icon->runAction(engine::Repeat::create(jiggle, 3));
            }
            // One step below 255 can't be seen, but it stops a second pop, and it opens this
            // spot's mark to the swab at once, while the pimple is still fading.
            pimple->setOpacity(SpaStage::kTouched);
            pimple->runAction(engine::FadeOut::create(kFeatureFadeSeconds));
            continue;
        }
        // The swab cleans only the marks of popped pimples.
        if (pimple->getOpacity() == SpaStage::kUntouched) {
            continue;
        }
        Node* mark = GameReaderManager::getNodeFromParent(spot, "_acne_mask");
        // The swab tests with ten times the needle's value: at a window scale of 1.5 it passes 15
        // and the needle 1, as the cast to int drops the fraction.
        if (mark && mark->getOpacity() == SpaStage::kUntouched
            && GameOther::getIsClickRectNode(mark, tip, int(small * 10), false)) {
            mark->setOpacity(SpaStage::kTouched);
            mark->runAction(engine::FadeOut::create(kFeatureFadeSeconds));
        }
    }
}

void SpaSkinTools::fadeFreckles(MaskMediator& room, const Vec2& point)
{
    Node* freckles = SpaStage::girlChild(room, "freckles_mask");
    if (freckles && freckles->getOpacity() == SpaStage::kUntouched && GameOther::getIsClickNode(freckles, point)) {
        // Marked at once: two moves within one frame start one fade.
        freckles->setOpacity(SpaStage::kTouched);
        // The fade ends at 0, which doesn't count as untouched either, so the freckles stay gone
        // until something sets them back to 255.
        freckles->runAction(engine::FadeTo::create(kFreckleFadeSeconds, 0));
    }
}

void SpaSkinTools::pluck(MaskMediator& room, const Vec2& point, engine::Sprite* icon)
{
    Node* girl = room.getPlayerNode();
    if (!girl) {
        return;
    }
    // The plucked hair's sparkle joins the girl's children: walk a copy.
    const std::vector<Node*> groups = girl->getChildren();
    for (Node* group : groups) {
        if (!NodeName::contains(group->getName(), "brow")) {
            continue;
        }
        // These children can be walked in place: the sparkle is added to the group's parent, so
        // the group's own list doesn't change.
        for (Node* hair : group->getChildren()) {
            if (hair->getOpacity() != SpaStage::kUntouched || !NodeName::contains(hair->getName(), "brow")
                || !GameOther::getIsClickRectNode(hair, point, kHairSquare, false)) {
                continue;
            }
            // The hair stays in its group, first faded and then hidden, rather than being removed.
            hair->setOpacity(SpaStage::kTouched);
            hair->runAction(
                engine::Sequence::create(engine::FadeOut::create(kFeatureFadeSeconds), engine::Hide::create()));
            if (auto* sparkle = engine::ParticleSystem::create(GameOther::getPlatformPlist("eyebrow"))) {
                group->getParent()->addChild(sparkle);
                sparkle->setPosition(hair->getPosition());
            }
            engine::log("123");
            GameSoundManager::getInstance()->playEffect(kPluckSound);
            if (icon) {
                const auto setPicture = [](const std::string& file) {
                    // The callback holds its own copy of the path, because it runs after this
                    // function has returned.
                    return engine::CallFunc::create([file](Node* tweezers) {
                        if (auto* sprite = dynamic_cast<engine::Sprite*>(tweezers)) {
                            sprite->setTexture(file);
                        }
                    });
                };
                icon->runAction(engine::Sequence::create(
                    setPicture(kPinching), engine::DelayTime::create(kPinchSeconds), setPicture(kOpen)));
            }
            // One hair a move: where several lie under the point, the order of the children
            // decides which goes first, and the next needs another call.
            return;
        }
    }
}
