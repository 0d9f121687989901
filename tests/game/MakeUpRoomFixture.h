#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/draw/RenderTexture.h"
#include "engine/image/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameStatics.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/RoomHostHooks.h"
#include "game/lists/ListMediator.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/makeup/MakeUpMediator.h"
#include "game/rooms/makeup/MakeUpTips.h"
#include "game/rooms/makeup/MakeUpTools.h"
#include "tests/support/HeadlessFixture.h"

#include <cstdint>
#include <memory>
#include <string>

/// The makeup room as the room host builds it, without the rest of the host: a layer holding the girl
/// "makeup.csb" (centred, fitted) and then the room controller with ten pages and the girl as its player node, in a
/// 768 x 1024 window on the built assets, with the room number reported as 1. The room enters with the first frame;
/// SetUp waits out the 3 s preview scroll, so the shelf shows page 0.
class MakeUpRoomTest : public HeadlessFixture {
protected:
    static constexpr int kHoldFrames = 12; // 0.2 s
    static constexpr int kSettleFrames = 30; // the drag icon's tilt and two swells
    static constexpr int kPreviewFrames = 180;
    static constexpr int kSlideFrames = 12;

    /// A makeup layer of the girl and the blank picture it shows until it is painted.
    struct MakeUpLayer {
        const char* sprite;
        const char* blank;
    };
    static constexpr MakeUpLayer kLayers[] {
        { "brow_kongbai", "brivane/makeup/browbrush/brow/brow_kongbai.png" },
        { "brow_makeup", "brivane/makeup/eyebrow/brow_pencil_kongbai.png" },
        { "eye_shadow_kongbai", "brivane/makeup/shadow/eye_shadow_kongbai.png" },
        { "eyeliner_kongbai", "brivane/makeup/eyeliner/eyeliner_kongbai.png" },
        { "blush_kongbai", "brivane/makeup/blush_brush/blush_kongbai.png" },
        { "mouth_makeup", "brivane/makeup/mouth_makeup.png" },
    };

    void SetUp() override
    {
        resetGameStatics();
        setUpGameData();
        HeadlessFixture::SetUp();
        RoomHostHooks::houseIndex = [] { return 1; };
        stepFrames(kPreviewFrames);
    }
    void TearDown() override
    {
        HeadlessFixture::TearDown();
        resetGameStatics();
    }
    /// Before the room is built: choices the room should find in the game state.
    virtual void setUpGameData() { }

    host::GameStarter startGame() const override
    {
        host::GameStarter game;
        game.launch = [built = built_](long) {
            engine::Scene* scene = engine::Scene::create();
            built->host = engine::Layer::create();
            scene->addChild(built->host);
            engine::Layer* character = engine::Layer::create();
            built->host->addChild(character);
            built->girl = GameReaderManager::getNodeReaderFile("makeup.csb", "center", 0);
            character->addChild(built->girl);
            built->room = MakeUpMediator::create();
            built->room->setPageMaxNum(10);
            built->room->setPlayerNode(built->girl);
            built->host->addChild(built->room);
            engine::SceneManager::getInstance().runWithScene(scene);
        };
        return game;
    }

    MakeUpMediator& room() { return *built_->room; }
    engine::Node& girl() { return *built_->girl; }
    engine::Layer& roomHost() { return *built_->host; }
    /// Builds a second makeup room like the first and puts it in the scene, for tests that leave and come back.
    MakeUpMediator& enterAnotherRoom()
    {
        built_->room = MakeUpMediator::create();
        built_->room->setPageMaxNum(10);
        built_->room->setPlayerNode(built_->girl);
        built_->host->addChild(built_->room);
        stepFrames(kPreviewFrames);
        return *built_->room;
    }

    engine::Node* face() { return girl().getChildByName("face_kongbai_makeup"); }
    engine::Sprite* layer(const std::string& name)
    {
        return dynamic_cast<engine::Sprite*>(face()->getChildByName(name));
    }
    engine::Node* page(int index) { return MakeUpMediator::_node->getChildren().at(10 + index); }
    engine::Node* tool(int pageIndex, const std::string& name) { return page(pageIndex)->getChildByName(name); }
    /// Puts the strip at a page at once (no snap, no page hook).
    void showPage(int index)
    {
        MakeUpMediator::_node->stopAllActions();
        MakeUpMediator::_node->setPositionX(-768.0f * float(index));
    }
    /// The centre of a node's content, in world points.
    static engine::Vec2 centreOf(engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    /// Presses the tool, holds it until it is picked up and waits until its drag icon has turned and swelled.
    void pickUp(int pageIndex, const std::string& name)
    {
        showPage(pageIndex);
        touchBegin(centreOf(tool(pageIndex, name)));
        stepFrames(kHoldFrames + kSettleFrames);
        ASSERT_NE(room().getDropIcon(), nullptr) << name;
    }
    /// Where the finger goes so that the dragged tool's tip lands on `tip` (world).
    engine::Vec2 fingerFor(engine::Vec2 tip)
    {
        const MakeUpTool* family = MakeUpTools::find(room().getDropTargetNode()->getName());
        const engine::Vec2 reach = MakeUpTips::tip(family->tip, { 0, 0 }, room().getDropIcon());
        return { tip.x - reach.x, tip.y - reach.y };
    }
    /// Moves the dragged tool so that its tip lands on `tip`, in one move.
    void moveTipTo(engine::Vec2 tip) { touchMove(fingerFor(tip)); }
    /// Lets go and waits until the paint queue has drained and the icon is home.
    void release()
    {
        touchEnd();
        stepFrames(40);
    }

    /// The canvas a layer is painted on, kept under its blank picture's name.
    static engine::Image* canvas(const std::string& blank)
    {
        return DrawImageManager::getInstance()->getInitImageIcon(blank);
    }
    /// A picture of the asset folder.
    static engine::RefPtr<engine::Image> picture(const std::string& file)
    {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        image->initWithImageFile(file);
        return image;
    }
    /// The 4 bytes of layer-space pixel (x, y) (origin at the bottom-left) of an image, as one number.
    static uint32_t pixel(const engine::Image& image, int x, int y)
    {
        const std::size_t offset
            = 4 * (std::size_t(x) + std::size_t(image.getWidth()) * std::size_t(image.getHeight() - y));
        const uint8_t* bytes = image.getData() + offset;
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    }
    static uint8_t alpha(const engine::Image& image, int x, int y) { return uint8_t(pixel(image, x, y)); }
    /// How many pixels of the image hold any paint.
    static int paintedPixels(const engine::Image& image)
    {
        int count = 0;
        for (std::size_t i = 3; i < image.getDataLen(); i += 4) {
            count += image.getData()[i] != 0;
        }
        return count;
    }
    /// A world point in a layer's own space, rounded to its pixel.
    engine::Vec2 inLayer(const std::string& name, engine::Vec2 world) { return layer(name)->convertToNodeSpace(world); }

private:
    struct Built {
        engine::Layer* host = nullptr;
        engine::Node* girl = nullptr;
        MakeUpMediator* room = nullptr;
    };
    std::shared_ptr<Built> built_ = std::make_shared<Built>();
};
