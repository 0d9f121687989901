/*
 * Checks the engine's actions frame by frame: a test starts an action on node_, advances time with
 * runFrames and reads the node's properties back. A frame lasts 1/60 s unless a second argument
 * says otherwise, which is why 0.1 s counts as 6 frames. Tests of sequences and repeats pin the
 * exact frame in which a step falls, while a table of cases drives the single property actions
 * through two shared tests. Callbacks write into locals of the test by reference, so they may run
 * only while that test's body does.
 */
#include "SceneFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"

#include <typeinfo>

using namespace engine;

class ActionTest : public NodeFixture { };

// The frame numbers count from 1 and follow from the seconds: at 60 fps a first part of 0.2 s ends
// in frame 12, and 0.3 s more ends in frame 30.
struct SequenceCase {
    float fps;
    float first;
    float second;
    int middleFrame;
    int endFrame;
};

// GoogleTest finds this operator and prints the parameter with it; otherwise a failure would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& stream, const SequenceCase& test)
{
    return stream << test.fps << "fps " << test.first << "s+" << test.second << "s";
}

class SequenceTimingTest : public ActionTest, public ::testing::WithParamInterface<SequenceCase> { };

TEST_P(SequenceTimingTest, Sequence_EndsOnTheFrameOfItsSummedDuration)
{
    const SequenceCase& test = GetParam();
    int frame = 0;
    int middle = 0;
    int end = 0;
    // Both callbacks read the shared variable frame when they run, so middle and end receive the
    // number of the frame in which the sequence reached them.
    node_->runAction(Sequence::create(DelayTime::create(test.first), CallFunc::create([&] { middle = frame; }),
        MoveBy::create(test.second, { 30, 0 }), CallFunc::create([&] { end = frame; }), nullptr));
    // The loop stops one frame short and leaves frame equal to endFrame, so the single runFrames
    // after the checks is counted under the right number. Those checks catch a sequence that ends
    // too early, the ones after it a sequence that ends too late.
    for (frame = 1; frame < test.endFrame; ++frame) {
        runFrames(1, 1.0f / test.fps);
    }
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_LT(node_->getPositionX(), 30);
    runFrames(1, 1.0f / test.fps);
    EXPECT_EQ(middle, test.middleFrame);
    EXPECT_EQ(end, test.endFrame);
    EXPECT_EQ(node_->getPositionX(), 30);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// Lengths such as 0.7 s and 0.1 s have no exact float form, and neither has 1/60 s. The expected
// 42 + 6 = 48 frames therefore hold only if small rounding errors in the added frame times never
// cost or save a frame.
INSTANTIATE_TEST_SUITE_P(FrameRates, SequenceTimingTest,
    ::testing::Values(SequenceCase { 60, 0.2f, 0.3f, 12, 30 }, SequenceCase { 50, 0.2f, 0.3f, 10, 25 },
        SequenceCase { 30, 0.1f, 0.4f, 3, 15 }, SequenceCase { 60, 0.7f, 0.1f, 42, 48 }));

// Frames of 0.15 s don't fit the 0.2 s of the first move. After one frame it is at 0.15 / 0.2 of
// 100, which is 75; after two, 0.3 s have passed, so 0.1 s is left over for the second move and
// gives a third of 90. Dropping the leftover would leave y at 0.
TEST_F(ActionTest, Sequence_CarriesTheLeftoverOfAStepIntoTheNextAction)
{
    node_->runAction(Sequence::create(MoveBy::create(0.2f, { 100, 0 }), MoveBy::create(0.3f, { 0, 90 }), nullptr));
    runFrames(1, 0.15f);
    EXPECT_NEAR(node_->getPositionX(), 75, 1e-3f);
    EXPECT_EQ(node_->getPositionY(), 0);
    runFrames(1, 0.15f);
    EXPECT_EQ(node_->getPositionX(), 100);
    EXPECT_NEAR(node_->getPositionY(), 30, 1e-3f);
}

// The scale is changed after runAction but before the first frame. ScaleBy has to read its start
// value when its turn comes, so it doubles 3 to 6; a value read at creation or in runAction would
// give a different end.
TEST_F(ActionTest, Sequence_StartsEachActionFromTheStateItsTurnFinds)
{
    node_->runAction(Sequence::create(MoveTo::create(0.1f, { 50, 0 }), ScaleBy::create(0.1f, 2), nullptr));
    node_->setScale(3);
    runFrames(12);
    EXPECT_EQ(node_->getPosition(), Vec2(50, 0));
    EXPECT_EQ(node_->getScale(), 6);
}

// Nothing runs inside runAction itself, which is why the list is still empty before the first
// frame. In that frame the nodes take turns in the order their actions were started, and a
// sequence of steps without duration runs through completely.
TEST_F(ActionTest, CallBacks_RunInSequenceOrderAndInOrderOfStart)
{
    std::vector<std::string> calls;
    Node* other = Node::create();
    scene().addChild(other);
    other->runAction(CallFunc::create([&] { calls.push_back("other"); }));
    node_->runAction(Sequence::create({ CallFunc::create([&] { calls.push_back("one"); }),
        CallFunc::create([&](Node* target) { calls.push_back(target == node_ ? "two with node" : "wrong node"); }),
        DelayTime::create(0), CallFuncN::create([&](Node*) { calls.push_back("three"); }) }));
    EXPECT_TRUE(calls.empty());
    runFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string> { "other", "one", "two with node", "three" }));
}

