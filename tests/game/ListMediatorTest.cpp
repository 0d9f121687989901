/*
 * Checks the scrolling icon list as the rooms use it: the roll-in, the choice between scrolling
 * and tapping, the reuse of cells, cell sizes, and the release of icons. Most tests open a list
 * through the fixture, step frames until the roll-in is done, send touches, and then read the
 * table's offset, its cells and the choices the room wrote down. The timing tests count frames
 * from openList, so an added or removed frame step shifts what they expect. The lifetime tests use
 * counted icons, whose extra reference the list must give up exactly once.
 */
#include "ListFixture.h"

#include <set>

namespace {

using engine::RefPtr;
using engine::Size;
using engine::TableViewCell;
using engine::Vec2;

// Enough items to overflow the view, so that there is something to roll and scroll.
constexpr int kItems = 8;
// 150-point pictures on the plate make icons (and cells) 180 high: 1440 points of content in a 700-point view.
constexpr float kContentHeight = 1440;
// 700 - 1440 = -740. At this offset item 0 touches the top of the view; at offset 0 the last item
// sits at the bottom.
constexpr float kMinOffsetY = ListTest::kAreaHeight - kContentHeight;

/// An icon that counts the live ones of its kind, made with the extra reference a list takes over.
class CountedIcon : public ListIconMediator {
public:
    // Shared by all tests in the program, so a test that leaks an icon upsets the counts of later
    // ones.
    static inline int alive = 0;

    static CountedIcon* make()
    {
        auto* icon = new CountedIcon();
        engine::autoreleaseIfInitialised(icon, icon->init());
        // The size of a 150-point picture's icon, so that eight of these fill the same 1440 points
        // as ordinary icons.
        icon->setContentSize({ 150, 180 });
        // The reference the list takes over. If no list is given the icon, it stays alive after
        // the autorelease pool lets go.
        icon->retain();
        return icon;
    }

private:
    CountedIcon() { ++alive; }
    ~CountedIcon() override { --alive; }
};

class ListMediatorTest : public ListTest {
protected:
    /// Opens a list of 8 and lets its roll-in finish.
    ListMediator* openSettledList(int listType = 6)
    {
        ListMediator* list = openList(listType, kItems);
        stepFrames(kRollInDoneFrame);
        return list;
    }
    /// A finger down at `from`, moved to `to` in `moves` frames, rested two frames and lifted there (no fling).
    void slowDrag(Vec2 from, Vec2 to, int moves = 6)
    {
        touchBegin(from);
        for (int i = 1; i <= moves; ++i) {
            touchMove(from + (to - from) * (float(i) / float(moves)));
        }
        stepFrames(2);
        touchEnd(to);
    }
    /// Drags the content up (`towardsEnd`) or down in long strokes until the last or the first item is wholly
    /// in view, letting it spring back into range after each stroke.
    void scrollToEnd(ListMediator* list, bool towardsEnd)
    {
        // Items run from top to bottom, so the end of the list is its highest index.
        const ssize_t wanted = towardsEnd ? ssize_t(list->getIcons().size()) - 1 : 0;
        // A stroke covers 840 - 160 = 680 points. Nine icons of 180 leave 1620 - 700 = 920 to
        // scroll, so two strokes are enough; the limit of four ends the loop if the list does not
        // scroll at all. Callers therefore check afterwards that the item is in view.
        for (int stroke = 0; stroke < 4 && !cellFullyShown(list, wanted); ++stroke) {
            // Both points lie inside the list area, which is 540 to 740 across and 150 to 850 up.
            const Vec2 low(640, 160);
            const Vec2 high(640, 840);
            slowDrag(towardsEnd ? low : high, towardsEnd ? high : low);
            stepFrames(30);
        }
    }
    std::vector<int> chosenIndices()
    {
        std::vector<int> indices;
        for (const ListRoom::Choice& choice : room().choices) {
            indices.push_back(choice.index);
        }
        return indices;
    }
    // The indices come out in ascending order, so front() is the topmost whole cell and back() the
    // lowest.
    static std::vector<ssize_t> fullyShown(ListMediator* list)
    {
        std::vector<ssize_t> shown;
        for (ssize_t idx = 0; idx < ssize_t(list->getIcons().size()); ++idx) {
            if (cellFullyShown(list, idx)) {
                shown.push_back(idx);
            }
        }
        return shown;
    }
    // The cast holds for icons from makeIcons(). Don't use this on a list of CountedIcon.
    static engine::Sprite* pictureOf(ListMediator* list, size_t idx)
    {
        return static_cast<GameListIconMediator*>(list->getIcons()[idx].get())->getPicture();
    }
};

TEST_F(ListMediatorTest, RollIn_RollsFromTheLastItemsToTheFirstInHalfASecond_ThenScrollTouchComesBack)
{
    ListMediator* list = openList(8, kItems);
    engine::TableView* table = list->getTableView();
    EXPECT_EQ(table->getContainer()->getContentSize(), Size(kAreaWidth, kContentHeight));
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, kMinOffsetY));
    // Put out of sight above the view, with a move to the maximum offset waiting for the next frame.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, kAreaHeight));
    EXPECT_EQ(containerActions(list), 1u);
    EXPECT_FALSE(table->isScrollTouch());

    // The waiting move ends in this one frame, bringing the content from above the view to the
    // maximum offset, where the roll-in will start.
    stepFrames(1);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(containerActions(list), 0u);
    EXPECT_TRUE(cellFullyShown(list, kItems - 1)) << "the last item sits at the bottom";
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    stepFrames(1); // 0.033 s: the room's 0.02 s wait is over and the roll-in starts
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(containerActions(list), 1u);
    EXPECT_TRUE(list->isRolling());

    for (int frame = 3; frame < kRollInDoneFrame; ++frame) {
        stepFrames(1);
        SCOPED_TRACE(frame);
        // The roll-in starts on frame 2 and runs evenly for 30 frames, about 24.7 points a frame.
        // On frame 17 it is halfway: -740 * 15 / 30 = -370.
        EXPECT_NEAR(offsetY(list), kMinOffsetY * float(frame - 2) / 30, 0.01);
        EXPECT_EQ(containerActions(list), 1u);
        EXPECT_FALSE(table->isScrollTouch()) << "no scrolling before 0.52 s";
    }
    stepFrames(1);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, kMinOffsetY));
    EXPECT_EQ(containerActions(list), 0u);
    EXPECT_FALSE(list->isRolling());
    EXPECT_TRUE(table->isScrollTouch());
    EXPECT_TRUE(cellFullyShown(list, 0)) << "item 0 at the top";
    // Half a cell is 90 points, so the cell's top edge meets the area's top edge at 150 + 700 =
    // 850.
    EXPECT_FLOAT_EQ(cellCentre(list, 0).y + 90, kAreaY + kAreaHeight);
}

