#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReader.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/ButtonMediator.h"
#include "game/framework/GameOther.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/makeup/MakeUpShelf.h"
#include "game/rooms/spa/SpaShelf.h"
#include "hosts/headless/NodeLookup.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

/// The spa and makeup rooms' shelves in one, so that each tool of the test shelf behaves as in its own room.
inline ShelfDescription bothRoomsShelf()
{
    ShelfDescription both = SpaShelf::description();
    const ShelfDescription makeup = MakeUpShelf::description();
    const auto append = [](auto& to, const auto& from) { to.insert(to.end(), from.begin(), from.end()); };
    append(both.passThrough, makeup.passThrough);
    append(both.flashOnly, makeup.flashOnly);
    append(both.containers, makeup.containers);
    append(both.listBoxes, makeup.listBoxes);
    append(both.keptWhenRefused, makeup.keptWhenRefused);
    append(both.notDraggable, makeup.notDraggable);
    append(both.leaveAnyWay, makeup.leaveAnyWay);
    append(both.shadowBlinkers, makeup.shadowBlinkers);
    append(both.shadowBlinkExceptions, makeup.shadowBlinkExceptions);
    append(both.lids, makeup.lids);
    append(both.landWithoutFlight, makeup.landWithoutFlight);
    append(both.iconPictures, makeup.iconPictures);
    append(both.iconAnchors, makeup.iconAnchors);
    append(both.iconTilts, makeup.iconTilts);
    return both;
}

/// A room controller that writes down every hook the framework calls, in order, and acts on an eyeliner
/// bottle's tap as the makeup room does (its pencil hops, the bottle flashes). Its shelf is both rooms' until a
/// test describes another.
class RecordingShelf : public ButtonMediator {
public:
    using ButtonMediator::describeShelf;

    static RecordingShelf* create()
    {
        auto* shelf = new RecordingShelf();
        return engine::autoreleaseIfInitialised(shelf, shelf->init());
    }

    std::vector<std::string> hooks;
    bool pressAnswer = true;
    bool liftAnswer = true;
    /// The room takes the tool for good when the finger lifts (a slice laid on an eye).
    bool keepsToolOnDrop = false;

    bool onVirtualAutoDrop() override
    {
        hooks.push_back("autoDrop");
        return pressAnswer;
    }
    bool onVirtualDrop() override
    {
        hooks.push_back("drop");
        return liftAnswer;
    }
    void onVirtualDropBegin(engine::Touch*) override { hooks.push_back("dropBegin"); }
    void onVirtualDropMove(engine::Touch*) override { hooks.push_back("dropMove"); }
    void onVirtualDropEnd(engine::Touch*) override
    {
        hooks.push_back("dropEnd");
        if (keepsToolOnDrop) {
            onEndCallBackManural();
        }
    }
    void onVirtualEnd(engine::Touch*, const std::string& name) override
    {
        hooks.push_back("end " + name);
        if (name.starts_with("eyeliner_bottle")) {
            engine::Node* bottle = getClickTargetNode();
            onClickToJump(bottle->getParent()->getChildByName("eyeliner_pencil" + name.substr(15)));
            GameOther::changeGRAYNodeToWhite(bottle);
        }
    }
    void onVirtualPage() override { hooks.push_back("page " + std::to_string(getCurrentPage())); }

private:
    RecordingShelf() { describeShelf(bothRoomsShelf()); }
};

/// The test shelf "framework_shelf.csb" (three pages; tools, shadows, containers and a table top) under a
/// RecordingShelf in a 768 x 1024 window, on the headless host. The shelf enters with the first frame stepped;
/// set it up (pages, room, answers) before that.
class FrameworkShelfTest : public HeadlessFixture {
protected:
    static constexpr int kHoldFrames = 12; // 0.2 s
    static constexpr int kFlyBackFrames = 18; // 0.3 s
    static constexpr int kHopFrames = 36; // 0.6 s
    static constexpr int kSnapFrames = 12; // 0.2 s
    static constexpr int kPreviewFrames = 180; // 3 s

    void SetUp() override
    {
        RoomHostHooks::reset();
        GameSoundManager::refreshInstance();
        HeadlessFixture::SetUp();
    }
    void TearDown() override
    {
        HeadlessFixture::TearDown();
        RoomHostHooks::reset();
        GameOther::isMenuTouch = true;
    }
    std::string assetFolder() const override { return GLIMMERADE_FRAMEWORK_TEST_ASSETS; }
    host::GameStarter startGame() const override
    {
        host::GameStarter game;
        game.launch = [built = built_](long) {
            engine::Scene* scene = engine::Scene::create();
            built->shelf = RecordingShelf::create();
            built->ui = GameReader::getNodeFile("framework_shelf.csb");
            built->shelf->addChild(built->ui);
            built->shelf->setReaderUINode(built->ui);
            built->shelf->setPageMaxNum(3);
            scene->addChild(built->shelf);
            engine::SceneManager::getInstance().runWithScene(scene);
        };
        return game;
    }

    RecordingShelf& shelf() { return *built_->shelf; }
    engine::Node& ui() { return *built_->ui; }
    /// The first node of that name in the shelf, depth-first (the shelf need not be in the scene yet).
    engine::Node& node(const std::string& name) const
    {
        engine::Node* found = host::findNodeByPath(built_->ui, { name });
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    engine::Node* strip() const { return built_->ui->getChildByName("page"); }
    /// The centre of a node's content, in world points.
    engine::Vec2 centreOf(const std::string& name) const
    {
        engine::Node& target = node(name);
        const engine::Size& size = target.getContentSize();
        return target.convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    std::string clickTargetName()
    {
        return shelf().getClickTargetNode() ? shelf().getClickTargetNode()->getName() : "";
    }
    bool isShadowVisible(const std::string& tool) const { return node("_" + tool).isVisible(); }

    /// The row of page dots: the shelf's one child besides its scene file and the drag icon; null for none.
    engine::Node* dotsLayer()
    {
        for (engine::Node* child : shelf().getChildren()) {
            if (child != built_->ui && child != shelf().getDropIcon()) {
                return child;
            }
        }
        return nullptr;
    }
    std::vector<engine::Color3B> dotColours()
    {
        std::vector<engine::Color3B> colours;
        if (engine::Node* dots = dotsLayer()) {
            for (engine::Node* dot : dots->getChildren()) {
                colours.push_back(dot->getColor());
            }
        }
        return colours;
    }

    /// Steps the first frame, in which the shelf enters, and waits out the preview scroll.
    void openShelf() { stepFrames(kPreviewFrames); }
    /// Presses the tool and holds it still until the hold timer has picked it up.
    void holdToDrag(const std::string& tool)
    {
        touchBegin(centreOf(tool));
        stepFrames(kHoldFrames - 1);
    }
    /// Takes the finger off away from where it began, so that the release is no tap.
    void releaseAway() { touchEnd({ 400, 600 }); }

private:
    struct Built {
        RecordingShelf* shelf = nullptr;
        engine::Node* ui = nullptr;
    };
    std::shared_ptr<Built> built_ = std::make_shared<Built>();
};