// The first frame already counts with its full length: 255 * (1 - 1/60) is 250.75, which rounds to
// 251.
TEST_F(ActionTest, ActionStartedBeforeTheFrame_LeavesItsStartValueInThatFrame)
{
    node_->runAction(FadeOut::create(1));
    runFrames(1);
    EXPECT_EQ(node_->getOpacity(), 251);
}

// The callback adds an action to another node while the update is going on. The new action is
// counted at once but gets no time from the current frame, so x is 0 after the first frame and
// 60/60 = 1 after the second.
TEST_F(ActionTest, ActionStartedDuringTheUpdate_BeginsWithTheNextFrame)
{
    Node* other = Node::create();
    scene().addChild(other);
    node_->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(1, { 60, 0 })); }));
    runFrames(1);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-4f);
}

TEST_F(ActionTest, Stop_ByTagOrAll_AndTheCountOfRunningActions)
{
    // Passing the action through lets it be tagged and started in one expression.
    auto tagged = [](Action* action, int tag) {
        action->setTag(tag);
        return action;
    };
    node_->runAction(tagged(MoveBy::create(1, { 10, 0 }), 5));
    node_->runAction(tagged(RotateBy::create(1, 10), 5));
    node_->runAction(tagged(FadeOut::create(1), 9));
    Action* untagged = node_->runAction(DelayTime::create(1));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node_->getActionByTag(9)->getTag(), 9);

    // Two actions share tag 5. Stopping by tag takes one of them, 4 to 3, and stopping all by tag
    // takes the other, 3 to 2, leaving the fade and the untagged delay.
    node_->stopActionByTag(5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    node_->stopAllActionsByTag(5);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node_->getActionByTag(5), nullptr);
    node_->stopAction(untagged);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // No frame ran before the stops, so one frame now must leave position and opacity at their
    // start values.
    runFrames(1);
    EXPECT_EQ(node_->getPositionX(), 0);
    EXPECT_EQ(node_->getOpacity(), 255);
}

// The callback removes the very sequence that is calling it. The steps behind it must not run even
// within the same frame, although they would need no time to be reached.
TEST_F(ActionTest, StopAllFromACallBack_EndsTheSequenceThere)
{
    int after = 0;
    node_->runAction(Sequence::create(CallFunc::create([&] { node_->stopAllActions(); }),
        CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, { 10, 0 }), nullptr));
    runFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node_->getPositionX(), 0);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The delay of 0.1 s fills six frames, so the node lives through five and goes in the sixth. By
