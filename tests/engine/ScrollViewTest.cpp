/*
 * Drives a ScrollView through a running scene with synthetic touches and fixed 1/60 s frames, and
 * checks where its content offset ends up. The fixture builds a view, hears its scroll callbacks
 * as the delegate, and counts the actions on the container, which tells an animated scroll or
 * spring-back (one action) from a fling (none). Tests that need another direction or size call
 * build again, which replaces the view. The last test needs no scene: it draws a node tree into a
 * frame buffer and reads the pixels.
 */
#include "engine/ui/ScrollView.h"

#include "ScrollViewTestScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/input/EventListener.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace engine;
using Direction = ScrollView::Direction;

// A 200 x 300 view at (100, 100) over content 200 x 1000 (or 1000 x 300 sideways), showing the content's top.
class ScrollViewTest : public ScrollViewTestScene, public ScrollViewDelegate {
protected:
    void SetUp() override
    {
        ScrollViewTestScene::SetUp();
        build(Direction::Vertical, Size(200, 1000));
    }

    // Replaces the current view, if there is one. The delegate is attached after the starting
    // offset is set, so that first move is not counted in scrolls_.
    void build(Direction direction, const Size& contentSize)
    {
        if (view_) {
            view_->removeFromParent();
        }
        view_ = ScrollView::create(Size(200, 300));
        view_->setDirection(direction);
        view_->setPosition(100, 100);
        view_->getContainer()->setContentSize(contentSize);
        // Vertical content starts at its minimum, 300 - 1000 = -700, which lines its top up with
        // the top of the view. At 0 the bottom of the content would show.
        view_->setContentOffset(direction == Direction::Vertical ? Vec2(0, -700) : Vec2());
        view_->setDelegate(this);
        scene_->addChild(view_);
    }

    void scrollViewDidScroll(ScrollView*) override { ++scrolls_; }

    size_t containerActions() const { return view_->getContainer()->getNumberOfRunningActions(); }

    RefPtr<ScrollView> view_;
    int scrolls_ = 0;
};

TEST_F(ScrollViewTest, AnimatedOffset_LandsExactlyAtTheEndOfItsDurationAsOneContainerAction)
{
    struct Case {
        const char* what;
        std::function<void(ScrollView&)> start;
        int frames;
    };
    // Frame counts follow from 1/60 s a frame: 0.5 s takes 30. A duration of zero still goes
    // through an action and needs one frame to land. The animated flag lands after 9.
    const Vec2 target(0, -400);
    const Case cases[] = {
        { "half a second", [&](ScrollView& view) { view.setContentOffsetInDuration(target, 0.5f); }, 30 },
        { "no time at all", [&](ScrollView& view) { view.setContentOffsetInDuration(target, 0); }, 1 },
        { "animated flag", [&](ScrollView& view) { view.setContentOffset(target, true); }, 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->setContentOffset(Vec2(0, -700));
        // Cleared after the reset to -700, so that only the moves of the animation are counted.
        scrolls_ = 0;
        c.start(*view_);
        EXPECT_EQ(containerActions(), 1u);
        // Checks the frames before the last one, where the offset must lie strictly between start
        // and target. With a single frame the loop body does not run.
        for (int i = 1; i < c.frames; ++i) {
            frame();
            EXPECT_EQ(containerActions(), 1u) << "frame " << i;
            EXPECT_GT(view_->getContentOffset().y, -700);
            EXPECT_LT(view_->getContentOffset().y, target.y);
        }
        frame();
        EXPECT_EQ(view_->getContentOffset(), target);
        EXPECT_EQ(containerActions(), 0u);
        EXPECT_EQ(scrolls_, c.frames) << "the delegate hears of every frame's move";
        // Extra frames show that nothing goes on moving the content after the action has ended.
        frame(5);
        EXPECT_EQ(view_->getContentOffset(), target);
    }
}

TEST_F(ScrollViewTest, OffsetSetAtOnce_StopsAnAnimatedScroll)
{
    view_->setContentOffsetInDuration(Vec2(0, 0), 0.5f);
    frame(5);
    view_->setContentOffset(Vec2(0, -300));
    EXPECT_EQ(containerActions(), 0u);
    // Longer than the 25 frames the stopped scroll had left, so a surviving action would show up
    // as a changed offset.
    frame(40);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -300));
}

