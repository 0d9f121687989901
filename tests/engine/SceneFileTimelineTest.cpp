/*
 * Plays timelines on nodes in a running scene, one engine frame at a time, and checks which frame
 * is shown, which events fire and what the tracks do to the nodes. A timeline is first run as an
 * action on a node and then started with gotoFrameAndPlay; each mainLoop call of the scene manager
 * moves it on. The first engine frame after the play order shows the first frame of the range, so
 * step counts are one higher than frame distances. Some tests use the fixture file's tree and
 * timeline, the others build a one-track timeline in code.
 */
#include "SceneFixture.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameEvent;
using engine::Node;
using engine::RefPtr;
using engine::Timeline;
using engine::TimelineEasing;
using engine::TimelineKeyframe;
using engine::TimelineProperty;
using engine::TimelineTrack;

const std::string kFixture = std::string(GLIMMERADE_SCENEFILE_TEST_DATA) + "/every_property.csb";

// An event together with the number of the engine frame on which its callback ran. The defaulted
// comparison lets a test check the whole list at once, which also catches extra or repeated
// events.
struct FiredEvent {
    int step;
    std::string name;
    int frame;
    bool operator==(const FiredEvent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FiredEvent& event)
{
    return out << "{step " << event.step << ", " << event.name << " @" << event.frame << "}";
}

/// The fixture's tree in the running scene with its timeline running on the root; pictures are not needed.
class SceneFileTimeline : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        {
            // The pictures it names are not there, which is no concern of these tests.
            ScopedLogCapture quiet;
            root_ = engine::SceneReader::createNode(kFixture);
            timeline_ = engine::SceneReader::createTimeline(kFixture);
        }
        ASSERT_TRUE(root_ && timeline_);
        scene().addChild(root_);
        root_->runAction(timeline_);
        timeline_->setFrameEventCallback([this](const FrameEvent& event) {
            EXPECT_EQ(event.node, root_.get());
            fired_.push_back({ step_, event.name, event.frame });
        });
    }
    void step(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Counted up before the frame runs, so events fired during the first frame carry step
            // 1.
            ++step_;
            manager().mainLoop(kFrame);
        }
    }

    RefPtr<Node> root_;
    RefPtr<Timeline> timeline_;
    std::vector<FiredEvent> fired_;
    int step_ = 0;
};

TEST_F(SceneFileTimeline, FiresEachEventOnceOnItsFrame_WhenPlayingZeroToFiftyFiveOnce)
{
    timeline_->gotoFrameAndPlay(0, 55);
    // The range needs 56 engine frames; the other 24 show that nothing fires after the end.
    step(80);
    // Frame k shows on the (k + 1)-th engine frame after the play order.
    const std::vector<FiredEvent> expected {
        { 1, "first_e", 0 },
        { 21, "upgirl_e", 20 },
        { 36, "leftgirl_e", 35 },
        { 46, "rightgirl_e", 45 },
        { 56, "rightgirl_e", 55 },
    };
    EXPECT_EQ(fired_, expected);
    EXPECT_EQ(timeline_->getCurrentFrame(), 55);
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_EQ(root_->getNumberOfRunningActions(), 0u) << "a range played once ends the action";
}

TEST_F(SceneFileTimeline, ShowsFramesOnTheFrameClock_AndStopsAtTheLastFrame)
{
    timeline_->gotoFrameAndPlay(0, 55);
    step(1);
    EXPECT_EQ(timeline_->getCurrentFrame(), 0);
    step(54);
    EXPECT_EQ(timeline_->getCurrentFrame(), 54);
    EXPECT_TRUE(timeline_->isPlaying());
    step(1);
    EXPECT_EQ(timeline_->getCurrentFrame(), 55);
    EXPECT_FALSE(timeline_->isPlaying());
}

TEST_F(SceneFileTimeline, IncludesBothEndsOfARange)
{
    timeline_->gotoFrameAndPlay(20, 45);
    step(40);
    const std::vector<FiredEvent> expected {
        { 1, "upgirl_e", 20 },
        { 16, "leftgirl_e", 35 },
        { 26, "rightgirl_e", 45 },
    };
    EXPECT_EQ(fired_, expected);
}

TEST_F(SceneFileTimeline, FiresAgainOnEveryLap_WhenLooping)
{
    timeline_->gotoFrameAndPlay(40, 45, true);
    // Two laps take 12 engine frames, and the 13th shows frame 40 of the third lap.
    step(13);
    // Frames 40..45 take six engine frames a lap.
    const std::vector<FiredEvent> expected {
        { 6, "rightgirl_e", 45 },
        { 12, "rightgirl_e", 45 },
    };
    EXPECT_EQ(fired_, expected);
    EXPECT_EQ(timeline_->getCurrentFrame(), 40);
    EXPECT_EQ(root_->getNumberOfRunningActions(), 1u);
}

TEST_F(SceneFileTimeline, FiresEveryPassedEventInOrder_WhenOneEngineFrameSpansSeveral)
{
    timeline_->gotoFrameAndPlay(0, 55);
    ++step_;
    // Half a second is 30 frames at 60 a second. Frame 0 is the first of them, so frame 29 is
    // shown, and the events at 0 and 20 have both been passed.
    manager().mainLoop(0.5f);
    const std::vector<FiredEvent> expected { { 1, "first_e", 0 }, { 1, "upgirl_e", 20 } };
    EXPECT_EQ(fired_, expected);
    EXPECT_EQ(timeline_->getCurrentFrame(), 29);
}