TEST_F(ListMediatorTest, HorizontalSlideEnd_SitsAtTheMinimumWhateverTheOffset)
{
    ListMediator* list = ListMediator::create();
    list->setListView(makeIcons(kItems, kPlate), false, { 700, 200 });
    area().addChild(list, 0, ListMediator::kListTag);
    // The offset given here has no effect on a horizontal list, which goes straight to its
    // minimum.
    list->runSlideEnd({ 0, 200 });
    const Vec2 min = list->getTableView()->minContainerOffset();
    // Cells are as wide as their 150-point pictures: 700 - 8 * 150 = -500.
    EXPECT_EQ(min, Vec2(700 - kItems * 150, 0));
    EXPECT_EQ(list->getTableView()->getContentOffset(), min);
    // A frame later nothing has moved, so no move was left waiting as there is in a vertical list.
    stepFrames(1);
    EXPECT_EQ(list->getTableView()->getContentOffset(), min);
    EXPECT_EQ(containerActions(list), 0u);
}

TEST_F(ListMediatorTest, ScrollTouchSwitch_DecidesBetweenScrollingAndTapping)
{
    struct Case {
        const char* name;
        bool scrollTouch;
        bool moves;
        bool liftOutside;
        bool scrolls;
        bool taps;
    };
    // With scroll touch off, a lift counts as a tap on the pressed item wherever the finger went.
    // With it on, a drag scrolls and chooses nothing, and a press without movement is a tap.
    const Case cases[] = {
        { "off, moved, lifted inside", false, true, false, false, true },
        { "off, moved, lifted outside the list", false, true, true, false, true },
        { "on, dragged", true, true, false, true, false },
        { "on, dragged and lifted outside", true, true, true, true, false },
        { "on, tapped", true, false, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The room outlives the cases, so choices from the case before must go.
        room().choices.clear();
        ListMediator* list = openSettledList();
        list->getTableView()->setScrollTouch(c.scrollTouch);
        const Vec2 press = cellCentre(list, 1);
        const Vec2 moved = c.moves ? press + Vec2(0, 120) : press;
        // x = 440 is left of the area, which begins at 540.
        const Vec2 lift = c.liftOutside ? Vec2(kAreaX - 100, moved.y) : moved;

        touchBegin(press);
        for (int i = 1; i <= 4; ++i) {
            touchMove(press + (moved - press) * (float(i) / 4));
        }
        stepFrames(2);
        touchEnd(lift);
        stepFrames(2);

        // A drag of 120 points upwards takes the offset from -740 to about -620; the cases that
        // don't scroll must stay at exactly -740.
        EXPECT_EQ(offsetY(list) != kMinOffsetY, c.scrolls) << offsetY(list);
        EXPECT_EQ(chosenIndices(), c.taps ? std::vector<int> { 1 } : std::vector<int> {});
    }
}

TEST_F(ListMediatorTest, TapDuringRollIn_ReachesTheIconPressed_UnlessItRolledAway)
{
    ListMediator* list = openList(6, kItems);
    // Four frames into the roll-in the offset is -740 * 4 / 30, about -99, which leaves items 4, 5
    // and 6 wholly in view.
    stepFrames(6);
    ASSERT_TRUE(list->isRolling());
    const std::vector<ssize_t> shown = fullyShown(list);
    ASSERT_GE(shown.size(), 2u);

    // The content goes on rolling under the finger; the tap is for the icon that was pressed.
    const ssize_t top = shown.front();
    const Vec2 press = cellCentre(list, top);
    touchBegin(press);
    touchMove(press + Vec2(0, 60));
    stepFrames(2);
    touchEnd();
    ASSERT_TRUE(list->isRolling());
    EXPECT_EQ(chosenIndices(), std::vector<int> { int(top) });
    EXPECT_EQ(room().choices.at(0).picture, pictureOf(list, size_t(top)));

    // Held until its cell rolled out of sight: no item is chosen.
    const ssize_t bottom = fullyShown(list).back();
    touchBegin(cellCentre(list, bottom));
    // The lowest whole cell has its top less than 2 * 180 = 360 points above the view's bottom.
    // Fifteen frames roll the content down by 15 * 24.7 = 370, so the cell is out of sight
    // whichever item it was.
    stepFrames(15);
    ASSERT_EQ(list->getTableView()->cellAtIndex(bottom), nullptr);
    touchEnd();
    // Still the single choice from the first tap.
    EXPECT_EQ(room().choices.size(), 1u);
    EXPECT_FALSE(list->getTableView()->isScrollTouch());
}

TEST_F(ListMediatorTest, ScrollThenTap_ReportsTheItemUnderTheFinger)
{
    ListMediator* list = openSettledList();
    // The finger moves up 400 points, taking the offset from -740 to -340.
    slowDrag({ 640, 300 }, { 640, 700 });
    stepFrames(30);
    ASSERT_FLOAT_EQ(offsetY(list), kMinOffsetY + 400);
    const std::vector<ssize_t> shown = fullyShown(list);
    // At -340, item 3 spans 380 to 560 in the view, item 4 200 to 380 and item 5 20 to 200. Item 2
    // sticks out at the top and item 6 at the bottom.
    ASSERT_EQ(shown, (std::vector<ssize_t> { 3, 4, 5 }));

    for (ssize_t idx : shown) {
        tap(cellCentre(list, idx));
        stepFrames(1);
    }
    EXPECT_EQ(chosenIndices(), (std::vector<int> { 3, 4, 5 }));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(room().choices[i].picture, pictureOf(list, size_t(shown[i])));
    }
}

