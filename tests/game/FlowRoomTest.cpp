/*
 * Runs the game headless in a room and checks what the room host holds after the first build,
 * after a switch or refresh, and once the host itself is gone. FlowFixture launches the room given
 * by startRoom() and steps one frame, so a test body starts with the room standing. Switches go
 * through GameScene::setLoading, which does part of its work at once and the rest over the next 13
 * frames. Results are read from shared statics, child tags and the recorded Java calls, audio and
 * log lines.
 */
#include "engine/image/TextureCache.h"
#include "engine/input/EventListener.h"
#include "game/core/ADManager.h"
#include "game/effects/GameBGLayer.h"
#include "game/effects/GameEffectLayer.h"
#include "game/framework/ButtonMediator.h"
#include "game/scenes/GameMain.h"
#include "game/scenes/MenuLayer.h"
#include "tests/game/FlowFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

constexpr int kFramesPerSecond = 60;

// One room with what its build has to produce: the track, the controller's page count, the Java
// calls once the ads are due, and which of the menu's two arrows exist.
struct RoomCase {
    houseType room;
    const char* music;
    int pages;
    // The whole list of Java calls since the start, in order, so an extra call of another kind
    // fails the test too.
    std::vector<std::string> adCalls;
    bool previousArrow;
    bool nextArrow;
};

void PrintTo(const RoomCase& sample, std::ostream* out) { *out << "Room" << int(sample.room); }

class FlowRoomBuildTest : public FlowFixture, public ::testing::WithParamInterface<RoomCase> {
protected:
    houseType startRoom() const override { return GetParam().room; }
};

TEST_P(FlowRoomBuildTest, BuildsTheTaggedChildrenInOrder_WithTheRoomsMusicPagesAndAds)
{
    const RoomCase& room = GetParam();
    ASSERT_NE(GameScene::gameScene, nullptr);
    EXPECT_EQ(GameScene::_houseIndex, room.room);
    // Sorted by arrival, so 1111 comes last here although it draws below 1113 and 1114; the list
    // taken from getChildren() below is in draw order.
    EXPECT_THAT(hostChildTags(), ElementsAre(1110, 1112, 1113, 1114, 1111));
    // Equal z-orders draw in the order added: the controller's tools over the girl, the menu and the particles
    // over everything.
    std::vector<int> drawOrder;
    for (const engine::Node* child : GameScene::gameScene->getChildren()) {
        drawOrder.push_back(child->getTag());
    }
    EXPECT_THAT(drawOrder, ElementsAre(1110, 1112, 1111, 1113, 1114));
    EXPECT_EQ(GameScene::gameScene->getChildByTag(1113)->getLocalZOrder(), 10);
    EXPECT_EQ(GameScene::gameScene->getChildByTag(1114)->getLocalZOrder(), 11);

    EXPECT_EQ(audio().getMusic().file, room.music);
    EXPECT_EQ(audio().getMusic().state, engine::PlayState::Playing);
    auto* controller = dynamic_cast<ButtonMediator*>(GameScene::gameScene->getChildByTag(1111));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->getPageMaxNum(), room.pages);
    ASSERT_NE(GameMain::gameMainInstance, nullptr);
    EXPECT_EQ(controller->getPlayerNode(), GameMain::gameMainInstance->getCharacterNode());
    EXPECT_TRUE(GameOther::isMenuTouch);

    // The two statics differ only by the underscore: with it, the arrow to the previous room;
    // without it, the arrow to the next.
    EXPECT_EQ(MenuLayer::_backMenuSprite != nullptr, room.previousArrow);
    EXPECT_EQ(MenuLayer::backMenuSprite != nullptr, room.nextArrow);

    // SetUp already ran one frame, so these 58 reach frame 59, just short of a second; two more
    // reach 61, when the ads must have been asked for.
    stepFrames(kFramesPerSecond - 2);
    EXPECT_EQ(countJavaCalls("showAdmobJNI"), 0u) << "the ads wait a second";
    stepFrames(2);
    EXPECT_EQ(javaCalls(), room.adCalls);
}