TEST_F(SceneFileTimeline, StopsQuietly_WhenAnEventCallbackRemovesTheTree)
{
    timeline_->setFrameEventCallback([this](const FrameEvent& event) {
        fired_.push_back({ step_, event.name, event.frame });
        if (event.name == "upgirl_e") {
            // The removal happens in the middle of the timeline's own update. root_ still holds
            // the tree, so the node pointers stay valid for the checks that follow.
            root_->removeFromParent();
        }
    });
    timeline_->gotoFrameAndPlay(0, 55);
    Node* title = root_->getChildByName("panel")->getChildByName("title");
    step(21);
    ASSERT_EQ(fired_.size(), 2u);
    EXPECT_EQ(fired_.back().name, "upgirl_e");
    const engine::Vec2 atRemoval = title->getPosition();
    step(40);
    EXPECT_EQ(fired_.size(), 2u);
    EXPECT_EQ(title->getPosition(), atRemoval) << "nothing moves once the tree has left";
    EXPECT_EQ(timeline_->getTarget(), nullptr);
}

TEST_F(SceneFileTimeline, AppliesTracksToTheFirstNodeOfTheirName)
{
    Node* title = root_->getChildByName("panel")->getChildByName("title");
    Node* girl = root_->getChildByName("girl");
    timeline_->gotoFrameAndPlay(0, 55);
    step(20);
    // Frame 19: back-out from (0, 0) at frame 10 to (100, 50) at frame 30, at t = 0.45.
    EXPECT_NEAR(title->getPositionX(), 100 * 1.0652526f, 1e-3);
    EXPECT_NEAR(title->getPositionY(), 50 * 1.0652526f, 1e-3);
    EXPECT_FALSE(girl->isVisible());
    // 41 steps in all show frame 40, past the title's last keyframe at 30.
    step(21);
    EXPECT_EQ(title->getPosition(), engine::Vec2(100, 50)) << "after the last keyframe its value holds";
    EXPECT_TRUE(girl->isVisible()) << "visibility switches at its keyframe";
}

// The value is the share of the way covered at half time: 0 is the start, 1 the end, and curves
// that overshoot go above 1.
struct EasedMidpoint {
    TimelineEasing easing;
    float value;
};

void PrintTo(const EasedMidpoint& test, std::ostream* out)
{
    static constexpr const char* kNames[]
        = { "Linear", "SineIn", "SineOut", "SineInOut", "BackOut", "BounceOut", "ElasticOut" };
    // The enum value is the index into the names, so a new curve needs its name at the same place
    // in the list.
    static_assert(std::size(kNames) == int(TimelineEasing::ElasticOut) + 1, "one name per curve, in order");
    *out << kNames[int(test.easing)];
}

class TimelineEasingAtMidpoint : public SceneFixture, public ::testing::WithParamInterface<EasedMidpoint> { };

TEST_P(TimelineEasingAtMidpoint, GivesTheCurveValue)
{
    Node* node = Node::create();
    node->setName("target");
    scene().addChild(node);
    // The easing belongs to the keyframe where a stretch begins, so only the first one names it.
    // The span of 1000 makes the tolerance of 0.01 check the curve to 0.00001.
    std::vector<TimelineTrack> tracks {
        { "target", TimelineProperty::Rotation, { { 0, 0, 0, GetParam().easing }, { 20, 1000, 0 } } },
    };
    Timeline* timeline = Timeline::create(60, 21, std::move(tracks), {});
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 20);
    // Eleven engine frames show frame 10, which is halfway from 0 to 20.
    runFrames(11);
    ASSERT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_NEAR(node->getRotation(), 1000 * GetParam().value, 1e-2);
}

// Values at t = 0.5 worked out by hand from the curves' definitions.
INSTANTIATE_TEST_SUITE_P(Curves, TimelineEasingAtMidpoint,
    ::testing::Values(EasedMidpoint { TimelineEasing::Linear, 0.5f },
        EasedMidpoint { TimelineEasing::SineIn, 0.29289322f }, EasedMidpoint { TimelineEasing::SineOut, 0.70710678f },
        EasedMidpoint { TimelineEasing::SineInOut, 0.5f }, EasedMidpoint { TimelineEasing::BackOut, 1.0876975f },
        EasedMidpoint { TimelineEasing::BounceOut, 0.765625f },
        EasedMidpoint { TimelineEasing::ElasticOut, 1.015625f }));

using TimelineTracks = SceneFixture;

TEST_F(TimelineTracks, Opacity_RoundsAndClampsToTheByteRange)
{
    Node* node = Node::create();
    node->setName("fade");
    scene().addChild(node);
    // Clamping comes after the blend: halfway between -40 and 300 is 130, while clamping the ends
    // first would give about 128.
    Timeline* timeline
        = Timeline::create(30, 3, { { "fade", TimelineProperty::Opacity, { { 0, -40 }, { 2, 300 } } } }, {});
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 2);
    // At 30 frames a second each timeline frame lasts two engine frames.
    runFrames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    // Engine frame 3 is 2/60 seconds after the first, which is timeline frame 1.
    runFrames(2);
    EXPECT_EQ(node->getOpacity(), 130);
    runFrames(2);
    EXPECT_EQ(node->getOpacity(), 255);
}

} // namespace
