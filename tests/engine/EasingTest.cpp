/*
 * Checks the ease-out curves as plain functions and through the actions that wrap another action.
 * Reference curves in double precision supply expected values, and a probe action records the
 * progress its wrapper passes on. The remaining tests run eased moves and a sequence in a scene,
 * where a curve that overshoots or falls back must still end on the exact target. The scene is
 * advanced by hand with runFrames, so results depend on frame steps and not on real time.
 */
#include "engine/actions/Easing.h"

#include "SceneFixture.h"
#include "engine/actions/Actions.h"

#include <cmath>
#include <numbers>

using namespace engine;

namespace {

// The curves as usually written, in double, to hold the float versions against.
double backOut(double t)
{
    const double s = 1.70158;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

// Each later branch shifts t to the centre of its own parabola. For t = 0.5 that is 0.5 - 1.5 /
// 2.75 = -0.04545, and 7.5625 * 0.002066 + 0.75 gives 0.765625.
double bounceOut(double t)
{
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// `period` is the length of one swing in units of t. With 0.2 at t = 0.1 the sine is at a quarter
// turn, so the value is 0.5 * 1 + 1 = 1.5. At t = 1 with that period the formula leaves about
// 0.99902, not 1.
double elasticOut(double t, double period)
{
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi / period) + 1;
}

/// Records the progress it is shown.
class ProgressProbe : public ActionInterval {
public:
    static ProgressProbe* create(float duration) { return autoreleased(new ProgressProbe(duration)); }
    void update(float progress) override { last = progress; }
    ProgressProbe* clone() const override { return create(duration_); }
    // Means no update yet; the tested curves do not go below zero, so -1 cannot be mistaken for
    // recorded progress.
    float last = -1;

private:
    explicit ProgressProbe(float duration)
        : ActionInterval(duration)
    {
    }
};

} // namespace

struct CurveCase {
    const char* name;
    float t;
    double expected;
};

std::ostream& operator<<(std::ostream& stream, const CurveCase& test) { return stream << test.name << "@" << test.t; }

class EasingCurveTest : public SceneFixture, public ::testing::WithParamInterface<CurveCase> { };

TEST_P(EasingCurveTest, EaseAction_ShowsItsCurveToTheInnerAction)
{
    const CurveCase& test = GetParam();
    const std::string name = test.name;
    Node* node = Node::create();
    scene().addChild(node);
    const RefPtr<ProgressProbe> probe = ProgressProbe::create(2);
    // The case name selects the wrapper. The elastic action created without a period is held
    // against the curve with 0.3, which pins its default.
    ActionInterval* eased = name == "backOut" ? static_cast<ActionInterval*>(EaseBackOut::create(probe))
        : name == "bounceOut"                 ? static_cast<ActionInterval*>(EaseBounceOut::create(probe))
        : name == "elasticOut0.3"             ? static_cast<ActionInterval*>(EaseElasticOut::create(probe))
                                              : static_cast<ActionInterval*>(EaseElasticOut::create(probe, 0.2f));
    EXPECT_EQ(eased->getDuration(), 2);
    node->runAction(eased);
    // One step of 2 * t seconds in a two-second action puts its linear progress at t.
    runFrames(1, 2 * test.t);
    EXPECT_NEAR(probe->last, test.expected, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(Curves, EasingCurveTest,
    ::testing::Values(CurveCase { "backOut", 0.25f, backOut(0.25) }, CurveCase { "backOut", 0.5f, backOut(0.5) },
        CurveCase { "backOut", 0.8f, backOut(0.8) }, CurveCase { "backOut", 1, 1 },
        CurveCase { "bounceOut", 0.2f, bounceOut(0.2) }, CurveCase { "bounceOut", 0.5f, 0.765625 },
        CurveCase { "bounceOut", 0.8f, bounceOut(0.8) }, CurveCase { "bounceOut", 0.95f, bounceOut(0.95) },
        CurveCase { "bounceOut", 1, 1 }, CurveCase { "elasticOut0.3", 0.1f, elasticOut(0.1, 0.3) },
        CurveCase { "elasticOut0.3", 0.5f, 1.015625 }, CurveCase { "elasticOut0.2", 0.1f, 1.5 },
        CurveCase { "elasticOut0.2", 0.33f, elasticOut(0.33, 0.2) }, CurveCase { "elasticOut0.2", 1, 1 }));

// No tolerance here: an eased action has to finish with progress 1, and the elastic formula alone
// misses that by up to about 0.001.
TEST(EasingTest, Curves_AreExactAtBothEnds)
{
    for (const float t : { 0.0f, 1.0f }) {
        EXPECT_EQ(easeBackOut(t), t);
        EXPECT_EQ(easeBounceOut(t), t);
        EXPECT_EQ(easeElasticOut(t, 0.3f), t);
        EXPECT_EQ(easeElasticOut(t, 0.2f), t);
    }
}

TEST(EasingTest, BackOut_OvershootsByAboutTenPercent)
{
    float peak = 0;
    for (int step = 0; step <= 1000; ++step) {
        peak = std::max(peak, easeBackOut(step / 1000.0f));
    }
    EXPECT_NEAR(peak, 1.1, 2e-3);
}

using EasingActionTest = SceneFixture;

TEST_F(EasingActionTest, EasedMove_OvershootsThenLandsExactlyOnItsTarget)
{
    // The start button's bounce and the menu's elastic spread.
    Node* button = Node::create();
    Node* item = Node::create();
    scene().addChild(button);
    scene().addChild(item);
    button->runAction(EaseBackOut::create(MoveTo::create(0.3f, { 0, 33.3f })));
    item->runAction(EaseElasticOut::create(MoveBy::create(1, { 0, 100 }), 0.2f));
    float buttonPeak = 0;
    float itemPeak = 0;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        buttonPeak = std::max(buttonPeak, button->getPositionY());
        itemPeak = std::max(itemPeak, item->getPositionY());
    }
    EXPECT_GT(buttonPeak, 33.3f);
    EXPECT_GT(itemPeak, 100);
    EXPECT_EQ(button->getPositionY(), 33.3f);
    EXPECT_EQ(item->getPositionY(), 100);
}

TEST_F(EasingActionTest, EasedSequence_RunsItsActionsForwardAndEndsExactly)
{
    Node* node = Node::create();
    scene().addChild(node);
    int calls = 0;
    // The sequence lasts one second, so the call sits at progress 0.5. After 20 frames the curve
    // is at about 0.84; it later touches 1 and falls back no lower than 0.75, so the call's point
    // is not crossed again and the count has to stay 1.
    node->runAction(EaseBounceOut::create(Sequence::create(MoveBy::create(0.5f, { 100, 0 }),
        CallFunc::create([&] { ++calls; }), Repeat::create(MoveBy::create(0.25f, { 0, 50 }), 2), nullptr)));
    runFrames(20);
    // Bounce-out is past 0.8 at a third of the time: the first move is done.
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(calls, 1);
    runFrames(40);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
