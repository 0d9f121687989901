/*
 * Drives the room menu through taps and checks where its sprites stand, which room follows, and
 * what sounds, log lines and Java calls result. The menu's sprites are static members of
 * MenuLayer, so tests read them afresh after a switch or a tap that replaces them. An arrow
 * changes the room number at once, while the new room is up only after kSwitchFrames, and several
 * tests look at the state in between. The fixtures differ mainly in the room or window they start
 * with; the parameterised ones take it from their case rows.
 */
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "game/core/ADManager.h"
#include "game/scenes/GameMain.h"
#include "game/scenes/MenuLayer.h"
#include "tests/game/FlowFixture.h"

#include <gmock/gmock.h>

using engine::Sprite;
using engine::Vec2;

namespace {

// One frame more than 60 and 12, that is just over 1 s and 0.2 s at 60 frames a second, so the
// animation waited for has finished.
constexpr int kFanFrames = 61;
constexpr int kFoldFrames = 13;
constexpr int kSwitchFrames = 13;

class MenuFixture : public FlowFixture {
protected:
    // A failed assertion in here leaves only this helper, not the test that called it, so the test
    // still runs on.
    void openMenu()
    {
        tapOn(MenuLayer::XMenuSprite);
        stepFrames(kFanFrames);
        ASSERT_TRUE(GameScene::gameScene->getMenuLayer()->isMenuOpen());
    }
    size_t clicks() { return countAudioCalls("playEffect", "buttonup.mp3"); }
};

// Window, small scale s, the toggle's centre, the two arrows' x and the items' scale (window width / 768).
struct GeometryCase {
    engine::Size window;
    float s;
    Vec2 toggle;
    float nextX;
    float previousX;
    float itemScale;
};

// The window tells the cases apart in the test list.
template <class Case>
requires requires(const Case& sample) { sample.window; }
// The constraint picks out case types with a `window`; RefreshCase and ArrowCase have none and
// bring their own overloads.
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.window.width << "x" << sample.window.height; }

// Starts in the make-up room because both arrows exist there; the spa room has only the next one
// and the show room none.
class MenuGeometryTest : public MenuFixture, public ::testing::WithParamInterface<GeometryCase> {
protected:
    engine::Size windowSize() const override { return GetParam().window; }
    houseType startRoom() const override { return HOUSE_MAKEUP; }
};

TEST_P(MenuGeometryTest, ButtonsSitInTheTopCorners_AndTheItemsFanOutByOneStepEach)
{
    const GeometryCase& g = GetParam();
    ASSERT_NE(MenuLayer::XMenuSprite, nullptr);
    EXPECT_FLOAT_EQ(MenuLayer::XMenuSprite->getScale(), g.s);
    EXPECT_FLOAT_EQ(MenuLayer::XMenuSprite->getPositionX(), g.toggle.x);
    EXPECT_FLOAT_EQ(MenuLayer::XMenuSprite->getPositionY(), g.toggle.y);
    EXPECT_FALSE(MenuLayer::_XMenuSprite->isVisible());
    EXPECT_FLOAT_EQ(MenuLayer::_XMenuSprite->getPositionY(), g.toggle.y);
    ASSERT_NE(MenuLayer::backMenuSprite, nullptr);
    ASSERT_NE(MenuLayer::_backMenuSprite, nullptr);
    EXPECT_FLOAT_EQ(MenuLayer::backMenuSprite->getPositionX(), g.nextX);
    EXPECT_FLOAT_EQ(MenuLayer::_backMenuSprite->getPositionX(), g.previousX);
    EXPECT_FLOAT_EQ(MenuLayer::backMenuSprite->getPositionY(), g.toggle.y);

    openMenu();
    EXPECT_FALSE(MenuLayer::XMenuSprite->isVisible());
    EXPECT_TRUE(MenuLayer::_XMenuSprite->isVisible());
    // One slot is 90 scaled points plus a fixed gap of 10. At scale 1 that is 100: from the toggle
    // at (55, 969) home lands at (155, 969), and sound, refresh, photo and star at y 869, 769, 669
    // and 569.
    const float step = 90 * g.s + 10;
    const struct {
        Sprite* item;
        Vec2 at;
    } items[] = {
        { MenuLayer::homeMenuSprite, g.toggle + Vec2(step, 0) },
        { MenuLayer::soundMenuSprite, g.toggle - Vec2(0, step) },
        { MenuLayer::refreshMenuSprite, g.toggle - Vec2(0, 2 * step) },
        { MenuLayer::photoMenuSprite, g.toggle - Vec2(0, 3 * step) },
        { MenuLayer::starMenuSprite, g.toggle - Vec2(0, 4 * step) },
    };
    for (const auto& [item, at] : items) {
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->getPositionX(), at.x, 1e-3);
        EXPECT_NEAR(item->getPositionY(), at.y, 1e-3);
        EXPECT_FLOAT_EQ(item->getScale(), g.itemScale);
    }
    EXPECT_FALSE(MenuLayer::starMenuSprite->isVisible());

    // The sound item made by the switch takes the small scale, in the old item's place.
    const float soundX = MenuLayer::soundMenuSprite->getPositionX();
    tapOn(MenuLayer::soundMenuSprite);
    EXPECT_FLOAT_EQ(MenuLayer::soundMenuSprite->getScale(), g.s);
    EXPECT_FLOAT_EQ(MenuLayer::soundMenuSprite->getPositionX(), soundX);
    EXPECT_EQ(MenuLayer::soundMenuSprite->getTexture()->getFileName(), "brivane/anniu/anniu6.png");
}

