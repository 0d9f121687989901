#include "engine/actions/ActionManager.h"
#include "engine/input/EventDispatcher.h"
#include "game/scenes/LogoMediator.h"
#include "game/scenes/MenuLayer.h"
#include "tests/game/FlowFixture.h"

namespace {

// The logo hands over after 1.5 s: on this frame the start screen is made and waits to replace it.
constexpr int kHandoverFrame = 90;

bool isRunning(const engine::Scene* scene, const std::type_info& layer)
{
    return scene && !scene->getChildren().empty() && typeid(*scene->getChildren().front()) == layer;
}

class LogoTeardownTest : public FlowFixture {
protected:
    houseType startRoom() const override { return HOUSE_NONE; }
    engine::Scene* firstScene() const override { return LogoMediator::scene(); }
};

TEST_F(LogoTeardownTest, QuitOnTheHandoverFrame_TearsDownTheStartScreenThatNeverRan)
{
    // Its title animation is under way and holds the title's nodes, which run blinks of their own.
    stepFrames(kHandoverFrame - 1);
    ASSERT_TRUE(isRunning(host().getRunningScene(), typeid(LogoMediator)));

    engine::SceneManager::getInstance().end();

    EXPECT_EQ(engine::ActionManager::getInstance().getNumberOfRunningActions(), 0u);
}

class GearTeardownTest : public FlowFixture { };

TEST_F(GearTeardownTest, SeveralFingersOnTheGearAtOnce_LeaveAGameThatRunsOn)
{
    // The items fan out from under the gear, so the second finger taps home before they move: two start
    // screens are made in one frame and the first is dropped before it ever ran.
    ASSERT_NE(MenuLayer::XMenuSprite, nullptr);
    const engine::Vec2 gear = host::worldCentre(*MenuLayer::XMenuSprite);
    auto& input = engine::EventDispatcher::getInstance();
    constexpr int kFingers = 3;
    for (const engine::TouchPhase phase : { engine::TouchPhase::Began, engine::TouchPhase::Ended }) {
        for (int finger = 0; finger < kFingers; ++finger) {
            input.queueTouch(phase, finger, gear);
        }
    }
    stepSeconds(3);

    EXPECT_NE(host().getRunningScene(), nullptr);
}

} // namespace