TEST_F(ListMediatorTest, ScrollingDownAndBack_MovesTheSameIconsIntoNewCells)
{
    ListMediator* list = openSettledList();
    engine::TableView* table = list->getTableView();
    // This copy holds a reference to each icon, so the pointers can still be compared after the
    // scrolling.
    const std::vector<RefPtr<ListIconMediator>> icons = list->getIcons();
    TableViewCell* firstCell = table->cellAtIndex(0);
    ASSERT_NE(firstCell, nullptr);
    EXPECT_EQ(icons[0]->getParent(), firstCell);
    // Asking for an item that already has a cell must not build another or move the icon, since an
    // icon has one parent at a time.
    EXPECT_EQ(list->tableCellAtIndex(table, 0), firstCell) << "a cell on screen is handed out unchanged";

    scrollToEnd(list, true);
    ASSERT_TRUE(cellFullyShown(list, kItems - 1));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    scrollToEnd(list, false);
    ASSERT_EQ(offsetY(list), kMinOffsetY);

    EXPECT_EQ(list->getIcons(), icons) << "no icon made twice, none lost";
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Item 0 comes back in another cell, while the icon inside is the same object. Code must not
    // hold on to a cell as if it belonged to an item.
    EXPECT_NE(table->cellAtIndex(0), firstCell);
    for (size_t idx = 0; idx < icons.size(); ++idx) {
        SCOPED_TRACE(idx);
        const engine::Node* cell = icons[idx]->getParent();
        // Even an icon out of sight keeps a parent, because it stays in its old cell until it is
        // moved to a new one.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getChildrenCount(), 1u);
        if (TableViewCell* inUse = table->cellAtIndex(ssize_t(idx))) {
            EXPECT_EQ(cell, inUse);
            // The middle of a cell 200 wide and 180 high.
            EXPECT_EQ(icons[idx]->getPosition(), Vec2(kAreaWidth / 2, 90));
        } else {
            EXPECT_NE(cell->getParent(), table->getContainer()) << "an icon out of sight waits in a recycled cell";
        }
    }
}