// The expected numbers follow one pattern. s is the smaller of width / 768 and height / 1024: for
// 1080 x 1920 that is 1.40625, not 1.875. The toggle stands at x = 45 s + 10, and its distance
// from the top is 45 s plus 10 x height / 1024, here 63.28125 + 18.75 = 82.03125, which gives y
// 1837.96875. The arrows stand at width - 50 s - 10 and width - 200 s - 10, for that window
// 999.6875 and 788.75. In the landscape row s is below 1 while the item scale is above it.
INSTANTIATE_TEST_SUITE_P(Windows, MenuGeometryTest,
    ::testing::Values(GeometryCase { { 768, 1024 }, 1, { 55, 969 }, 708, 558, 1 },
        GeometryCase { { 1080, 1920 }, 1.40625f, { 73.28125f, 1837.96875f }, 999.6875f, 788.75f, 1.40625f },
        GeometryCase { { 1024, 768 }, 0.75f, { 43.75f, 726.75f }, 976.5f, 864, 1024.0f / 768 }),
    [](const auto& info) {
        return std::to_string(int(info.param.window.width)) + "x" + std::to_string(int(info.param.window.height));
    });

struct BannerCase {
    engine::Size window;
    float offset;
};

class MenuBannerTest : public MenuFixture, public ::testing::WithParamInterface<BannerCase> {
protected:
    engine::Size windowSize() const override { return GetParam().window; }
    houseType startRoom() const override { return HOUSE_NONE; }
    // An empty scene instead of a room, so there is no menu yet when the first banner call
    // arrives.
    engine::Scene* firstScene() const override { return engine::Scene::create(); }
};

TEST_P(MenuBannerTest, BannerBeforeAnyRoom_MovesTheNextMenuDownAsItIsBuilt)
{
    // With no menu to move, the call leaves its offset in the static menuOffY; the room created
    // below picks it up as its menu is built.
    ADManager::bannerCallBack();
    EXPECT_TRUE(logContains("callback else"));
    EXPECT_FLOAT_EQ(GameScene::menuOffY, GetParam().offset);

    engine::SceneManager::getInstance().replaceScene(GameScene::scene(HOUSE_MASK, false));
    stepFrames(1);
    ASSERT_NE(GameScene::gameScene, nullptr);
    EXPECT_FLOAT_EQ(GameScene::gameScene->getMenuLayer()->getPositionY(), GetParam().offset);
}

TEST_P(MenuBannerTest, BannerInARoom_MovesItsMenuAtOnce_AndEveryLaterMenu)
{
    engine::SceneManager::getInstance().replaceScene(GameScene::scene(HOUSE_MASK, false));
    stepFrames(1);
    ADManager::bannerCallBack();
    EXPECT_TRUE(logContains("callback if"));
    EXPECT_FLOAT_EQ(GameScene::gameScene->getMenuLayer()->getPositionY(), GetParam().offset);

    GameScene::setLoading(GameScene::gameScene, HOUSE_MAKEUP, 0);
    stepFrames(kSwitchFrames);
    EXPECT_FLOAT_EQ(GameScene::gameScene->getMenuLayer()->getPositionY(), GetParam().offset);
}

// The offset scales with the window's height, as -120 x height / 1024: 120 down at 1024 and 120 x
// 1920 / 1024 = 225 down at 1920.
INSTANTIATE_TEST_SUITE_P(Windows, MenuBannerTest,
    ::testing::Values(BannerCase { { 768, 1024 }, -120 }, BannerCase { { 1080, 1920 }, -225 }),
    [](const auto& info) { return std::to_string(int(info.param.window.width)); });

