/*
 * Taps the list boxes on the shelf's last two pages and checks the panel that slides in, the list
 * that rolls in on it and what a chosen item changes. tapBox opens a list, shownList finds it, and
 * the frame constants carry the clock past the 12-frame slide and the longer roll, during which
 * box taps are ignored. A choice changes the girl's sprites and, except for eye looks, the indices
 * in GameData. The last test goes the other way and dresses her from indices set beforehand.
 */
#include "game/lists/ListIconMediator.h"
#include "tests/game/MakeUpRoomFixture.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Vec2;

namespace {

using MakeUpPanelTest = MakeUpRoomTest;

// At 60 frames a second (the fixture's 12 frames are 0.2 s) 0.52 s is 31.2 frames, so the 32nd is
// the first with scrolling on.
constexpr int kRollInFrames = 32; // 0.02 s and the 0.5 s roll, to the frame after scrolling comes back
const Vec2 kForehead { 384, 820 };

class MakeUpPanelFixture : public MakeUpRoomTest {
protected:
    // Asked for anew at each use, since a list goes when the panel has slid out or another box
    // replaces it; null means that no list is shown.
    ListMediator* shownList() { return ListMediator::getShownList(room().getListArea()); }
    /// Taps a list box on the shelf's last two pages.
    void tapBox(const std::string& name)
    {
        const int pageIndex = name == "eyebox_makeup" || name == "hairbox_makeup" ? 8 : 9;
        showPage(pageIndex);
        tap(centreOf(tool(pageIndex, name)));
    }
    float panelX() { return room().getListPanel()->getPositionX(); }
};

TEST_F(MakeUpPanelFixture, BoxTap_SlidesThePanelInWithItsList_AndATouchElsewhereSlidesItOut)
{
    const float outX = panelX();
    EXPECT_FALSE(room().getListPanel()->isVisible());

    tapBox("eyebox_makeup");
    // The state flips with the tap, while the position needs the 12 frames of the slide; the panel
    // then rests 384 points, half the window's width, further left.
    EXPECT_TRUE(room().isPanelIn());
    EXPECT_TRUE(room().getListPanel()->isVisible());
    ASSERT_NE(shownList(), nullptr);
    EXPECT_EQ(shownList()->getIcons().size(), 8u);
    EXPECT_EQ(DropMediator::_curListType, 0);
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
    stepFrames(kSlideFrames);
    EXPECT_FLOAT_EQ(panelX(), outX - 384);

    stepFrames(kRollInFrames);
    tap(kForehead);
    EXPECT_FALSE(room().isPanelIn());
    stepFrames(kSlideFrames);
    EXPECT_FLOAT_EQ(panelX(), outX);
    EXPECT_FALSE(room().getListPanel()->isVisible());
    EXPECT_EQ(shownList(), nullptr);
}

TEST_F(MakeUpPanelFixture, HairBoxTapWhileTheEyeListIsIn_ReplacesTheListWithoutMovingThePanel)
{
    tapBox("eyebox_makeup");
    stepFrames(kRollInFrames);
    const float inX = panelX();
    const uint64_t eyeList = shownList()->getListId();

    showPage(8);
    // The touch is split in two so that the panel can be checked while the finger is still down.
    touchBegin(centreOf(tool(8, "hairbox_makeup")));
    EXPECT_TRUE(room().isPanelIn()) << "a touch on a list box keeps the panel in";
    EXPECT_EQ(room().getClickTargetNode(), tool(8, "hairbox_makeup"));
    touchEnd();
    stepFrames(kSlideFrames);

    EXPECT_FLOAT_EQ(panelX(), inX);
    ASSERT_NE(shownList(), nullptr);
    // Ids are compared and not pointers, because a new list may be given the memory of one just
    // released.
    EXPECT_NE(shownList()->getListId(), eyeList);
    EXPECT_EQ(DropMediator::_curListType, 2);
}

TEST_F(MakeUpPanelFixture, PageChange_SlidesThePanelOut)
{
    tapBox("eyebox_makeup");
    stepFrames(kRollInFrames);
    // A swipe released 300 points past page 8 carries the shelf on to page 9.
    MakeUpMediator::_node->setPositionX(-768 * 8 - 300);
    // Called directly in place of the finger's release. The strip stands at -6444, nearer to page
    // 8 at -6144 than to page 9 at -6912, and still has to move on.
    room().decodePage(false);
    stepFrames(kSlideFrames + 1);
    EXPECT_EQ(room().getCurrentPage(), 9);
    EXPECT_FALSE(room().isPanelIn());
    EXPECT_FALSE(room().getListPanel()->isVisible());
    EXPECT_EQ(shownList(), nullptr);
}

TEST_F(MakeUpPanelFixture, BoxTapWhileTheListRollsIn_IsIgnored)
{
    tapBox("eyebox_makeup");
    const uint64_t rolling = shownList()->getListId();
    stepFrames(4);
    ASSERT_TRUE(shownList()->isRolling());

    tapBox("eyebox_makeup");
    tapBox("hairbox_makeup");

    EXPECT_EQ(shownList()->getListId(), rolling);
    EXPECT_EQ(DropMediator::_curListType, 0);
    EXPECT_EQ(effectsPlayed("jump.mp3"), 1);
}

TEST_F(MakeUpPanelFixture, RollIn_TurnsScrollingOffUntilItEnds)
{
    tapBox("hairbox_makeup");
    EXPECT_FALSE(shownList()->getTableView()->isScrollTouch());
    // Thirty frames on, the roll is still under way; the two after that complete kRollInFrames.
    stepFrames(kRollInFrames - 2);
    EXPECT_FALSE(shownList()->getTableView()->isScrollTouch());
    stepFrames(2);
    EXPECT_TRUE(shownList()->getTableView()->isScrollTouch());
    EXPECT_FALSE(shownList()->isRolling());
}

// The call that gives scrolling back 0.52 s after a list opens used to reach for that list even when a touch had
// closed the panel sooner and another box had opened a new, still rolling list in its place.
TEST_F(MakeUpPanelFixture, ScrollingComesBack_OnlyForTheListItWasTurnedOffFor)
{
    tapBox("eyebox_makeup");
    stepFrames(kSlideFrames); // a touch while the panel still slides in does not close it
    tap(kForehead);
    stepFrames(kSlideFrames + 1);
    ASSERT_EQ(shownList(), nullptr);

    tapBox("necklacebox_makeup"); // 30 frames after the eye list opened
    ASSERT_NE(shownList(), nullptr);
    // 30 + 5 = 35 frames are past the eye list's 31.2, yet the necklace list is only 5 frames old.
    // The 27 further down bring it to 32.
    stepFrames(5); // past the eye list's 0.52 s
    EXPECT_FALSE(shownList()->getTableView()->isScrollTouch()) << "the eye list's call switched the necklace list on";
    stepFrames(27); // past the necklace list's own 0.52 s
    EXPECT_TRUE(shownList()->getTableView()->isScrollTouch());
}

TEST_F(MakeUpPanelFixture, ListLeaving_ReleasesEveryIconExactlyOnce)
{
    tapBox("earringbox_makeup");
    stepFrames(kRollInFrames);
    // These RefPtr copies keep the icons alive after the list has gone, so their counts can still
    // be read. A count of 2 would mean that something else had kept a reference; one release too
    // many would have used up the test's own.
    std::vector<engine::RefPtr<ListIconMediator>> icons(shownList()->getIcons().begin(), shownList()->getIcons().end());
    ASSERT_EQ(icons.size(), 9u);

    tap(kForehead);
    stepFrames(kSlideFrames + 1);
    ASSERT_EQ(shownList(), nullptr);
    for (const auto& icon : icons) {
        EXPECT_EQ(icon->getReferenceCount(), 1u) << "only this test's reference is left";
        EXPECT_EQ(icon->getParent(), nullptr);
    }
}

struct ItemCase {
    const char* box;
    int item;
    const char* node; // on the face for eye looks
    const char* picture;
    int hair, earrings, necklace; // the game state afterwards, dress-up and makeup copies alike
};

void PrintTo(const ItemCase& sample, std::ostream* out) { *out << sample.box << " item " << sample.item; }

class MakeUpItemTest : public MakeUpPanelFixture, public ::testing::WithParamInterface<ItemCase> { };

TEST_P(MakeUpItemTest, ChosenItem_GoesOnTheGirlAndIntoTheGameState)
{
    const ItemCase& sample = GetParam();
    tapBox(sample.box);
    stepFrames(kRollInFrames);
    const auto& icons = shownList()->getIcons();
    ASSERT_LT(std::size_t(sample.item), icons.size());
    icons[std::size_t(sample.item)]->onClick();

    // Eye looks hang from the face, the other items straight from the girl. The cast below gives
    // null for a missing node as well as for one that is no sprite.
    engine::Node* parent = std::string(sample.node) == "eye_makeup" ? face() : &girl();
    auto* worn = dynamic_cast<engine::Sprite*>(parent->getChildByName(sample.node));
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->getTexture()->getFileName(), sample.picture);
    GameData* data = GameData::getInstance();
    // All three indices are checked in each case, so a choice in one list must leave the other two
    // at their starting values: hair 1, earrings 0, necklace 0.
    EXPECT_EQ(data->getHairIndex(), sample.hair);
    EXPECT_EQ(data->getHairIndex_makeup(), sample.hair);
    EXPECT_EQ(data->getearringIndex(), sample.earrings);
    EXPECT_EQ(data->getEarringIndex_makeup(), sample.earrings);
    EXPECT_EQ(data->getNecklaceIndex(), sample.necklace);
    EXPECT_EQ(data->getNecklaceIndex_makeup(), sample.necklace);
    EXPECT_EQ(effectsPlayed("liftbutton.mp3"), 1);
    EXPECT_TRUE(room().isPanelIn());
}