TEST_F(ListMediatorTest, CellSize_FollowsTheIconAlongTheAxis_AtLeast100_AndTheListAcross)
{
    struct Case {
        bool vertical;
        Size picture;
        Size cell;
    };
    // Icons are 30 points higher than their pictures.
    const Case cases[] = {
        { true, { 80, 30 }, { 200, 100 } },
        { true, { 80, 120 }, { 200, 150 } },
        { true, { 300, 70 }, { 200, 100 } },
        { false, { 60, 120 }, { 100, 700 } },
        { false, { 150, 30 }, { 150, 700 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.picture.width << "x" << c.picture.height);
        GameListIconMediator* icon = GameListIconMediator::initSprite(0, picture("item.png", c.picture), "");
        ListMediator* list = ListMediator::create();
        list->setListView({ icon }, c.vertical, c.vertical ? Size(200, 700) : Size(700, 700));
        EXPECT_EQ(list->getIconSize(0), c.cell);
        EXPECT_EQ(list->tableCellSizeForIndex(list->getTableView(), 0), c.cell);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), 1);
    }
    // The lists were not put in a scene; this frame lets the autorelease pool drop them.
    stepFrames(1);
}

TEST_F(ListMediatorTest, LeavingTheScene_ReleasesEachIconOnce_EvenWhenShownAgain)
{
    struct Case {
        const char* name;
        // Takes the list off the scene in one of the ways a room can. The list must give up its
        // icons whichever ancestor is removed.
        void (*leave)(ListTest& test, ListMediator* list);
    };
    const Case cases[] = {
        { "list taken out of its area", [](ListTest&, ListMediator* list) { list->removeFromParent(); } },
        { "area taken out of the room", [](ListTest&, ListMediator* list) { list->getParent()->removeFromParent(); } },
        { "scene replaced",
            [](ListTest&, ListMediator*) {
                engine::SceneManager::getInstance().replaceScene(engine::Scene::create());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the host that the framework or the previous case set up and starts a new one. The
        // framework's own TearDown() closes the last, so the calls stay paired.
        TearDown();
        SetUp();
        ASSERT_EQ(CountedIcon::alive, 0);
        std::vector<ListIconMediator*> made;
        for (int i = 0; i < kItems; ++i) {
            made.push_back(CountedIcon::make());
        }
        // This reference and the one to the area keep both alive after they leave the scene.
        // Without them the list could be destroyed at once, and the raw pointers in made would
        // dangle.
        RefPtr<ListMediator> list = showList(made);
        RefPtr<engine::Node> areaKept = &area();
        stepFrames(kRollInDoneFrame);
        std::vector<unsigned> before;
        for (ListIconMediator* icon : made) {
            // The counts include what the list's vector and the cells hold, so the test looks at
            // the change and not at a fixed number. Leaving must take off exactly one.
            before.push_back(icon->getReferenceCount());
        }

        c.leave(*this, list.get());
        stepFrames(1);
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getReferenceCount(), before[i] - 1) << "icon " << i;
        }

        // Shown and taken away again: the list has nothing more to give up.
        list->removeFromParent();
        // In the case where the area was removed, the list is still the area's child, so it has to
        // be detached before it can be added here.
        host().getRunningScene()->addChild(list);
        stepFrames(1);
        list->removeFromParent();
        stepFrames(1);
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->getReferenceCount(), before[i] - 1) << "icon " << i;
        }

        // With the last outside references gone, the list and its cells go too, and no icon may be
        // left.
        areaKept.reset();
        list.reset();
        stepFrames(1);
        EXPECT_EQ(CountedIcon::alive, 0);
    }
}

