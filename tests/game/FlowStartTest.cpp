/*
 * Runs the logo and the start screen frame by frame and checks what is shown, played, logged and
 * tappable. The fixtures ask for no start room, so the start screen comes up first unless
 * firstScene() puts the logo, or a start screen reached from a room, in its place. The tests find
 * the screen through runningStartScene(), whose null answer also shows that it has not come yet or
 * has been left. Sixty stepped frames make a second, so the expectations depend on exact frame
 * counts and on the order of the steps.
 */
#include "engine/image/TextureCache.h"
#include "engine/scenefile/Timeline.h"
#include "game/scenes/LogoMediator.h"
#include "tests/game/FlowFixture.h"

#include <gmock/gmock.h>

namespace {

// "start.csb" plays at 30 frames a second; the events sit on frames 22, 34, 46 and 55 (the two last ones
// "rightgirl_e"). The play order is given as the screen is made, so frame f shows on game frame 2f + 1.
constexpr int kFirstRightGirlFrame = 2 * 46 + 1;
constexpr int kSecondRightGirlFrame = 2 * 55 + 1;
constexpr int kRiseFrames = 18;
constexpr int kTurnAndWaitFrames = 48;

// Gives the running scene's first child if that is a StartScene. The answer is null when no scene
// runs, when the scene has no children or when its first child is of another type.
StartScene* runningStartScene()
{
    engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<StartScene*>(scene->getChildren().front()) : nullptr;
}

class FlowStartTest : public FlowFixture {
protected:
    houseType startRoom() const override { return HOUSE_NONE; }