class MenuTest : public MenuFixture {
protected:
    /// A listener drawn below the room host, asked after it: it hears the touches nobody above swallowed.
    void addProbeBelowTheRoom()
    {
        auto* probe = engine::Node::create();
        // Drawn at -1, below the room. It hangs on the scene, not on the room, so it outlives the
        // switch and can count again afterwards.
        engine::SceneManager::getInstance().getRunningScene()->addChild(probe, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++probeBegins;
            // Returning false declines the touch: the probe counts a begin without claiming the
            // touch for itself.
            return false;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, probe);
    }
    int probeBegins = 0;
};

TEST_F(MenuTest, TouchesAreSwallowedWhileARoomSwitchIsUnderWay)
{
    addProbeBelowTheRoom();
    const Vec2 bareRoom(384, 600);
    tap(bareRoom);
    EXPECT_EQ(probeBegins, 1) << "the menu and the bare room decline it";

    tapOn(MenuLayer::backMenuSprite);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_MAKEUP);
    // Taken after the arrow's own click, so the comparison below concerns only the two taps made
    // during the switch.
    const size_t clicksAtSwitch = clicks();
    const Vec2 toggle = host::worldCentre(*MenuLayer::XMenuSprite);
    for (const Vec2 point : { bareRoom, toggle }) {
        tap(point);
    }
    EXPECT_EQ(probeBegins, 1);
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isMenuOpen());
    EXPECT_EQ(clicks(), clicksAtSwitch);

    stepFrames(kSwitchFrames);
    tap(bareRoom);
    EXPECT_EQ(probeBegins, 2) << "the new room's controller lets the menu decline again";
}

TEST_F(MenuTest, SecondTapOnTheToggleWhileClosing_ClosesAgainAndRemovesTheItemsOnce)
{
    openMenu();
    tapOn(MenuLayer::_XMenuSprite);
    // The first toggle is already visible again, but the menu counts as open until the items have
    // folded, so this tap starts a second close instead of an opening.
    tapOn(MenuLayer::XMenuSprite);
    EXPECT_EQ(clicks(), 3u) << "open, close, and close again";
    EXPECT_TRUE(GameScene::gameScene->getMenuLayer()->isMenuOpen()) << "the items are still folding";
    stepFrames(kFoldFrames);
    MenuLayer* menu = GameScene::gameScene->getMenuLayer();
    EXPECT_FALSE(menu->isMenuOpen());
    EXPECT_EQ(menu->getChildrenCount(), 3u) << "the two toggles and the next arrow";
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());

    // The second closing ended with the first; it leaves the items of the next opening alone.
    openMenu();
    stepFrames(kFoldFrames);
    EXPECT_TRUE(menu->isMenuOpen());
    // The three sprites that remain when closed, plus home, sound, refresh, photo and star.
    EXPECT_EQ(menu->getChildrenCount(), 8u);
}

TEST_F(MenuTest, SoundOffInTheSpaRoom_LeavesTheShowMusicUnstarted_AndOnResumesTheSpaMusic)
{
    openMenu();
    const size_t clicksBefore = clicks();
    tapOn(MenuLayer::soundMenuSprite);
    EXPECT_FALSE(StartScene::isSound);
    EXPECT_EQ(clicks(), clicksBefore + 1) << "the click sounds before the music pauses";
    EXPECT_EQ(audio().getCalls().back().call, "pauseBackgroundMusic");

    // Three next arrows lead from the spa through make-up and dress-up to the show room, whose
    // show.mp3 must not have been started by then.
    for (int room = 0; room < 3; ++room) {
        stepFrames(kFoldFrames);
        tapOn(MenuLayer::backMenuSprite);
        stepFrames(kSwitchFrames);
    }
    ASSERT_EQ(GameScene::_houseIndex, HOUSE_SHOW);
    EXPECT_EQ(countAudioCalls("playBackgroundMusic", "show.mp3"), 0u);
    EXPECT_EQ(audio().getMusic().file, "game.mp3");
    EXPECT_EQ(audio().getMusic().state, engine::PlayState::Paused);

    openMenu();
    const size_t clicksWhileOff = clicks();
    EXPECT_EQ(clicksWhileOff, clicksBefore + 1) << "no clicks while sound is off";
    tapOn(MenuLayer::soundMenuSprite);
    EXPECT_TRUE(StartScene::isSound);
    EXPECT_EQ(clicks(), clicksWhileOff) << "the click was asked for while sound was still off";
    EXPECT_EQ(audio().getMusic().file, "game.mp3");
    EXPECT_EQ(audio().getMusic().state, engine::PlayState::Playing);
}

