#pragma once

#include "engine/image/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/rooms/spa/MaskTips.h"
#include "game/scenes/GameMain.h"
#include "tests/game/FlowFixture.h"

#include <cstdint>
#include <string>
#include <vector>

/// One of MaskTips' working points.
using TipFunction = engine::Vec2 (*)(const engine::Vec2&, engine::Sprite*);

/// The game started in the spa room on the headless host, its shelf done with the opening scroll. The helpers
/// play the room as a finger would: pages are swiped on the counter, tools are lifted out of their boxes and
/// carried so that their working point lands where the test wants it.
class MaskRoomTest : public FlowFixture {
protected:
    static constexpr int kPreviewFrames = 180;
    static constexpr int kSnapFrames = 12;
    static constexpr int kFlyBackFrames = 18;
    static constexpr int kTickFrames = 3;
    static constexpr const char* kBlank = "brivane/mask/mianmo_kongbai.png";

    void SetUp() override
    {
        FlowFixture::SetUp();
        stepFrames(kPreviewFrames);
    }

    MaskMediator* room() const { return MaskMediator::makeupMediatorInstance; }
    engine::Node* girl(const std::string& name) const
    {
        return room() ? GameReaderManager::getNodeFromParent(room()->getPlayerNode(), name) : nullptr;
    }
    engine::Sprite* maskLayer() const { return dynamic_cast<engine::Sprite*>(girl("mianmo_kongbai")); }
    engine::Node* tool(int page, const std::string& name) const
    {
        return GameReaderManager::getNodeFromParent(
            GameReaderManager::getNodeFromParent(MaskMediator::_node, "page" + std::to_string(page)), name);
    }
    bool eyesClosed() const { return girl("biyan_mask") && girl("biyan_mask")->isVisible(); }

    /// Swipes the counter until `page` (from 1) is on screen and the snap has finished.
    void showPage(int page)
    {
        while (room()->getCurrentPage() + 1 != page) {
            const bool forward = room()->getCurrentPage() + 1 < page;
            const float from = forward ? 650 : 250;
            const float to = forward ? 250 : 650;
            touchBegin({ from, 272 });
            for (int step = 1; step <= 8; ++step) {
                touchMove({ from + (to - from) * step / 8, 272 });
            }
            touchEnd();
            stepFrames(kSnapFrames);
        }
    }
    /// Presses the tool and lifts it straight up out of its box: the drag starts under the finger.
    void pickUp(int page, const std::string& name)
    {
        showPage(page);
        engine::Node* picked = tool(page, name);
        ASSERT_NE(picked, nullptr) << name;
        finger_ = host::worldCentre(*picked);
        touchBegin(finger_);
        moveFinger(finger_ + engine::Vec2(0, 60));
        ASSERT_NE(room()->getDropIcon(), nullptr) << name;
    }
    /// Lets the drag icon finish its tilt and its two swells, so the tips stay put.
    void settle() { stepFrames(36); }
    void moveFinger(const engine::Vec2& to)
    {
        finger_ = to;
        touchMove(to);
    }
    /// Moves the finger so that the tool's working point lands on `tip`.
    void moveTip(TipFunction tipOf, const engine::Vec2& tip)
    {
        const engine::Vec2 offset = tipOf(finger_, room()->getDropIcon()) - finger_;
        moveFinger(tip - offset);
    }
    /// Lifts the finger and waits for the icon to fly home.
    void putDown()
    {
        touchEnd();
        stepFrames(kFlyBackFrames + 1);
    }
    /// Drags the tool so that the finger itself ends on `point`, in a few moves.
    void carryTo(const engine::Vec2& point)
    {
        const engine::Vec2 from = finger_;
        for (int step = 1; step <= 6; ++step) {
            moveFinger(from + (point - from) * (float(step) / 6));
        }
    }

    /// The mask layer's canvas as the paint manager keeps it.
    engine::Image* canvas() { return DrawImageManager::getInstance()->getInitImageIcon(kBlank); }
    /// The canvas's alpha under a world point.
    int alphaAt(const engine::Vec2& world)
    {
        const engine::Vec2 local = maskLayer()->convertToNodeSpace(world);
        engine::Image* image = canvas();
        const int64_t offset
            = 4 * (int64_t(local.x) + int64_t(image->getWidth()) * (int64_t(image->getHeight()) - int64_t(local.y)));
        return image->getData()[offset + 3];
    }
    /// How many pixels of the canvas carry paint (the blank has alpha 1 everywhere).
    int paintedPixels()
    {
        engine::Image* image = canvas();
        int painted = 0;
        for (std::size_t i = 3; i < image->getDataLen(); i += 4) {
            painted += image->getData()[i] > 1;
        }
        return painted;
    }
    std::string layerTextureFile() const
    {
        return maskLayer() && maskLayer()->getTexture() ? maskLayer()->getTexture()->getFileName() : "";
    }
    bool isLooping(const std::string& file)
    {
        for (const auto& effect : audio().getEffects()) {
            if (effect.file == file && effect.loop) {
                return true;
            }
        }
        return false;
    }

    engine::Vec2 finger_;
};