TEST_F(ScrollViewTest, OffsetRange_IsViewMinusContentUpToZero_AndReleaseRestsAtTheTopLeft)
{
    struct Case {
        Size content;
        Vec2 min;
        Vec2 rest; // where the content settles when let go from an offset of (50, 50)
    };
    // The minimum is view size minus content size on each axis, whatever the direction. Content
    // 100 high in a 300 high view gives 300 - 100 = 200, above the maximum of 0, and comes to rest
    // there, against the top. Content 50 wide gives 200 - 50 = 150, yet rests at 0, against the
    // left edge.
    const Case cases[] = {
        { Size(200, 1000), Vec2(0, -700), Vec2(0, 0) },
        { Size(200, 100), Vec2(0, 200), Vec2(0, 200) },
        { Size(600, 300), Vec2(-400, 0), Vec2(0, 0) },
        { Size(50, 300), Vec2(150, 0), Vec2(0, 0) },
    };
    for (const Direction direction : { Direction::Vertical, Direction::Horizontal }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "content " << c.content.width << " x " << c.content.height);
            build(direction, c.content);
            EXPECT_EQ(view_->minContainerOffset(), c.min);
            EXPECT_EQ(view_->maxContainerOffset(), Vec2(0, 0));
            // Puts the content out of place; the touch that follows does not move, so its release
            // alone has to settle the content.
            view_->setContentOffset(Vec2(50, 50));
            touch(TouchPhase::Began, Vec2(200, 200));
            touch(TouchPhase::Ended, Vec2(200, 200));
            frame(10);
            EXPECT_EQ(view_->getContentOffset(), c.rest);
            EXPECT_EQ(containerActions(), 0u);
        }
    }
}

TEST_F(ScrollViewTest, Drag_MovesTheContentWithTheFingerAlongItsAxisOnly)
{
    for (const Direction direction : { Direction::Vertical, Direction::Horizontal }) {
        build(direction, direction == Direction::Vertical ? Size(200, 1000) : Size(1000, 300));
        const Vec2 before = view_->getContentOffset();
        touch(TouchPhase::Began, Vec2(250, 250));
        frame();
        touch(TouchPhase::Moved, Vec2(245, 255));
        EXPECT_EQ(view_->getContentOffset(), before) << "within the tap slop nothing scrolls";
        EXPECT_FALSE(view_->isTouchMoved());
        frame();
        // The finger is now 30 left of and 40 above where it went down. The content moves by that
        // whole distance on its axis, including the part travelled within the slop.
        touch(TouchPhase::Moved, Vec2(220, 290));
        EXPECT_TRUE(view_->isTouchMoved());
        const Vec2 expected = direction == Direction::Vertical ? Vec2(0, 40) : Vec2(-30, 0);
        EXPECT_EQ(view_->getContentOffset(), before + expected);
        // Two frames without movement before the lift, so the release carries no speed into a
        // fling.
        frame(2);
        touch(TouchPhase::Ended, Vec2(220, 290));
        frame(10);
        EXPECT_EQ(view_->getContentOffset(), before + expected) << "no fling after the finger rested";
    }
}

TEST_F(ScrollViewTest, Fling_DeceleratesOnFrameUpdatesAndLeavesNoRunningAction)
{
    // Long enough to leave the fling room: the offset may run from 300 - 5000 = -4700 to 0, and
    // the test starts at -3000.
    build(Direction::Vertical, Size(200, 5000));
    view_->setContentOffset(Vec2(0, -3000));
    // Three moves of 10 points each, lifted without a pause: the content follows by 30 to -2970
    // and keeps its speed.
    drag(Vec2(200, 150), Vec2(200, 180), 3);
    const float released = view_->getContentOffset().y;
    EXPECT_FLOAT_EQ(released, -2970);
    float previous = released;
    int movingFrames = 0;
    for (int i = 0; i < 300; ++i) {
        frame();
        EXPECT_EQ(containerActions(), 0u) << "frame " << i;
        const float now = view_->getContentOffset().y;
        // Equality is allowed because the content stands still once the fling has run out;
        // movingFrames counts the frames before that.
        EXPECT_GE(now, previous);
        movingFrames += now > previous ? 1 : 0;
        previous = now;
    }
    EXPECT_GT(movingFrames, 20);
    EXPECT_LT(movingFrames, 300) << "the fling comes to rest";
    EXPECT_GT(previous - released, 100);
}

TEST_F(ScrollViewTest, ReleaseOutOfRange_SpringsBack_OrDragStaysInRangeWhenNotBounceable)
{
    for (const bool bounceable : { true, false }) {
        SCOPED_TRACE(bounceable ? "bounceable" : "not bounceable");
        build(Direction::Vertical, Size(200, 1000));
        view_->setBounceable(bounceable);
        touch(TouchPhase::Began, Vec2(200, 300));
        frame();
        // Pulls the content 80 points below its minimum: -700 - 80 = -780 when it may bounce, held
        // at -700 when it may not.
        touch(TouchPhase::Moved, Vec2(200, 220));
        EXPECT_EQ(view_->getContentOffset(), bounceable ? Vec2(0, -780) : Vec2(0, -700));
        frame(2);
        touch(TouchPhase::Ended, Vec2(200, 220));
        // The spring-back is a container action that starts at the release; a view that stayed in
        // range has nothing to correct.
        EXPECT_EQ(containerActions(), bounceable ? 1u : 0u);
        frame(9);
        EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));
        EXPECT_EQ(containerActions(), 0u);
    }
}