// These icons can't rely on the list leaving a scene, as it was not in one. The frame step drains
// the pool and destroys the list, which must then give up the extra references itself.
TEST_F(ListMediatorTest, ListNeverShown_StillReleasesItsIcons)
{
    ListMediator* list = ListMediator::create();
    list->setListView({ CountedIcon::make(), CountedIcon::make(), CountedIcon::make() }, true, { 200, 700 });
    EXPECT_EQ(CountedIcon::alive, 3);
    stepFrames(1);
    EXPECT_EQ(CountedIcon::alive, 0);
}

TEST_F(ListMediatorTest, DelayedRoomCalls_ActOnlyOnTheListTheyWereStartedFor)
{
    ListMediator* first = openList(3, kItems);
    const uint64_t firstId = first->getListId();
    stepFrames(5);
    // The panel closed mid roll-in: the list is gone, and destroyed, before its room's calls are due.
    first->removeFromParent();
    stepFrames(5);
    ListMediator* second = openList(4, 9);
    EXPECT_NE(second->getListId(), firstId);

    // The second list opens 10 frames after the first, so the first's scroll touch call, due on
    // its own frame 32, falls on the second's frame 22. Stepping exactly that far shows that the
    // call finds another list's id and does nothing.
    stepFrames(kRollInDoneFrame - 10);
    EXPECT_FALSE(second->getTableView()->isScrollTouch()) << "the first list's call left the second alone";
    EXPECT_TRUE(second->isRolling());
    // Frame 32 for the second list, when its own call is due.
    stepFrames(10);
    EXPECT_TRUE(second->getTableView()->isScrollTouch());
    EXPECT_FALSE(second->isRolling());
    EXPECT_TRUE(cellFullyShown(second, 0));
}

// Opens lists with the types, item counts and plates of the makeup and dress-up rooms, taps the
// first item, scrolls and taps the last. Lists of nine have 1620 points of content and scroll
// further than lists of eight.
TEST_F(ListMediatorTest, EveryRoomListShape_ReachesItsFirstAndLastItem_WithItsListType)
{
    struct Case {
        const char* room;
        int listType;
        int items;
        const char* plate;
    };
    const Case cases[] = {
        { "makeup eye looks", 0, 8, "" },
        { "makeup hair", 2, 8, "" },
        { "makeup earrings", 3, 9, "" },
        { "makeup necklaces", 4, 9, "" },
        { "dress-up hair", 3, 8, "2ban_dressup.png" },
        { "dress-up earrings", 4, 9, "2ban_dressup.png" },
        { "dress-up necklaces", 5, 9, "2ban_dressup.png" },
        { "dress-up tops", 6, 8, "2ban_dressup.png" },
        { "dress-up trousers", 7, 8, "2ban_dressup.png" },
        { "dress-up dresses", 8, 8, "2ban_dressup.png" },
        { "dress-up shoes", 9, 8, "2ban_dressup.png" },
        { "dress-up hand-held", 10, 8, "2ban_dressup.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        room().choices.clear();
        // Takes the place of the list from the case before, under the same tag, and sets the list
        // type that the room notes with each choice.
        ListMediator* list = openList(c.listType, c.items, c.plate);
        stepFrames(kRollInDoneFrame);
        EXPECT_EQ(list->numberOfCellsInTableView(list->getTableView()), c.items);
        tap(cellCentre(list, 0));

        scrollToEnd(list, true);
        ASSERT_TRUE(cellFullyShown(list, c.items - 1));
        tap(cellCentre(list, c.items - 1));

        ASSERT_EQ(room().choices.size(), 2u);
        EXPECT_EQ(room().choices[0].index, 0);
        EXPECT_EQ(room().choices[1].index, c.items - 1);
        for (const ListRoom::Choice& choice : room().choices) {
            EXPECT_EQ(choice.listType, c.listType);
            // The room must be handed the icon's own copy of the picture, also for an item that
            // had no cell until the list was scrolled.
            EXPECT_EQ(choice.picture, pictureOf(list, size_t(choice.index)));
        }
    }
}

} // namespace