// Hair item 0 is hair 1; jewel item 0 takes the jewel off and records 0; eye looks are not recorded.
INSTANTIATE_TEST_SUITE_P(Lists, MakeUpItemTest,
    ::testing::Values(ItemCase { "eyebox_makeup", 3, "eye_makeup", "brivane/makeup/eye/eye4.png", 1, 0, 0 },
        ItemCase { "hairbox_makeup", 0, "hair_makeup", "brivane/makeup/hair/hair1_makeup.png", 1, 0, 0 },
        ItemCase { "hairbox_makeup", 6, "hair_makeup", "brivane/makeup/hair/hair7_makeup.png", 7, 0, 0 },
        ItemCase { "earringbox_makeup", 0, "earring_makeup", "touming.png", 1, 0, 0 },
        ItemCase { "earringbox_makeup", 4, "earring_makeup", "brivane/makeup/earring/earring4_makeup.png", 1, 4, 0 },
        ItemCase {
            "necklacebox_makeup", 8, "necklace_makeup", "brivane/makeup/necklace/necklace8_makeup.png", 1, 0, 8 }));

TEST_F(MakeUpPanelFixture, EarringItemZeroAfterAPair_TakesThemOffAndRecordsNone)
{
    tapBox("earringbox_makeup");
    stepFrames(kRollInFrames);
    // A pair goes on first, because index 0 is also the starting value and would otherwise prove
    // nothing.
    shownList()->getIcons()[2]->onClick();
    shownList()->getIcons()[0]->onClick();

    auto* earrings = dynamic_cast<engine::Sprite*>(girl().getChildByName("earring_makeup"));
    EXPECT_EQ(earrings->getTexture()->getFileName(), "touming.png");
    EXPECT_EQ(GameData::getInstance()->getearringIndex(), 0);
    EXPECT_EQ(GameData::getInstance()->getEarringIndex_makeup(), 0);
}

class MakeUpDressedEntryTest : public MakeUpRoomTest {
protected:
    // SetUp calls this after GameData is renewed and before the room is built, so the choices are
    // in place when the girl is dressed.
    void setUpGameData() override
    {
        GameData::getInstance()->setHairIndex(5);
        GameData::getInstance()->setearringIndex(3);
        GameData::getInstance()->setNecklaceIndex(0);
    }
};

TEST_F(MakeUpDressedEntryTest, Entering_DressesTheGirlFromTheGameState)
{
    auto file = [this](const char* node) {
        return dynamic_cast<engine::Sprite*>(girl().getChildByName(node))->getTexture()->getFileName();
    };
    EXPECT_EQ(file("hair_makeup"), "brivane/makeup/hair/hair5_makeup.png");
    EXPECT_EQ(file("earring_makeup"), "brivane/makeup/earring/earring3_makeup.png");
    EXPECT_EQ(file("necklace_makeup"), "touming.png") << "necklace 0 is not dressed";
}

} // namespace