TEST_F(ScrollViewTest, RefusesTouches_WhenHiddenOrSwitchedOffOrMissed)
{
    // A layer drawn below the view hears every touch the view does not take.
    int behindBegan = 0;
    auto* behind = Layer::create();
    scene_->addChild(behind, -1);
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed; the listener is only there to count.
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++behindBegan;
        return false;
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, behind);

    // An extra parent, so that a case can hide the view through its ancestor. view_ keeps the view
    // alive between the two parents.
    auto* holder = Node::create();
    scene_->addChild(holder);
    view_->removeFromParent();
    holder->addChild(view_);

    struct Case {
        const char* what;
        std::function<void(bool refuse)> set;
        Vec2 point;
    };
    const Case cases[] = {
        { "shown", [](bool) {}, Vec2(200, 200) },
        { "view hidden", [&](bool refuse) { view_->setVisible(!refuse); }, Vec2(200, 200) },
        { "parent hidden", [&](bool refuse) { holder->setVisible(!refuse); }, Vec2(200, 200) },
        { "touch off", [&](bool refuse) { view_->setTouchEnabled(!refuse); }, Vec2(200, 200) },
        { "outside", [](bool) {}, Vec2(99, 200) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool refused = std::string(c.what) != "shown";
        // Each case applies its obstacle before the touch and undoes it afterwards, so the next
        // case starts from a view that takes touches.
        c.set(true);
        behindBegan = 0;
        touch(TouchPhase::Began, c.point);
        EXPECT_EQ(view_->isDragging(), !refused);
        EXPECT_EQ(behindBegan, refused ? 1 : 0);
        touch(TouchPhase::Ended, c.point);
        c.set(false);
    }
}

TEST_F(ScrollViewTest, FollowsOnlyTheFirstFinger)
{
    touch(TouchPhase::Began, Vec2(200, 200), 1);
    touch(TouchPhase::Began, Vec2(250, 200), 2);
    frame();
    // The second finger moves 100 points without effect. The first one later moves 50 and takes
    // the offset from -700 to -650.
    touch(TouchPhase::Moved, Vec2(250, 300), 2);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -700));
    touch(TouchPhase::Ended, Vec2(250, 300), 2);
    EXPECT_TRUE(view_->isDragging());
    touch(TouchPhase::Moved, Vec2(200, 250), 1);
    EXPECT_EQ(view_->getContentOffset(), Vec2(0, -650));
    touch(TouchPhase::Ended, Vec2(200, 250), 1);
    EXPECT_FALSE(view_->isDragging());
}

// The view covers x 10 to 49 and y 20 to 49. The sprite is larger and starts 20 points before the
// container's origin on both axes, so it reaches past all four edges, and the pixels just outside
// stay empty only through clipping.
TEST(ScrollViewDrawing, Visit_ClipsTheContentToTheView)
{
    std::vector<uint8_t> red;
    for (int i = 0; i < 100 * 100; ++i) {
        red.insert(red.end(), { 255, 0, 0, 255 });
    }
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithRawData(std::move(red), 100, 100));
    RefPtr<Texture> texture = Texture::createWithImage(*image);

    RefPtr<Node> root = Node::create();
    auto* view = ScrollView::create(Size(40, 30));
    view->setPosition(10, 20);
    root->addChild(view);
    auto* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setPosition(-20, -20);
    view->getContainer()->addChild(sprite);

    FrameBuffer frame(100, 100);
    Renderer renderer(frame);
    drawTree(renderer, *root);
    // Rows are stored from the top while y counts from the bottom: y = 20 is row 79. Alpha is the
    // top byte of the word.
    const auto alphaAt = [&](int x, int y) { return frame.getPixels()[(99 - y) * 100 + x] >> 24; };
    EXPECT_EQ(alphaAt(10, 20), 255u);
    EXPECT_EQ(alphaAt(49, 49), 255u);
    EXPECT_EQ(alphaAt(9, 30), 0u);
    EXPECT_EQ(alphaAt(30, 19), 0u);
    EXPECT_EQ(alphaAt(50, 30), 0u);
    EXPECT_EQ(alphaAt(30, 50), 0u);
    EXPECT_EQ(renderer.getClipRect(), Rect(0, 0, 100, 100)) << "the clip is popped again";
    // No main loop runs in this test, so the pool is emptied by hand.
    AutoreleasePool::getInstance().drain();
}

} // namespace
