/*
 * Exercises a TableView whose data source and delegate are the test fixture itself. Reloading or
 * scrolling the table makes it ask the fixture for counts, sizes and cells; touches make it report
 * highlights and taps, which the fixture records as text in the order they arrive. Tests change
 * count_, lengths_ or onNextCell_ first and then reload or rebuild, since the table reads them
 * through the data source. Results are read back as the offset, the indices in use, the number of
 * cells made and the recorded text.
 */
#include "engine/ui/TableView.h"

#include "ScrollViewTestScene.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;
using Direction = ScrollView::Direction;
using FillOrder = TableView::FillOrder;

struct Layout {
    const char* name;
    Direction direction;
    FillOrder order;
};

// A 200 x 300 table at (100, 100) whose data source and delegate is the fixture. Cells are 100 long by
// default and come from the reuse queue when it has one; the delegate writes what it hears into `heard`.
class TableViewTest : public ScrollViewTestScene, public TableViewDataSource, public TableViewDelegate {
protected:
    void SetUp() override
    {
        ScrollViewTestScene::SetUp();
        build(Direction::Vertical, FillOrder::TopDown);
    }

    // Puts a new table under a new layer. Direction, fill order and delegate are set before
    // reloadData, which lays out the cells by them.
    void build(Direction direction, FillOrder order)
    {
        if (table_) {
            table_->removeFromParent();
        }
        table_ = TableView::create(this, Size(200, 300));
        table_->setDirection(direction);
        table_->setVerticalFillOrder(order);
        table_->setDelegate(this);
        table_->setPosition(100, 100);
        holder_ = Layer::create();
        holder_->addChild(table_);
        scene_->addChild(holder_);
        table_->reloadData();
    }

    // Cells span the full width or height of the table across the scroll direction. When lengths_
    // is not empty it needs an entry for each index below count_.
    Size tableCellSizeForIndex(TableView* table, ssize_t idx) override
    {
        const float length = lengths_.empty() ? 100 : lengths_[size_t(idx)];
        return table->getDirection() == Direction::Vertical ? Size(200, length) : Size(length, 300);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override
    {
        // The hook is taken out before it runs. A hook that reloads the table comes back into this
        // method, and would otherwise call itself without end.
        if (const auto hook = std::exchange(onNextCell_, nullptr)) {
            hook();
        }
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++cellsMade_;
        }
        // A cell from the queue may have served an index of another length, so the size is set
        // each time.
        cell->setContentSize(tableCellSizeForIndex(table, idx));
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count_; }