INSTANTIATE_TEST_SUITE_P(Rooms, FlowRoomBuildTest,
    ::testing::Values(RoomCase { HOUSE_MASK, "game.mp3", 5, { "showAdmobJNI", "showChartBoostJNI" }, false, true },
        RoomCase { HOUSE_MAKEUP, "game.mp3", 10, { "showAdmobJNI" }, true, true },
        RoomCase { HOUSE_DRESSUP, "game.mp3", 1, { "showAdmobJNI" }, true, true },
        RoomCase { HOUSE_SHOW, "show.mp3", 1, { "showAdmobJNI", "showChartBoostJNI" }, false, false }),
    [](const auto& info) { return "Room" + std::to_string(int(info.param.room)); });

class FlowRoomTest : public FlowFixture {
protected:
    engine::Node* loadingPicture() const { return findNode({ "setloading" }); }
};

TEST_F(FlowRoomTest, SwitchShowsTheLoadingPictureFor0_2s_ThenRebuildsTheFiveChildren)
{
    stepFrames(kFramesPerSecond); // past the spa room's ads
    engine::Node* oldBackdrop = GameScene::gameScene->getChildByTag(1110);
    oldBackdrop->setUserValue("old");
    // Touches are locked and the house index changes inside this call; the picture, the hidden
    // menu and the hidden banner are checked one frame later.
    GameScene::setLoading(GameScene::gameScene, HOUSE_MAKEUP, 0);
    EXPECT_FALSE(GameOther::isMenuTouch);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_MAKEUP);

    stepFrames(1);
    const engine::Node* loading = loadingPicture();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getParent(), GameScene::gameScene);
    EXPECT_EQ(host::worldCentre(*loading), engine::Vec2(384, 512));
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isVisible());
    EXPECT_EQ(javaCalls().back(), "hideAdmobJNI");
    EXPECT_EQ(GameScene::gameScene->getChildByTag(1110), oldBackdrop);

    // 0.2 s later the picture goes and the new room stands in the same frame.
    stepFrames(11);
    // Twelve frames after the call the old room still stands behind the picture. The 13th, which
    // is 12 frames or 0.2 s after the picture came up, swaps both.
    EXPECT_NE(loadingPicture(), nullptr);
    EXPECT_EQ(GameScene::gameScene->getChildByTag(1110), oldBackdrop);
    stepFrames(1);
    EXPECT_EQ(loadingPicture(), nullptr);
    EXPECT_EQ(GameScene::gameScene->getChildByTag(1110)->getUserValue(), "");
    EXPECT_THAT(hostChildTags(), ElementsAre(1110, 1112, 1113, 1114, 1111));
    EXPECT_TRUE(GameOther::isMenuTouch) << "set again by the new controller";
    EXPECT_TRUE(GameScene::gameScene->getMenuLayer()->isVisible());
    EXPECT_NE(MenuLayer::_backMenuSprite, nullptr) << "the makeup room's menu has both arrows";
}

// A prefetched picture that the new room does not ask for would stay counted, so a count back at
// zero shows that the pictures decoded ahead match the ones the room loads.
TEST_F(FlowRoomTest, PicturesDecodedBehindTheLoadingPicture_AreAllTakenByTheRoomTheyWereFor)
{
    auto& cache = engine::TextureCache::getInstance();
    for (const houseType room : { HOUSE_MAKEUP, HOUSE_DRESSUP, HOUSE_SHOW, HOUSE_MASK }) {
        // From a room with other pictures, so there is something to decode.
        GameScene::setLoading(GameScene::gameScene, room == HOUSE_MASK ? HOUSE_MAKEUP : HOUSE_MASK, 0);
        stepFrames(kFramesPerSecond);
        // Drops what earlier rounds left in the cache; pictures still cached would need no
        // decoding, and the prefetch count could stay 0.
        cache.removeUnusedTextures();
        GameScene::setLoading(GameScene::gameScene, room, 0);
        stepFrames(1);
        EXPECT_GT(cache.getPrefetchCount(), 0u) << "room " << room;
        stepFrames(12);
        ASSERT_NE(GameScene::gameScene->getChildByTag(1111), nullptr);
        EXPECT_EQ(cache.getPrefetchCount(), 0u) << "room " << room << ": a picture decoded for nothing";
    }
}