    // Looked up anew at each call, so after a scene switch the tests get null and not a pointer to
    // the old screen.
    StartScene* start() { return runningStartScene(); }
    float buttonY() { return start()->getStartButton()->getPositionY(); }
    // The frames stepped since the first frame showed the start screen.
    void stepToFrame(int frame)
    {
        // Steps only the difference: from the initial 1, stepToFrame(93) steps 92 frames. The
        // targets must not go down, and frames stepped directly with stepFrames() are not counted
        // in shownFrames_.
        stepFrames(frame - shownFrames_);
        shownFrames_ = frame;
    }

private:
    int shownFrames_ = 1;
};

TEST_F(FlowStartTest, StartButtonWaitsBelowTheScreen_AndRisesOnTheSecondRightGirlEvent)
{
    ASSERT_NE(start(), nullptr);
    const float below = buttonY();
    // With a centred anchor this puts the button's top edge exactly at y = 0, so none of it shows.
    EXPECT_FLOAT_EQ(below, -start()->getStartButton()->getBoundingBox().size.height / 2);

    stepToFrame(kFirstRightGirlFrame);
    EXPECT_EQ(start()->getGirlEventCount(), 1);
    EXPECT_EQ(countLogLines("rightGilr"), 1u);
    // Frame 110 is 17 frames past the first event, so a rise started by that event would show by
    // now.
    stepToFrame(kSecondRightGirlFrame - 1);
    EXPECT_FLOAT_EQ(buttonY(), below) << "the first event only counts";

    stepToFrame(kSecondRightGirlFrame);
    EXPECT_EQ(start()->getGirlEventCount(), 2);
    EXPECT_EQ(start()->getStartButton()->getNumberOfRunningActions(), 1u);
    stepToFrame(kSecondRightGirlFrame + kRiseFrames);
    // A button 90 points high would rise from -45 to 60.
    const float risen = start()->getStartButton()->getBoundingBox().size.height * 2 / 3;
    EXPECT_FLOAT_EQ(buttonY(), risen);
    EXPECT_TRUE(logContains("str is upgirl_e"));
    EXPECT_TRUE(logContains("str is leftgirl_e"));

    // A third event does nothing more.
    start()->onFrameEvent({ "rightgirl_e", 55, nullptr });
    // The count still goes up, but the finished rise is not started again.
    EXPECT_EQ(start()->getGirlEventCount(), 3);
    EXPECT_EQ(start()->getStartButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(FlowStartTest, TapBeforeTheButtonRises_DoesNothing_OnceRisen_OneTapOpensTheSpaRoomAfter0_8s)
{
    // The button waits just below the edge: a finger can reach no lower than the bottom row of the window.
    tap({ 384, 1 });
    stepToFrame(3 + kSecondRightGirlFrame + kRiseFrames);
    EXPECT_EQ(start()->getStartButton()->getRotation(), 0) << "the tap below the edge did nothing";

    tapOn(start()->getStartButton());
    tapOn(start()->getStartButton());
    EXPECT_GT(engine::TextureCache::getInstance().getPrefetchCount(), 0u) << "the spa room's pictures on their way";
    // These 44 frames and the 2 below make 46 of the 48; the frames used up by the two taps
    // account for the rest.
    stepFrames(kTurnAndWaitFrames - 4);
    ASSERT_NE(start(), nullptr) << "still turning";
    stepFrames(2);
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().getPrefetchCount(), 1u)
        << "all taken by the spa room, but the loading picture of the first switch";
    ASSERT_NE(GameScene::gameScene, nullptr);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_MASK);
    EXPECT_EQ(countLogLines("start initRoom"), 1u) << "the second tap did not open another room";
    EXPECT_EQ(countAudioCalls("playEffect", "buttonup.mp3"), 0u) << "the start button makes no sound";
}

TEST_F(FlowStartTest, FirstGirlsBlink_ClosedEyesHiddenForTwoToSixSeconds)
{
    engine::Node* eyes = findNode({ "biyan_girl1_start" });
    ASSERT_NE(eyes, nullptr);
    stepToFrame(2 * 22 + 1);
    EXPECT_FALSE(eyes->isVisible());
    int hiddenFrames = 0;
    // The limit of 420 frames ends the loop even if the eyes stay hidden, and the upper bound of
    // 360 below then fails.
    while (!eyes->isVisible() && hiddenFrames < 7 * 60) {
        stepFrames(1);
        ++hiddenFrames;
    }
    EXPECT_GE(hiddenFrames, 2 * 60);
    EXPECT_LE(hiddenFrames, 6 * 60);
    // 5 frames are 0.083 s, still within the 0.1 s; the 3 after them make 0.133 s, which is past
    // it.
    stepFrames(5);
    EXPECT_TRUE(eyes->isVisible()) << "closed for 0.1 s";
    stepFrames(3);
    EXPECT_FALSE(eyes->isVisible()) << "then open again";
}

TEST_F(FlowStartTest, PreloadsTheSoundsInOrder_AndSkipsMissingPicturesWithOneLine)
{
    std::vector<std::string> preloaded;
    for (const auto& call : audio().getCalls()) {
        if (call.call == "preloadEffect") {
            preloaded.push_back(call.file);
        }
    }
    EXPECT_THAT(preloaded,
        ::testing::ElementsAre("mianmo.mp3", "tiedongxi.mp3", "liftbutton.mp3", "penshui.mp3", "buttonclothes.mp3",
            "buttonup.mp3", "takephotos.mp3", "buttonup.mp3", "jianzi.mp3", "fenpu.wav", "jump.mp3"));
    EXPECT_EQ(countLogLines("IMAGE:"), 0u);
    EXPECT_LE(countLogLines("item pictures not preloaded"), 1u);
    EXPECT_EQ(audio().getMusic().file, "start.mp3");
}

TEST_F(FlowStartTest, BackKeyAsksForTheAlert)
{
    host().pressKey(engine::KeyCode::Back);
    stepFrames(1);
    EXPECT_EQ(countJavaCalls("showMessage"), 1u);
}

struct BannerHideCase {
    bool fromRoom;
    size_t hides;
};

// GoogleTest finds this overload by the argument's type and prints the word in place of the
// struct's raw bytes.
void PrintTo(const BannerHideCase& sample, std::ostream* out)
{
    *out << (sample.fromRoom ? "FromARoom" : "AfterTheLogo");
}

class FlowStartBannerTest : public FlowFixture, public ::testing::WithParamInterface<BannerHideCase> {
protected:
    houseType startRoom() const override { return HOUSE_NONE; }
    // GetParam() works only while a parameterised test is running, so this scene can be built for
    // the case at hand but not earlier.
    engine::Scene* firstScene() const override { return StartScene::scene(GetParam().fromRoom); }
};

TEST_P(FlowStartBannerTest, HidesTheBannerOnlyWhenReachedFromARoom)
{
    EXPECT_EQ(StartScene::_isNoStart, GetParam().fromRoom);
    EXPECT_EQ(countJavaCalls("hideAdmobJNI"), GetParam().hides);
}

INSTANTIATE_TEST_SUITE_P(Origins, FlowStartBannerTest,
    ::testing::Values(BannerHideCase { false, 0 }, BannerHideCase { true, 1 }),
    [](const auto& info) { return info.param.fromRoom ? "FromARoom" : "AfterTheLogo"; });

class FlowLogoTest : public FlowFixture {
protected:
    houseType startRoom() const override { return HOUSE_NONE; }
    engine::Scene* firstScene() const override { return LogoMediator::scene(); }
};

TEST_F(FlowLogoTest, LogoLeadsToTheFirstStartScreenAfter1_5s)
{
    EXPECT_EQ(runningStartScene(), nullptr);
    stepSeconds(1.5);
    stepFrames(1);
    ASSERT_NE(runningStartScene(), nullptr);
    EXPECT_FALSE(StartScene::_isNoStart);
    EXPECT_EQ(countJavaCalls("hideAdmobJNI"), 1u) << "only the logo's own";
}

TEST_F(FlowLogoTest, StartScreenPicturesDecodedWhileTheLogoIsUp_AreAllTakenByTheStartScreen)
{
    auto& cache = engine::TextureCache::getInstance();
    EXPECT_GT(cache.getPrefetchCount(), 100u) << "the preloaded item pictures among them";
    stepSeconds(1.5);
    stepFrames(1);
    ASSERT_NE(runningStartScene(), nullptr);
    // Zero means that each picture decoded ahead was also used; one left over would be memory and
    // time spent in vain.
    EXPECT_EQ(cache.getPrefetchCount(), 0u) << "a picture decoded for nothing";
    EXPECT_EQ(countLogLines("IMAGE:"), 0u);
}

} // namespace