// The dress-up room's stand-in.
class CoveredRoom : public MenuCoveredRoom {
public:
    void funcButtonShow() override { ++shows; }
    void funcButtonHide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

class MenuMakeupTest : public MenuFixture {
protected:
    houseType startRoom() const override { return HOUSE_MAKEUP; }
};

TEST_F(MenuMakeupTest, ClosingAfterTheNextArrow_LeavesTheDressUpRoomThatDoesNotExistYetAlone)
{
    openMenu();
    tapOn(MenuLayer::backMenuSprite);
    // The menu closes while the room number already says dress-up, yet no dress-up room is alive.
    // A close that trusted the number alone would call into a room that is not there.
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_DRESSUP) << "the room number names the room being switched to";
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible()) << "the menu is closing";
    stepFrames(kSwitchFrames);
    ASSERT_NE(GameMain::gameMainInstance, nullptr);
    EXPECT_EQ(GameMain::gameMainInstance->getHouseType(), HOUSE_DRESSUP);
}

class MenuDressUpTest : public MenuFixture {
protected:
    houseType startRoom() const override { return HOUSE_DRESSUP; }
};

TEST_F(MenuDressUpTest, TheLiveDressUpRoomHidesItsPanelAsTheMenuOpens_AndShowsItsButtonsAsItCloses)
{
    CoveredRoom room;
    // The static pointer refers to a local, so it is cleared before the test ends; otherwise a
    // later menu call could go through it into a dead object.
    MenuCoveredRoom::current = &room;
    openMenu();
    EXPECT_EQ(room.hides, 1);
    EXPECT_EQ(room.shows, 0);
    tapOn(MenuLayer::_XMenuSprite);
    EXPECT_EQ(room.shows, 1);
    MenuCoveredRoom::current = nullptr;
}

TEST_F(MenuTest, OutsideTheDressUpRoom_ACoveredRoomIsNotTold)
{
    CoveredRoom room;
    MenuCoveredRoom::current = &room;
    openMenu();
    tapOn(MenuLayer::_XMenuSprite);
    MenuCoveredRoom::current = nullptr;
    EXPECT_EQ(room.hides + room.shows, 0);
}

TEST_F(MenuTest, HomeButton_ReturnsToTheStartScreenFromARoom)
{
    openMenu();
    tapOn(MenuLayer::homeMenuSprite);
    stepFrames(1);
    EXPECT_EQ(GameScene::gameScene, nullptr);
    EXPECT_TRUE(StartScene::_isNoStart);
    const auto& calls = audio().getCalls();
    // Searching from the back finds the last click, and the range from rbegin to it holds just the
    // calls made after that click. So stopAllEffects must have followed the click, not come before
    // it.
    const auto click = std::find_if(calls.rbegin(), calls.rend(),
        [](const auto& call) { return call.call == "playEffect" && call.file == "buttonup.mp3"; });
    ASSERT_NE(click, calls.rend());
    EXPECT_TRUE(std::any_of(calls.rbegin(), click, [](const auto& call) { return call.call == "stopAllEffects"; }));
    EXPECT_EQ(audio().getMusic().file, "start.mp3");
    EXPECT_EQ(javaCalls().back(), "hideAdmobJNI");
}

TEST_F(MenuTest, PhotoButton_ClicksTheShutterAndClosesTheMenu)
{
    openMenu();
    tapOn(MenuLayer::photoMenuSprite);
    EXPECT_EQ(countAudioCalls("playEffect", "takephotos.mp3"), 1u);
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
    stepFrames(kFoldFrames);
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isMenuOpen());
}

// What the two choices, set to 3 and 5 beforehand, should read after a refresh in `room`.
struct RefreshCase {
    houseType room;
    int makeupHairAfter;
    int dressAfter;
};

void PrintTo(const RefreshCase& sample, std::ostream* out) { *out << "Room" << int(sample.room); }

class MenuRefreshTest : public MenuFixture, public ::testing::WithParamInterface<RefreshCase> {
protected:
    houseType startRoom() const override { return GetParam().room; }
};