// then doomed no longer points to a live node, and the checks use the counter, the scene and the
// manager instead. The last callback stays uncalled because the sequence ends with its node.
TEST_F(ActionTest, RemoveSelf_InASequenceFreesTheNodeAndEndsTheSequence)
{
    // The counter is static and keeps its value from test to test, so it is reset before the node
    // is created.
    CountedNode::alive = 0;
    CountedNode* doomed = CountedNode::create();
    scene().addChild(doomed);
    int after = 0;
    doomed->runAction(Sequence::create(
        DelayTime::create(0.1f), Hide::create(), RemoveSelf::create(), CallFunc::create([&] { ++after; }), nullptr));
    runFrames(5);
    EXPECT_EQ(CountedNode::alive, 1);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(scene().getChildrenCount(), 1u);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(ActionManager::getInstance().getNumberOfRunningActions(), 0u);
}

// Hide takes no time, so the delay gets the whole first frame. Its 0.1 s are used up in frame 6,
// not 7, and Show runs in that same frame.
TEST_F(ActionTest, ShowAndHide_SetVisibilityOnTheirFrame)
{
    node_->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create(), nullptr));
    runFrames(1);
    EXPECT_FALSE(node_->isVisible());
    runFrames(4);
    EXPECT_FALSE(node_->isVisible());
    runFrames(1);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, Repeat_RunsItsRoundsBackToBack)
{
    // The needle's jiggle: three rounds of 0.21 s, ending where it began.
    node_->setPosition(100, 100);
    int rounds = 0;
    node_->runAction(
        Repeat::create(Sequence::create(MoveBy::create(0.1f, { 10, 10 }), DelayTime::create(0.01f),
                           MoveBy::create(0.1f, { -10, -10 }), CallFunc::create([&] { ++rounds; }), nullptr),
            3));
    // Three rounds last 0.63 s, or 37.8 frames, so the action is gone after 38. Rounding every
    // step up to whole frames would give 6 + 1 + 6 = 13 per round and 39 in all.
    EXPECT_EQ(framesUntil([&] { return node_->getNumberOfRunningActions() == 0; }, 100), 38);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 100));
}

// A round is six frames long, so round 1000 must end exactly in frame 6000. An error that grows
// with each round would show up as a count that is off just before or at that frame.
TEST_F(ActionTest, RepeatForever_KeepsExactRoundsOverALongRun)
{
    int rounds = 0;
    node_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; }), nullptr)));
    runFrames(6 * 1000 - 1);
    EXPECT_EQ(rounds, 999);
    runFrames(1);
    EXPECT_EQ(rounds, 1000);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// A round without duration uses up no time, so repeating until the frame's time is spent would
// never return. The rule is one round per frame.
TEST_F(ActionTest, RepeatForever_OfAnInstantRunsOncePerFrame)
{
    int calls = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    runFrames(4);
    EXPECT_EQ(calls, 4);
}

// The node has no parent at first, so the RefPtr holds it. The ten frames before addChild must not
// count: the move needs its full 30 frames afterwards to reach 30.
TEST_F(ActionTest, ActionOnANodeNotRunning_WaitsUntilItEnters)
{
    RefPtr<Node> outside = Node::create();
    outside->runAction(MoveBy::create(0.5f, { 30, 0 }));
    runFrames(10);
    EXPECT_EQ(outside->getPositionX(), 0);
    scene().addChild(outside);
    runFrames(30);
    EXPECT_EQ(outside->getPositionX(), 30);
}

// Each move adds its change to the position it finds instead of writing start plus offset. That is
// why two moves can share a node and the 100 added by hand halfway survives, giving 60 + 100 =
// 160.
TEST_F(ActionTest, MoveBy_AddsItsOffsetOnTopOfOtherMoves)
{
    node_->runAction(MoveBy::create(1, { 60, 0 }));
    node_->runAction(MoveBy::create(1, { 0, 60 }));
    runFrames(30);
    node_->setPositionX(node_->getPositionX() + 100);
    runFrames(30);
    EXPECT_NEAR(node_->getPositionX(), 160, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), 60, 1e-3f);
}