    void tableCellTouched(TableView*, TableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { note("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { note("unhighlight", cell); }
    // Stores the event and the cell's index, such as "highlight 1". The index is read at the time
    // of the call.
    void note(const char* what, TableViewCell* cell)
    {
        heard_.push_back(what + (" " + std::to_string(cell->getIdx())));
    }

    // Asks for each index in turn, so the result is ascending whatever order the table keeps its
    // cells in. Also checks that each cell knows its own index and sits in the container.
    std::vector<ssize_t> indicesInUse() const
    {
        std::vector<ssize_t> indices;
        for (ssize_t idx = 0; idx < count_; ++idx) {
            if (TableViewCell* cell = table_->cellAtIndex(idx)) {
                EXPECT_EQ(cell->getIdx(), idx);
                EXPECT_EQ(cell->getParent(), table_->getContainer());
                indices.push_back(idx);
            }
        }
        return indices;
    }
    /// The world centre of cell idx as it sits now.
    Vec2 centreOf(ssize_t idx) const
    {
        // A missing cell is reported as a failure and answered with the origin, so the test goes
        // on instead of crashing.
        TableViewCell* cell = table_->cellAtIndex(idx);
        EXPECT_NE(cell, nullptr) << "cell " << idx << " is not in use";
        return cell
            ? cell->convertToWorldSpace(Vec2(cell->getContentSize().width / 2, cell->getContentSize().height / 2))
            : Vec2();
    }
    size_t containerActions() const { return table_->getContainer()->getNumberOfRunningActions(); }

    RefPtr<TableView> table_;
    // Not an owning pointer: the scene holds the layer. Hiding it hides the table through its
    // parent.
    Layer* holder_ = nullptr;
    ssize_t count_ = 8;
    std::vector<float> lengths_;
    int cellsMade_ = 0;
    std::vector<std::string> heard_;
    /// Runs as the data source is next asked for a cell, before it makes one.
    std::function<void()> onNextCell_;
};

using Heard = std::vector<std::string>;

TEST_F(TableViewTest, OffsetRangeAndFirstReload_FollowTheContentSize)
{
    struct Case {
        Layout layout;
        ssize_t count;
        Size container;
        Vec2 min;
        Vec2 start;
        std::vector<ssize_t> inUse;
    };
    // Eight cells of 100 make 800, so the minimum is 300 - 800 = -500 vertically and 200 - 800 =
    // -600 horizontally. Top-down tables start at the minimum, where cell 0 is at the top, even
    // when it is positive: two cells give 300 - 200 = 100. The others start at 0. The view fits
    // three cells vertically and two horizontally.
    const Case cases[] = {
        { { "top-down, longer than the view", Direction::Vertical, FillOrder::TopDown }, 8, Size(200, 800),
            Vec2(0, -500), Vec2(0, -500), { 0, 1, 2 } },
        { { "top-down, shorter", Direction::Vertical, FillOrder::TopDown }, 2, Size(200, 200), Vec2(0, 100),
            Vec2(0, 100), { 0, 1 } },
        { { "bottom-up, longer", Direction::Vertical, FillOrder::BottomUp }, 8, Size(200, 800), Vec2(0, -500),
            Vec2(0, 0), { 0, 1, 2 } },
        { { "horizontal, longer", Direction::Horizontal, FillOrder::TopDown }, 8, Size(800, 300), Vec2(-600, 0),
            Vec2(0, 0), { 0, 1 } },
        { { "horizontal, shorter", Direction::Horizontal, FillOrder::TopDown }, 1, Size(100, 300), Vec2(100, 0),
            Vec2(0, 0), { 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        count_ = c.count;
        build(c.layout.direction, c.layout.order);
        EXPECT_EQ(table_->getContainer()->getContentSize(), c.container);
        EXPECT_EQ(table_->minContainerOffset(), c.min);
        EXPECT_EQ(table_->maxContainerOffset(), Vec2(0, 0));
        EXPECT_EQ(table_->getContentOffset(), c.start);
        EXPECT_EQ(indicesInUse(), c.inUse);
    }
}

TEST_F(TableViewTest, Cells_ArePlacedInFillOrder)
{
    lengths_ = { 50, 120, 100, 100, 100, 100, 100, 100 };
    struct Case {
        Layout layout;
        Vec2 originOfCell1;
    };
    // The lengths add up to 770. Positions are lower left corners, so top-down cell 1 lies under
    // cell 0 at 770 - 50 - 120 = 600, while the other layouts place it 50 from the origin, right
    // after cell 0.
    const Case cases[] = {
        { { "top-down", Direction::Vertical, FillOrder::TopDown }, Vec2(0, 770 - 50 - 120) },
        { { "bottom-up", Direction::Vertical, FillOrder::BottomUp }, Vec2(0, 50) },
        { { "horizontal", Direction::Horizontal, FillOrder::TopDown }, Vec2(50, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        build(c.layout.direction, c.layout.order);
        ASSERT_NE(table_->cellAtIndex(1), nullptr);
        EXPECT_EQ(table_->cellAtIndex(1)->getPosition(), c.originOfCell1);
    }
}

TEST_F(TableViewTest, Scrolling_RecyclesCellsThatLeaveTheView_AndDequeueHandsThemBack)
{
    ASSERT_EQ(indicesInUse(), (std::vector<ssize_t> { 0, 1, 2 }));
    // Remembers the cell objects themselves, to recognise them later under other indices.
    const std::set<TableViewCell*> first = { table_->cellAtIndex(0), table_->cellAtIndex(1), table_->cellAtIndex(2) };
    EXPECT_EQ(cellsMade_, 3);

    table_->setContentOffset(Vec2(0, -450)); // 50 points scrolled: cell 3 peeks in at the bottom
    EXPECT_EQ(indicesInUse(), (std::vector<ssize_t> { 0, 1, 2, 3 }));
    EXPECT_EQ(cellsMade_, 4);

    table_->setContentOffset(Vec2(0, -200)); // cells 3, 4, 5 exactly
    // At -200 the view shows container heights 200 to 500. Cell 3 fills 400 to 500 and cell 5
    // fills 200 to 300; cells 2 and 6 only touch the edges and are not in use.
    EXPECT_EQ(indicesInUse(), (std::vector<ssize_t> { 3, 4, 5 }));
    EXPECT_EQ(cellsMade_, 4) << "cells 4 and 5 came from the reuse queue";
    // Cells 0, 1 and 2 went into the queue, and two of them came out again as 4 and 5.
    EXPECT_EQ(table_->getReusableCellCount(), 1u);
    EXPECT_EQ(first.count(table_->cellAtIndex(4)) + first.count(table_->cellAtIndex(5)), 2u);

    // A queued cell has lost its index and its parent. Taking it empties the queue, so the next
    // request gives null.
    TableViewCell* queued = table_->dequeueCell();
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->getIdx(), TableViewCell::kInvalidIndex);
    EXPECT_EQ(queued->getParent(), nullptr);
    EXPECT_EQ(table_->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, ReloadData_RecyclesEveryCellAndReadsTheCountAgain_KeepingTheOffset)
{
    table_->setContentOffset(Vec2(0, -300));
    // Offset -300 shows heights 300 to 600 of the 800, where cell 2 is the topmost.
    ASSERT_EQ(indicesInUse(), (std::vector<ssize_t> { 2, 3, 4 }));
    count_ = 6;
    table_->reloadData();
    EXPECT_EQ(table_->getContainer()->getContentSize(), Size(200, 600));
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, -300));
    // The same heights now belong to the first three cells, because the content is only 600 high
    // and top-down cells are counted from its top.
    EXPECT_EQ(indicesInUse(), (std::vector<ssize_t> { 0, 1, 2 }));
    EXPECT_EQ(cellsMade_, 3) << "every cell since the first three came from the queue";
    // One past the new last index, and a negative one: both give null.
    EXPECT_EQ(table_->cellAtIndex(6), nullptr);
    EXPECT_EQ(table_->cellAtIndex(-1), nullptr);
}

TEST_F(TableViewTest, Tap_HighlightsThenTouchesTheCellUnderTheFinger)
{
    const Layout layouts[] = {
        { "top-down", Direction::Vertical, FillOrder::TopDown },
        { "bottom-up", Direction::Vertical, FillOrder::BottomUp },
        { "horizontal", Direction::Horizontal, FillOrder::TopDown },
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        build(layout.direction, layout.order);
        // Drops what the previous layout's tap left behind.
        heard_.clear();
        const Vec2 point = centreOf(1);
        touch(TouchPhase::Began, point);
        EXPECT_EQ(heard_, (Heard { "highlight 1" }));
        frame();
        touch(TouchPhase::Moved, point + Vec2(6, -6)); // within the slop
        frame();
        touch(TouchPhase::Ended, point + Vec2(6, -6));
        // The highlight is removed before the tap is reported.
        EXPECT_EQ(heard_, (Heard { "highlight 1", "unhighlight 1", "touched 1" }));
    }
}

TEST_F(TableViewTest, Drag_DropsTheHighlightAndTapsNothing)
{
    const Vec2 point = centreOf(1);
    touch(TouchPhase::Began, point);
    frame();
    touch(TouchPhase::Moved, point + Vec2(0, 30));
    // The finger moved up 30, past the slop, so the content follows from -500 to -470 and the
    // press turns into a scroll.
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, -470));
    EXPECT_EQ(heard_, (Heard { "highlight 1", "unhighlight 1" }));
    frame();
    // Going back to the starting point does not bring back the highlight or the tap.
    touch(TouchPhase::Moved, point);
    frame(2);
    touch(TouchPhase::Ended, point);
    EXPECT_EQ(heard_, (Heard { "highlight 1", "unhighlight 1" }));
}

TEST_F(TableViewTest, ScrollTouchOff_IgnoresMovesAndTapsTheHighlightedCellWhereverTheFingerLifts)
{
    struct Case {
        const char* what;
        Vec2 moveBy;
        Heard heard;
    };
    // Cell 1 has its centre at (200, 250) in the world. Moving up 60 ends at y 310, over cell 0,
    // and still taps cell 1. Moving right 300 ends at x 500, outside the table, whose right edge
    // is at 300; the tap comes without an unhighlight.
    const Case cases[] = {
        { "lifted inside", Vec2(0, 60), { "highlight 1", "unhighlight 1", "touched 1" } },
        { "lifted outside", Vec2(300, 0), { "highlight 1", "touched 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table_->setScrollTouch(false);
        heard_.clear();
        const Vec2 point = centreOf(1);
        touch(TouchPhase::Began, point);
        // Four steps, one a frame. Both distances are well beyond the 30 points that scroll a
        // table when scroll touch is on.
        for (int i = 1; i <= 4; ++i) {
            frame();
            touch(TouchPhase::Moved, point + c.moveBy * (float(i) / 4));
        }
        EXPECT_EQ(table_->getContentOffset(), Vec2(0, -500)) << "the content did not scroll";
        EXPECT_FALSE(table_->isTouchMoved());
        EXPECT_EQ(heard_, (Heard { "highlight 1" })) << "the highlight stays";
        touch(TouchPhase::Ended, point + c.moveBy);
        EXPECT_EQ(heard_, c.heard);
        frame(10);
        EXPECT_EQ(containerActions(), 0u);
    }
}

TEST_F(TableViewTest, ScrollTouchOff_DuringARollIn_LetsATapThroughWithoutStoppingIt)
{
    // The item list's roll-in: jump past the top, settle on the maximum, then roll to the minimum in 0.5 s.
    // The first steps happen before the list joins the scene.
    table_->removeFromParent();
    table_->setScrollTouch(false);
    table_->reloadData();
    table_->setContentOffset(Vec2(0, 300));
    table_->setContentOffsetInDuration(table_->maxContainerOffset(), 0);
    // The action is already on the container although the table has no parent yet; it ends in the
    // first frame after the table has joined the scene.
    EXPECT_EQ(containerActions(), 1u);
    holder_->addChild(table_);
    frame();
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(containerActions(), 0u);
    // At offset 0 the view shows the bottom 300 points of the content, and top-down cells end
    // there.
    EXPECT_EQ(indicesInUse(), (std::vector<ssize_t> { 5, 6, 7 })) << "the maximum shows the last items";

    table_->reloadData();
    table_->setContentOffset(table_->maxContainerOffset());
    table_->setContentOffsetInDuration(table_->minContainerOffset(), 0.5f);
    frame(10);
    // Taken in the middle of the roll, since the cells are moving and the touch has to land where
    // cell 4 is now.
    const Vec2 point = centreOf(4);
    touch(TouchPhase::Began, point);
    frame(5);
    touch(TouchPhase::Moved, point + Vec2(0, -40));
    frame();
    touch(TouchPhase::Ended, point + Vec2(0, -40));
    // The press lasts six frames while the cells roll on under the finger, and the tap still goes
    // to the cell that was highlighted.
    EXPECT_EQ(heard_, (Heard { "highlight 4", "unhighlight 4", "touched 4" }));
    // The steps of 10, 5 and 1 frames make 16 so far. The loop adds 14 for the full 30 of half a
    // second, with the action still there before each of them.
    for (int framesDone = 16; framesDone < 30; ++framesDone) {
        EXPECT_EQ(containerActions(), 1u) << "after frame " << framesDone;
        frame();
    }
    EXPECT_EQ(table_->getContentOffset(), Vec2(0, -500));
    EXPECT_EQ(containerActions(), 0u);
    EXPECT_EQ(indicesInUse(), (std::vector<ssize_t> { 0, 1, 2 })) << "the minimum shows item 0 at the top";
}

TEST_F(TableViewTest, HiddenTable_RefusesTouches_AndTapsNothingWhenHiddenBeforeTheLift)
{
    const Vec2 point = centreOf(0);
    holder_->setVisible(false);
    touch(TouchPhase::Began, point);
    touch(TouchPhase::Ended, point);
    EXPECT_TRUE(heard_.empty());

    holder_->setVisible(true);
    touch(TouchPhase::Began, point);
    // Hidden between press and lift: the highlight is still taken back, but no tap is reported.
    holder_->setVisible(false);
    touch(TouchPhase::Ended, point);
    EXPECT_EQ(heard_, (Heard { "highlight 0", "unhighlight 0" }));
}

TEST_F(TableViewTest, SecondFinger_IsIgnored)
{
    touch(TouchPhase::Began, centreOf(0), 1);
    touch(TouchPhase::Began, centreOf(2), 2);
    touch(TouchPhase::Ended, centreOf(2), 2);
    touch(TouchPhase::Ended, centreOf(0), 1);
    // The second finger's press and lift on cell 2 leave no entry, and do not end the first
    // finger's press.
    EXPECT_EQ(heard_, (Heard { "highlight 0", "unhighlight 0", "touched 0" }));
}

TEST_F(TableViewTest, Cancel_DropsTheHighlightWithoutATap)
{
    touch(TouchPhase::Began, centreOf(2));
    touch(TouchPhase::Cancelled, centreOf(2));
    EXPECT_EQ(heard_, (Heard { "highlight 2", "unhighlight 2" }));
}

TEST_F(TableViewTest, Fling_LeavesNoRunningActionOnTheContainer)
{
    // Forty cells make 4000 points, so the table starts at -3700 and the fling has room to run
    // upwards.
    count_ = 40;
    build(Direction::Vertical, FillOrder::TopDown);
    const Vec2 start = table_->getContentOffset();
    drag(Vec2(200, 150), Vec2(200, 180), 3);
    frame(120);
    // The drag itself accounts for 30 points; the rest comes from the fling.
    EXPECT_GT(table_->getContentOffset().y - start.y, 100);
    EXPECT_EQ(containerActions(), 0u);
    EXPECT_FALSE(indicesInUse().empty());
    EXPECT_EQ(heard_.size(), 2u) << "highlight and unhighlight, no tap";
}

TEST_F(TableViewTest, DataSourceReloadingWhileMakingACell_ShowsTheReloadedTable)
{
    // Bottom-up, so the offset that stays at a reload still shows the first row of the shorter table.
    build(Direction::Vertical, FillOrder::BottomUp);
    // Runs inside the outer reload, as it asks for its first cell. The inner reload finishes with
    // a table of one row, after which the outer request still returns a cell of its own.
    onNextCell_ = [this] {
        count_ = 1;
        table_->reloadData();
    };

    table_->reloadData();

    EXPECT_EQ(indicesInUse(), std::vector<ssize_t> { 0 });
    // Counts the container's children as well, because a cell left over from the interrupted
    // reload would not be found by index.
    EXPECT_EQ(table_->getContainer()->getChildrenCount(), 1u);
    // One more frame, to run the table on after the nested reload.
    frame();
}

} // namespace