TEST_P(MenuRefreshTest, RefreshResetsOnlyThisRoomsChoices_AndRebuildsTheRoom)
{
    GameData* data = GameData::getInstance();
    data->setHairIndex_makeup(3);
    data->setDressIndex(5);
    openMenu();
    tapOn(MenuLayer::refreshMenuSprite);
    EXPECT_EQ(data->getHairIndex_makeup(), GetParam().makeupHairAfter);
    EXPECT_EQ(data->getDressIndex(), GetParam().dressAfter);
    // Menu touches are off once the refresh is tapped; the last check sees them on again in the
    // rebuilt room.
    EXPECT_FALSE(GameOther::isMenuTouch);
    stepFrames(kSwitchFrames);
    EXPECT_EQ(GameScene::_houseIndex, GetParam().room);
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isMenuOpen()) << "a new, closed menu";
    EXPECT_TRUE(GameOther::isMenuTouch);
}

// A choice that is put back reads 1. The spa room touches neither and leaves 3 and 5, make-up
// resets the hair to 1, and dress-up resets the dress to 1.
INSTANTIATE_TEST_SUITE_P(Rooms, MenuRefreshTest,
    ::testing::Values(
        RefreshCase { HOUSE_MASK, 3, 5 }, RefreshCase { HOUSE_MAKEUP, 1, 5 }, RefreshCase { HOUSE_DRESSUP, 3, 1 }),
    [](const auto& info) { return "Room" + std::to_string(int(info.param.room)); });

struct ArrowCase {
    houseType from;
    bool next;
    bool menuOpen;
    houseType to;
    size_t interstitials;
};

void PrintTo(const ArrowCase& sample, std::ostream* out)
{
    *out << "Room" << int(sample.from) << (sample.next ? "Next" : "Previous") << (sample.menuOpen ? "Open" : "Closed");
}

class MenuArrowTest : public MenuFixture, public ::testing::WithParamInterface<ArrowCase> {
protected:
    houseType startRoom() const override { return GetParam().from; }
};

TEST_P(MenuArrowTest, ArrowSwitchesToTheNeighbouringRoom_AndClosesAnOpenMenu)
{
    const ArrowCase& arrow = GetParam();
    if (arrow.menuOpen) {
        openMenu();
    }
    Sprite* sprite = arrow.next ? MenuLayer::backMenuSprite : MenuLayer::_backMenuSprite;
    tapOn(sprite);
    EXPECT_EQ(GameScene::_houseIndex, arrow.to);
    EXPECT_EQ(countJavaCalls("showAdmobInterstitialAdJNI"), arrow.interstitials);
    EXPECT_TRUE(MenuLayer::XMenuSprite->isVisible());
    stepFrames(kSwitchFrames);
    EXPECT_EQ(GameMain::gameMainInstance->getHouseType(), arrow.to);
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isMenuOpen());
}

// In these rows the ad comes with the arrival in the make-up room, from either side, and with no
// other move.
INSTANTIATE_TEST_SUITE_P(Rooms, MenuArrowTest,
    ::testing::Values(ArrowCase { HOUSE_MASK, true, false, HOUSE_MAKEUP, 1 },
        ArrowCase { HOUSE_MAKEUP, true, true, HOUSE_DRESSUP, 0 },
        ArrowCase { HOUSE_MAKEUP, false, false, HOUSE_MASK, 0 },
        ArrowCase { HOUSE_DRESSUP, true, false, HOUSE_SHOW, 0 },
        ArrowCase { HOUSE_DRESSUP, false, true, HOUSE_MAKEUP, 1 }),
    [](const auto& info) {
        return "Room" + std::to_string(int(info.param.from)) + (info.param.next ? "Next" : "Previous")
            + (info.param.menuOpen ? "Open" : "Closed");
    });

class MenuShowTest : public MenuFixture {
protected:
    houseType startRoom() const override { return HOUSE_SHOW; }
};

TEST_F(MenuShowTest, TheShowRoomHasNoArrows_SoTapsAtTheirPlaceReachTheRoom)
{
    EXPECT_EQ(MenuLayer::backMenuSprite, nullptr);
    EXPECT_EQ(MenuLayer::_backMenuSprite, nullptr);
    const Vec2 nextArrowPlace(708, 969);
    MenuLayer* menu = GameScene::gameScene->getMenuLayer();
    // Asks the menu directly, at the place the next arrow has in a 768 x 1024 window. The arrow
    // pointers are null here, so menuButton has to decline the touch without using them.
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(0, nextArrowPlace);
    EXPECT_FALSE(menu->menuButton(touch.get(), false, false, false));
}

} // namespace