// The coordinates have no exact float form, so start plus difference may miss the target by a
// rounding error. The last check compares exactly and requires the landing point to be the target
// itself.
TEST_F(ActionTest, JumpTo_PeaksAtMidJumpAndLandsExactly)
{
    const Vec2 start(3.7f, 1.9f);
    const Vec2 target(100.3f, 7.1f);
    node_->setPosition(start);
    node_->runAction(JumpTo::create(1, target, 40, 2));
    runFrames(15);
    // A quarter of the way: the top of the first of two jumps.
    EXPECT_NEAR(node_->getPositionX(), start.x + (target.x - start.x) / 4, 1e-3f);
    EXPECT_NEAR(node_->getPositionY(), start.y + (target.y - start.y) / 4 + 40, 1e-2f);
    // At half time the first of the two jumps is over, so no height is left on top of the straight
    // line between start and target.
    runFrames(15);
    EXPECT_NEAR(node_->getPositionY(), start.y + (target.y - start.y) / 2, 1e-2f);
    runFrames(5);
    // f = 1/6 into the second jump: 4 f (1 - f) = 5/9 of the height.
    EXPECT_NEAR(node_->getPositionY(), start.y + (target.y - start.y) * 35 / 60 + 40 * 5.0f / 9, 1e-2f);
    runFrames(25);
    EXPECT_EQ(node_->getPosition(), target);
}

// Start and target are the same point, so the whole movement is the arc: 0.6 s are 36 frames, and
// after 18 of them y is 50 + 10.
TEST_F(ActionTest, JumpTo_InPlaceHopsAndReturns)
{
    node_->setPosition(40, 50);
    node_->runAction(JumpTo::create(0.6f, { 40, 50 }, 10, 1));
    runFrames(18);
    EXPECT_NEAR(node_->getPositionY(), 60, 1e-3f);
    runFrames(18);
    EXPECT_EQ(node_->getPosition(), Vec2(40, 50));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// One row of the table: prepare sets the start state, make builds the action and read returns the
// values to compare. make is a function because each test needs a new action, and the table is
// filled before any test runs.
struct PropertyCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<FiniteTimeAction*()> make;
    std::function<std::vector<float>(const Node&)> read;
    std::vector<float> atHalf;
    std::vector<float> atEnd;
};

std::ostream& operator<<(std::ostream& stream, const PropertyCase& test) { return stream << test.name; }

std::vector<float> position(const Node& node) { return { node.getPositionX(), node.getPositionY() }; }
std::vector<float> scale(const Node& node) { return { node.getScaleX(), node.getScaleY() }; }
std::vector<float> rotation(const Node& node) { return { node.getRotation() }; }
std::vector<float> opacity(const Node& node) { return { static_cast<float>(node.getOpacity()) }; }
std::vector<float> color(const Node& node)
{
    const Color3B& c = node.getColor();
    return { static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b) };
}