TEST_F(FlowRoomTest, RefreshRebuildsEveryTaggedChildOfTheSameRoom)
{
    // Marked rather than compared by address: a new child may take a freed one's place.
    for (engine::Node* child : GameScene::gameScene->getChildren()) {
        child->setUserValue("old");
    }
    GameScene::setLoading(GameScene::gameScene, HOUSE_MASK, 0);
    stepFrames(13);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_MASK);
    EXPECT_THAT(hostChildTags(), ElementsAre(1110, 1112, 1113, 1114, 1111));
    for (const engine::Node* child : GameScene::gameScene->getChildren()) {
        EXPECT_EQ(child->getUserValue(), "") << "tag " << child->getTag();
    }
}

// The makeup room's stand-in: it records what the room host still held when the face was taken.
class FaceKeeper : public FaceKeepingRoom {
public:
    // Counts the calls and notes the host's child count at that moment, which is 5 while the whole
    // room still stands.
    void decodePrintScreenFace() override
    {
        ++calls;
        childrenAtCall = GameScene::gameScene ? GameScene::gameScene->getChildrenCount() : 0;
    }
    int calls = 0;
    size_t childrenAtCall = 0;
};

TEST_F(FlowRoomTest, LeavingTheMakeupRoomForDressUp_KeepsTheFaceFirstAndRemovesTheControllerBeforeTheBackdrop)
{
    FaceKeeper makeup;
    FaceKeepingRoom::current = &makeup;
    GameScene::setLoading(GameScene::gameScene, HOUSE_DRESSUP, 0);
    EXPECT_EQ(makeup.calls, 1);
    EXPECT_EQ(makeup.childrenAtCall, 5u) << "no layer was removed before the face was taken";
    stepFrames(13);
    FaceKeepingRoom::current = nullptr;

    // firstLogLine returns the line count for a text it does not find. A missing backdrop line
    // would thus pass the comparison below, so its presence is asserted first; a missing "on32"
    // fails the comparison by itself.
    ASSERT_EQ(countLogLines("BGLayer 74"), 1u);
    EXPECT_LT(firstLogLine("on32"), firstLogLine("BGLayer 74"));
}

TEST_F(FlowRoomTest, OtherSwitches_RemoveTheBackdropBeforeTheControllerAndTakeNoFace)
{
    FaceKeeper makeup;
    FaceKeepingRoom::current = &makeup;
    GameScene::setLoading(GameScene::gameScene, HOUSE_MAKEUP, 0);
    stepFrames(13);
    FaceKeepingRoom::current = nullptr;
    EXPECT_EQ(makeup.calls, 0);
    // Here the controller's line is on the right of the comparison, so that is the one to prove
    // present.
    ASSERT_EQ(countLogLines("on32"), 1u);
    EXPECT_LT(firstLogLine("BGLayer 74"), firstLogLine("on32"));
}

TEST_F(FlowRoomTest, BackKeyAsksForTheAlert)
{
    host().pressKey(engine::KeyCode::Back);
    stepFrames(1);
    EXPECT_EQ(countJavaCalls("showMessage"), 1u);
}

TEST_F(FlowRoomTest, StaticPointers_AreClearedWhenTheRoomHostGoes)
{
    ASSERT_NE(GameScene::gameScene, nullptr);
    engine::SceneManager::getInstance().replaceScene(StartScene::scene(true));
    stepFrames(2);
    EXPECT_EQ(GameScene::gameScene, nullptr);
    EXPECT_EQ(GameMain::gameMainInstance, nullptr);
    EXPECT_EQ(GameBGLayer::gameBGLayer, nullptr);
    EXPECT_EQ(GameEffectLayer::_s_instance, nullptr);
    EXPECT_EQ(MenuLayer::XMenuSprite, nullptr);

    // The Java side may report a banner at any time; with no room host it only keeps the offset.
    ADManager::bannerCallBack();
    EXPECT_TRUE(logContains("callback else"));
    EXPECT_FALSE(logContains("callback if"));
    // A switch that starts clears isMenuTouch inside the call, and the new room's controller sets
    // it again; with no host the flag has to stay set.
    GameScene::setLoading(nullptr, HOUSE_MAKEUP, 0);
    stepFrames(13);
    EXPECT_TRUE(GameOther::isMenuTouch) << "no switch starts without a room host";
}

} // namespace