// A few rows pin a special rule. RotateTo 270 from 0 turns back by 90 degrees, so it reads -45
// halfway and yet exactly 270 at the end, while RotateBy 400 makes the full turn and more: 10 +
// 200 is 210 halfway. FadeIn is at 127.5 halfway and must round to 128.
const PropertyCase kPropertyCases[] = {
    { "MoveTo", [](Node& n) { n.setPosition(10, 10); },
        [] {
            return MoveTo::create(1, { 110, -90 });
        },
        position, { 60, -40 }, { 110, -90 } },
    { "MoveBy", [](Node& n) { n.setPosition(10, 10); },
        [] {
            // The offset counts from the prepared 10, 10: halfway that is 10 + 50 and 10 - 25, at
            // the end 10 + 100 and 10 - 50.
            return MoveBy::create(1, { 100, -50 });
        },
        position, { 60, -15 }, { 110, -40 } },
    { "ScaleTo", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(1, 3); }, scale, { 2, 2 }, { 3, 3 } },
    { "ScaleToXY", [](Node& n) { n.setScale(1); }, [] { return ScaleTo::create(1, 2, 4); }, scale, { 1.5f, 2.5f },
        { 2, 4 } },
    { "ScaleBy", [](Node& n) { n.setScale(2, 1); }, [] { return ScaleBy::create(1, 3); }, scale, { 4, 2 }, { 6, 3 } },
    { "ScaleByXY", [](Node& n) { n.setScale(2); }, [] { return ScaleBy::create(1, 0.5f, 2); }, scale, { 1.5f, 3 },
        { 1, 4 } },
    { "RotateTo", [](Node& n) { n.setRotation(10); }, [] { return RotateTo::create(1, 90); }, rotation, { 50 },
        { 90 } },
    { "RotateToTheShorterWay", [](Node&) {}, [] { return RotateTo::create(1, 270); }, rotation, { -45 }, { 270 } },
    { "RotateBy", [](Node& n) { n.setRotation(10); }, [] { return RotateBy::create(1, 400); }, rotation, { 210 },
        { 410 } },
    { "FadeTo", [](Node&) {}, [] { return FadeTo::create(1, 55); }, opacity, { 155 }, { 55 } },
    { "FadeIn", [](Node& n) { n.setOpacity(0); }, [] { return FadeIn::create(1); }, opacity, { 128 }, { 255 } },
    { "FadeOut", [](Node& n) { n.setOpacity(254); }, [] { return FadeOut::create(1); }, opacity, { 127 }, { 0 } },
    { "TintTo",
        [](Node& n) {
            // From 166 to 255 the middle is 210.5, which has to round to 211.
            n.setColor({ 166, 166, 166 });
        },
        [] { return TintTo::create(1, 255, 255, 255); }, color, { 211, 211, 211 }, { 255, 255, 255 } },
    { "TintToColor", [](Node&) {},
        [] {
            // With an empty prepare the tint starts from the node's own color, white: halfway from
            // 255 to 55 is 155, and from 255 to 155 is 205.
            return TintTo::create(1, Color3B { 55, 155, 255 });
        },
        color, { 155, 205, 255 }, { 55, 155, 255 } },
};

class ActionPropertyTest : public ActionTest, public ::testing::WithParamInterface<PropertyCase> { };

TEST_P(ActionPropertyTest, Interval_IsHalfWayAtHalfTimeAndExactAtTheEnd)
{
    const PropertyCase& test = GetParam();
    test.prepare(*node_);
    node_->runAction(test.make());
    // Steps of 0.25 s are exact in binary, so the times add up to exactly 0.5 and 1 and the end
    // values can be compared without tolerance.
    runFrames(2, 0.25f);
    const std::vector<float> half = test.read(*node_);
    // A differing size has to stop the test here, since the loop indexes both vectors.
    ASSERT_EQ(half.size(), test.atHalf.size());
    for (size_t index = 0; index < half.size(); ++index) {
        EXPECT_NEAR(half[index], test.atHalf[index], 1e-3f) << index;
    }
    runFrames(2, 0.25f);
    EXPECT_EQ(test.read(*node_), test.atEnd);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_P(ActionPropertyTest, Clone_IsAFreshCopyOfTheSameKind)
{
    const PropertyCase& test = GetParam();
    FiniteTimeAction* original = test.make();
    Node* copyTarget = Node::create();
    scene().addChild(copyTarget);
    test.prepare(*node_);
    test.prepare(*copyTarget);
    node_->runAction(original);
    runFrames(1, 0.5f);
    // Cloned halfway through: the copy has not started and runs the whole way by itself.
    FiniteTimeAction* copy = original->clone();
    EXPECT_EQ(typeid(*copy), typeid(*original));
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    // The copy starts when the original is halfway. The next half second finishes the original
    // alone, and one more finishes the copy, so progress carried over by clone would show as a
    // wrong end value.
    copyTarget->runAction(copy);
    runFrames(1, 0.5f);
    EXPECT_EQ(test.read(*node_), test.atEnd);
    runFrames(1, 0.5f);
    EXPECT_EQ(test.read(*copyTarget), test.atEnd);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ActionPropertyTest, ::testing::ValuesIn(kPropertyCases),
    [](const auto& info) { return std::string(info.param.name); });

// One round takes 0.1 + 2 * 0.1 s, which is 18 frames, and scales by 2 * 2. Both nodes run clones,
// so the original stays unstarted and can be cloned again for the endless repeat.
TEST_F(ActionTest, Clone_OfComposites_CopiesTheirWholeTree)
{
    int calls = 0;
    Sequence* original = Sequence::create(MoveBy::create(0.1f, { 10, 0 }), CallFunc::create([&] { ++calls; }),
        Repeat::create(ScaleBy::create(0.1f, 2), 2), nullptr);
    Node* copyTarget = Node::create();
    scene().addChild(copyTarget);
    node_->runAction(original->clone());
    copyTarget->runAction(RepeatForever::create(original->clone()));
    runFrames(18);
    EXPECT_EQ(node_->getPositionX(), 10);
    EXPECT_EQ(node_->getScale(), 4);
    // The repeat may already have begun its next round with a tiny leftover of time, hence the
    // tolerance.
    EXPECT_NEAR(copyTarget->getPositionX(), 10, 1e-4f);
    EXPECT_EQ(copyTarget->getScale(), 4);
    runFrames(6);
    EXPECT_EQ(copyTarget->getPositionX(), 20);
    // The cloned callbacks still write to the same counter: one call from node_ and two from the
    // repeating copy, whose second round has passed its move.
    EXPECT_EQ(calls, 3);

    EaseElasticOut* elastic = EaseElasticOut::create(MoveBy::create(1, { 1, 0 }), 0.2f);
    EaseElasticOut* elasticCopy = elastic->clone();
    EXPECT_EQ(elasticCopy->getPeriod(), 0.2f);
    // The inner action must be copied too. If both eases shared one, running them would mix up its
    // progress.
    EXPECT_NE(elasticCopy->getInnerAction(), elastic->getInnerAction());
    EXPECT_EQ(typeid(*elasticCopy->getInnerAction()), typeid(MoveBy));
}

// An action of length 0 must reach its end value without dividing by its duration, and a sequence
// holding nothing but a null must finish instead of staying in the list.
TEST_F(ActionTest, ZeroDuration_CompletesOnItsFirstFrame)
{
    node_->runAction(MoveTo::create(0, { 5, 6 }));
    node_->runAction(Sequence::create({ nullptr }));
    runFrames(1);
    EXPECT_EQ(node_->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NullInner_GivesNoAction)
{
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    // A null in front doesn't end the argument list: it is skipped, and the delay behind it still
    // counts.
    EXPECT_EQ(Sequence::create(nullptr, DelayTime::create(1), nullptr)->getDuration(), 1);
}

// When the finished callback is destroyed, its captured RefPtr lets go of the passenger, whose own
// two actions then have to leave the manager in the middle of its update. The callback sits
// between two delays so that damage to the neighbouring entries would show in the counts.
TEST_F(ActionTest, FinishedCallBackReleasingTheLastHoldOnANode_WithActionsOfItsOwn_IsSafe)
{
    CountedNode::alive = 0;
    RefPtr<Node> passenger = CountedNode::create();
    passenger->runAction(DelayTime::create(5));
    passenger->runAction(RotateBy::create(5, 90));
    node_->runAction(DelayTime::create(5));
    node_->runAction(CallFunc::create([passenger] {}));
    node_->runAction(DelayTime::create(5));
    // After the reset and the drain, the captured copy is the last hold. The passenger's waiting
    // actions don't keep it alive.
    passenger.reset();
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(CountedNode::alive, 1);
    runFrames(1);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(ActionManager::getInstance().getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 2u);
}
