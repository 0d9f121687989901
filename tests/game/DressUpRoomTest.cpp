/*
 * Plays the dress-up room through simulated touches and stepped frames, and checks what the player
 * would see and hear. A typical test waits for the category buttons to land, taps one, lets the
 * panel and its list settle, picks an item, then compares the indices in GameData with the
 * pictures on the girl. Timing is part of what is tested: taps are ignored while a list rolls or
 * the panel slides out, so the waits between steps matter. Besides GameData, the tests read shared
 * static state such as the current list type, and they count recorded sound calls and live
 * fireworks.
 */
#include "engine/draw/RenderTexture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/TableView.h"
#include "game/lists/GameListIconMediator.h"
#include "game/lists/ListMediator.h"
#include "game/rooms/DressUpMediator.h"
#include "game/rooms/DressUpWardrobe.h"
#include "game/scenes/MenuLayer.h"
#include "tests/game/WardrobeRoomFixture.h"

#include <array>

namespace {

using Category = DressUpWardrobe::Category;

// Length of one frame in seconds. Deadlines are built from it: half a frame absorbs rounding, and
// a touch counts from one frame back.
constexpr double kFrame = 1.0 / 60;
constexpr float kButtonRestY = 50; // half a button's height: resting on the bottom edge

// Index 0 stands for wearing nothing and has no numbered picture, so it must not be filled into
// the category's pattern.
std::string wornPicture(Category category, int index)
{
    return index == 0 ? DressUpWardrobe::kNothingWorn
                      : DressUpWardrobe::fillPattern(DressUpWardrobe::picturePattern(category), index);
}

/// The dress-up room (design points are window points); `prepare` sets the game state the makeup room would leave.
class DressUpRoomTest : public WardrobeRoomFixture {
protected:
    houseType startRoom() const override { return HOUSE_DRESSUP; }

    DressUpMediator* room() const { return DressUpMediator::dressupMediatorInstance; }
    engine::Node* girl() const override { return room()->getPlayerNode(); }
    // Buttons count from 1 while the loops and the stored categories may count from 0, hence the i
    // + 1 in some callers.
    engine::Node* button(int k) const
    {
        return room()->getCategoryBar()->getChildByName("button" + std::to_string(k) + "_dressup");
    }
    engine::Node* panel() const { return room()->getPanel(); }
    // Null when no list is open, which the tests use to tell that a closed panel has removed its
    // list.
    ListMediator* shownList() const { return ListMediator::getShownList(room()->getListArea()); }
    /// The fireworks on the live room's controller (this room's, or the show room's after a switch).
    static size_t fireworks()
    {
        // Each comparison yields true or false and adds 1 or 0. Direct children of the controller
        // are counted, not deeper ones. The controller is looked up again on every call, so the
        // count stays right after a change of room.
        size_t count = 0;
        for (const engine::Node* child :
            GameScene::gameScene->getChildByTag(GameScene::kControllerTag)->getChildren()) {
            count += dynamic_cast<const engine::ParticleSystem*>(child) != nullptr;
        }
        return count;
    }
    // A running total that includes the sound of entering the room, so tests about picks compare
    // it with a value taken beforehand.
    size_t sparkleSounds() { return countAudioCalls("playEffect", "buttonclothes.mp3"); }
    size_t liftSounds() { return countAudioCalls("playEffect", "liftbutton.mp3"); }

    // The eighth button lands at 0.3 * 8 = 2.4 s, so 2.5 s leaves a little to spare.
    void waitForButtons() { stepSeconds(2.5); }
    /// Opens category k (its button), lets the panel and the list settle, and picks item n as the list would.
    void pick(int k, int n)
    {
        tapOn(button(k));
        // Longer than the 0.52 s roll-in. A shorter wait would leave the list rolling, and the
        // next pick's category tap would be ignored.
        stepSeconds(0.6);
        ListMediator* list = shownList();
        // A failed ASSERT leaves this helper alone, not the test that called it, so later checks
        // there may fail as a consequence.
        ASSERT_NE(list, nullptr);
        ASSERT_LT(size_t(n), list->getIcons().size());
        auto* icon = static_cast<GameListIconMediator*>(list->getIcons()[n].get());
        // Straight to the room: the hair, earring and necklace pictures of the lists are the makeup room's.
        room()->onListClick(icon->getPicture(), n);
        stepFrames(1);
    }
    // Compares the girl with GameData category by category, so a pick that updates one without the
    // other is caught. Call it after the frame that applies a pick.
    void expectShownIsStored()
    {
        GameData* data = GameData::getInstance();
        const std::pair<Category, int> stored[] = {
            { DressUpWardrobe::Hair, data->getHairIndex() },
            { DressUpWardrobe::Earring, data->getearringIndex() },
            { DressUpWardrobe::Necklace, data->getNecklaceIndex() },
            { DressUpWardrobe::Shangyi, data->getShangyiIndex() },
            { DressUpWardrobe::Kuzi, data->getKuziIndex() },
            { DressUpWardrobe::Dress, data->getDressIndex() },
            { DressUpWardrobe::Shoes, data->getShoesIndex() },
            { DressUpWardrobe::Shouchi, data->getShouchiIndex() },
        };
        for (const auto& [category, index] : stored) {
            EXPECT_EQ(worn(category), wornPicture(category, index)) << DressUpWardrobe::nodeName(category);
        }
    }
};

TEST_F(DressUpRoomTest, CategoryButtons_ArriveOneAfterAnother_ButtonIAfterIPlusOneTimes0_3s)
{
    ASSERT_NE(room(), nullptr);
    // Runs just past the last arrival at 2.4 s, checking all eight buttons on every frame.
    while (host().getTime() < 2.45) {
        for (int i = 0; i < 8; ++i) {
            engine::Node* node = button(i + 1);
            const bool arrived = node->getNumberOfRunningActions() == 0 && node->getPositionY() == kButtonRestY;
            // Compares two truths, so a button that lands early fails just as a late one does.
            // Half a frame of slack keeps rounding out of it: button 1 is due at 0.3 s and is
            // expected from 0.3 - 0.0083 = 0.2917 s, so the frame at 0.3 s counts as arrived.
            EXPECT_EQ(arrived, host().getTime() > 0.3 * (i + 1) - kFrame / 2)
                << "button " << i + 1 << " at " << host().getTime() << " s, y " << node->getPositionY();
        }
        stepFrames(1);
    }
    for (int k = 1; k <= 8; ++k) {
        EXPECT_FALSE(room()->getCategoryBar()->getChildByName("dressup" + std::to_string(k) + "_press")->isVisible());
    }
}

TEST_F(DressUpRoomTest, DressButton_PlaysJumpBuildsEightIcons_SlidesThePanelIn_AndRollsTheListIn)
{
    waitForButtons();
    const float hiddenX = panel()->getPositionX();
    EXPECT_FALSE(panel()->isVisible());
    touchBegin(host::worldCentre(*button(6)));
    // Actions started by a touch are advanced by the frame that handled it.
    const double tapped = host().getTime() - kFrame;
    touchEnd();
    EXPECT_EQ(countAudioCalls("playEffect", "jump.mp3"), 1u);
    // The list type is not the button's number: button 6 gives 8 here, and in the tests below
    // button 2 gives 4 and button 4 gives 6.
    EXPECT_EQ(DropMediator::_curListType, 8);
    ListMediator* list = shownList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getIcons().size(), 8u);
    for (size_t n = 0; n < 8; ++n) {
        auto* icon = static_cast<GameListIconMediator*>(list->getIcons()[n].get());
        EXPECT_EQ(icon->getPicture()->getTexture()->getFileName(),
            "brivane/dressup/dress_dress/dressbutton/_dress" + std::to_string(n + 1) + "_dressup.png");
        EXPECT_EQ(icon->getparentNode(), room());
        EXPECT_TRUE(icon->getisvertical());
    }
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(room()->isPanelShown());
    // The list must not follow a finger while it rolls in; scrolling is switched on once the roll
    // has ended.
    EXPECT_FALSE(list->getTableView()->isScrollTouch());

    // Waits are worked out from the moment of the tap rather than added up, so frames spent in
    // earlier steps do not shift the later checks.
    stepSeconds(tapped + 0.2 - host().getTime());
    EXPECT_FLOAT_EQ(panel()->getPositionX(), hiddenX - 384);
    EXPECT_EQ(panel()->getNumberOfRunningActions(), 0u);
    // The roll-in runs from the last items (maximum offset) to the first (minimum) over 0.5 s.
    engine::TableView* table = list->getTableView();
    EXPECT_GT(table->getContentOffset().y, table->minContainerOffset().y);
    stepSeconds(tapped + 0.5 - host().getTime());
    EXPECT_FALSE(table->isScrollTouch()) << "still rolling at 0.5 s";
    // 0.52 s falls inside the 32nd frame.
    stepSeconds(tapped + 32 * kFrame - host().getTime());
    EXPECT_TRUE(table->isScrollTouch()) << "from 0.52 s";
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_FALSE(list->isRolling());
}

TEST_F(DressUpRoomTest, EarringButton_BuildsNineIcons_TheFirstTheCrownForWearingNone)
{
    waitForButtons();
    tapOn(button(2));
    ListMediator* list = shownList();
    ASSERT_NE(list, nullptr);
    // Eight pairs of earrings plus the item for wearing none, which takes place 0 and so makes
    // item n stand for index n.
    ASSERT_EQ(list->getIcons().size(), 9u);
    auto* first = static_cast<GameListIconMediator*>(list->getIcons()[0].get());
    EXPECT_EQ(first->getPicture()->getTexture()->getFileName(), "brivane/_huangguan1.png");
    EXPECT_EQ(DropMediator::_curListType, 4);
}

TEST_F(DressUpRoomTest, ACategoryWhileShown_SwapsTheList_ButOnlyOnceTheListHasStoppedRolling)
{
    waitForButtons();
    tapOn(button(6));
    stepSeconds(0.3);
    // The id is kept rather than the pointer, because the list it belongs to may be gone when the
    // two are compared.
    const uint64_t dresses = shownList()->getListId();
    tapOn(button(4));
    EXPECT_EQ(shownList()->getListId(), dresses) << "a tap while the list rolls does nothing";
    EXPECT_EQ(countAudioCalls("playEffect", "jump.mp3"), 1u);

    // Brings the total past 0.52 s since the first tap, so the same button that was ignored above
    // is now accepted.
    stepSeconds(0.3);
    const float shownX = panel()->getPositionX();
    tapOn(button(4));
    ASSERT_NE(shownList(), nullptr);
    EXPECT_NE(shownList()->getListId(), dresses);
    EXPECT_EQ(shownList()->getIcons().size(), 8u);
    EXPECT_EQ(DropMediator::_curListType, 6);
    EXPECT_EQ(panel()->getNumberOfRunningActions(), 0u) << "the panel stays where it is";
    stepSeconds(0.3);
    EXPECT_EQ(panel()->getPositionX(), shownX);
}

TEST_F(DressUpRoomTest, TouchElsewhere_SlidesThePanelOut_RemovingTheListAtTheEnd_AndTouchesDuringTheSlideDoNothing)
{
    waitForButtons();
    const float hiddenX = panel()->getPositionX();
    tapOn(button(7));
    stepSeconds(0.6);
    tap(host::worldCentre(*room()->getListArea()));
    EXPECT_TRUE(room()->isPanelShown()) << "a touch on the list is the list's";

    tap({ 500, 600 });
    EXPECT_FALSE(room()->isPanelShown());
    EXPECT_NE(panel()->getActionByTag(DressUpMediator::kPanelActionTag), nullptr);
    // Half of the 0.2 s slide, so the tap below falls in the middle of it.
    stepSeconds(0.1);
    tapOn(button(3));
    EXPECT_EQ(countAudioCalls("playEffect", "jump.mp3"), 1u) << "nothing opens during the slide";
    stepSeconds(0.1);
    EXPECT_EQ(shownList(), nullptr);
    EXPECT_FALSE(panel()->isVisible());
    // Back at exactly the starting place, so opening and closing again does not make the panel
    // drift.
    EXPECT_FLOAT_EQ(panel()->getPositionX(), hiddenX);
}

TEST_F(DressUpRoomTest, RollInEnd_SwitchesOnOnlyTheListItWasMadeFor_WhenTheMenuClosedThePanelMeanwhile)
{
    waitForButtons();
    tapOn(button(6));
    const double opened = host().getTime();
    const uint64_t dresses = shownList()->getListId();
    // Once the panel is in, opening the menu closes it even while the list still rolls: the dress list is gone
    // before its roll-in has ended, and the tops open in its place.
    stepSeconds(0.25);
    tapOn(MenuLayer::XMenuSprite);
    stepSeconds(0.2);
    EXPECT_EQ(shownList(), nullptr);
    tapOn(button(4));
    ListMediator* tops = shownList();
    ASSERT_NE(tops, nullptr);
    ASSERT_NE(tops->getListId(), dresses);
    const double topsOpened = host().getTime();
    // Guards the scenario itself: if the tops opened after the dress list's roll-in was due to
    // end, the checks below would pass without proving anything.
    ASSERT_LT(topsOpened, opened + 0.52);

    // Past the dress list's 0.52 s but early in the tops' own roll-in, so scrolling found switched
    // on here could only come from the old list's timer.
    stepSeconds(opened + 0.55 - host().getTime());
    EXPECT_FALSE(tops->getTableView()->isScrollTouch()) << "the dress list's switch must not reach the tops";
    stepSeconds(topsOpened + 0.55 - host().getTime());
    EXPECT_TRUE(tops->getTableView()->isScrollTouch());
}

TEST_F(DressUpRoomTest, MenuOpening_ClosesThePanel_AndItsClosing_RaisesTheButtonsAgain)
{
    waitForButtons();
    tapOn(button(5));
    stepSeconds(0.6);
    tapOn(MenuLayer::XMenuSprite);
    EXPECT_FALSE(room()->isPanelShown());
    stepSeconds(1.2);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(shownList(), nullptr);

    tapOn(MenuLayer::_XMenuSprite);
    // The rise has begun but not finished: the button is still below its resting place with a
    // single action running.
    EXPECT_LT(button(1)->getPositionY(), kButtonRestY);
    EXPECT_EQ(button(1)->getNumberOfRunningActions(), 1u);
    stepSeconds(2.5);
    EXPECT_EQ(button(8)->getPositionY(), kButtonRestY);
}

TEST_F(DressUpRoomTest, CategoryFlashCutShortByTheMenu_StillEndsWhite)
{
    waitForButtons();
    // One finger opens the dresses and stays down; another opens and closes the menu within the 1 s flash.
    touchBegin(host::worldCentre(*button(6)));
    ASSERT_NE(button(6)->getColor(), engine::Color3B::white()) << "the flash has begun";
    for (const engine::Node* toggle : { MenuLayer::XMenuSprite, MenuLayer::_XMenuSprite }) {
        const engine::Vec2 point = host::worldCentre(*toggle);
        // Finger 1 does the menu taps, so the finger resting on the dress button is not lifted by
        // them.
        touchBegin(point, 1);
        touchEnd(point, 1);
    }
    touchEnd();
    // Outlasts both the 1 s flash and the 2.4 s in which the buttons rise again.
    stepSeconds(3);
    EXPECT_EQ(button(6)->getColor(), engine::Color3B::white());
}

// The cases print by name in the test list, not as raw bytes that hold pointers.
template <class Case>
requires requires(const Case& sample) { sample.name; }
// The constraint limits this to types with a name, leaving the printing of others alone. gtest
// finds it by argument-dependent lookup, as the case types live in this same namespace.
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.name; }

// Picks made in order, with the state and the sounds expected after the last one.
struct WardrobeCase {
    const char* name;
    std::vector<std::pair<int, int>> picks; ///< (category button, item number)
    std::array<int, 8> stored; ///< indices by Category after the picks
    // Sounds added by the picks alone. Taking something off is silent, so earrings 3 and then 0
    // give 1. Trousers over a dress give 2, while a top over a dress gives 1.
    size_t liftSounds;
};

// The room fixture is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DressUpWardrobeTest : public DressUpRoomTest, public ::testing::WithParamInterface<WardrobeCase> { };

// Item n is stored as n + 1, except for earrings and necklaces, where item 0 is none and n is
// stored as it is. A dress excludes top and trousers: from dress 1, top item 2 stores top 3,
// trousers 1 and dress 0; dress item 4 then stores dress 5 and clears both others.
TEST_P(DressUpWardrobeTest, PicksFollowTheWardrobeRules_AndTheGirlShowsWhatIsStored)
{
    waitForButtons();
    expectShownIsStored();
    const size_t liftBefore = liftSounds();
    for (const auto& [k, n] : GetParam().picks) {
        pick(k, n);
    }
    GameData* data = GameData::getInstance();
    // Must list the indices in the same order as the stored arrays of the cases, since they are
    // compared place by place.
    const std::array<int, 8> stored
        = { data->getHairIndex(), data->getearringIndex(), data->getNecklaceIndex(), data->getShangyiIndex(),
              data->getKuziIndex(), data->getDressIndex(), data->getShoesIndex(), data->getShouchiIndex() };
    EXPECT_EQ(stored, GetParam().stored);
    expectShownIsStored();
    EXPECT_EQ(liftSounds() - liftBefore, GetParam().liftSounds);
}

// Indices: hair, earrings, necklace, top, trousers, dress, shoes, held. The room opens in dress 1 and shoes 1.
INSTANTIATE_TEST_SUITE_P(Picks, DressUpWardrobeTest,
    ::testing::Values(WardrobeCase { "DressThenTop", { { 4, 2 } }, { 1, 0, 0, 3, 1, 0, 1, 0 }, 1 },
        WardrobeCase { "DressThenTrousers", { { 5, 1 } }, { 1, 0, 0, 1, 2, 0, 1, 0 }, 2 },
        WardrobeCase { "TopAndTrousersThenDress", { { 4, 2 }, { 6, 4 } }, { 1, 0, 0, 0, 0, 5, 1, 0 }, 2 },
        WardrobeCase { "TopThenTopAgain", { { 4, 2 }, { 4, 6 } }, { 1, 0, 0, 7, 1, 0, 1, 0 }, 2 },
        WardrobeCase { "EarringsOnThenNone", { { 2, 3 }, { 2, 0 } }, { 1, 0, 0, 0, 0, 1, 1, 0 }, 1 },
        WardrobeCase { "EarringsThree", { { 2, 3 } }, { 1, 3, 0, 0, 0, 1, 1, 0 }, 1 },
        WardrobeCase { "NecklaceOnThenNone", { { 3, 2 }, { 3, 0 } }, { 1, 0, 0, 0, 0, 1, 1, 0 }, 1 },
        WardrobeCase { "HairItemZeroIsHairOne", { { 1, 4 }, { 1, 0 } }, { 1, 0, 0, 0, 0, 1, 1, 0 }, 2 },
        WardrobeCase { "ShoesAndAHeldThing", { { 7, 3 }, { 8, 5 } }, { 1, 0, 0, 0, 0, 1, 4, 6 }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DressUpRoomTest, DressPick_SetsOffTheFireworkAtTheDress_OtherPicksDoNot)
{
    waitForButtons();
    const size_t atEntry = fireworks();
    const size_t sparklesBefore = sparkleSounds();
    // A top and trousers replace the dress without a firework, so the pick of a dress below puts
    // one on anew.
    pick(4, 0);
    pick(5, 3);
    EXPECT_EQ(fireworks(), atEntry);
    pick(6, 4);
    ASSERT_EQ(fireworks(), atEntry + 1);
    EXPECT_EQ(sparkleSounds(), sparklesBefore + 1);
    const engine::Node* stars = room()->getChildren().back();
    EXPECT_EQ(stars->getLocalZOrder(), 100);
    engine::Node* dress = girlNode("dress_dressup");
    // The dress's position is in its parent's space, so it goes through world space into the
    // room's before the two can be compared.
    EXPECT_EQ(stars->getPosition(),
        room()->convertToNodeSpace(dress->getParent()->convertToWorldSpace(dress->getPosition())));
}

TEST_F(DressUpRoomTest, Firework_LeavesTheRoomOnlyOnceBurntOut_SoPicksDoNotPileThemUp)
{
    // "cloth_stars.plist": 0.25 s of emission, particles living up to 1.4 s.
    constexpr double kBurnSeconds = 0.25 + 1.4;
    waitForButtons();
    EXPECT_EQ(fireworks(), 0u) << "the entry's dress firework has burnt out";
    for (int n = 0; n < 8; ++n) {
        pick(6, n);
        // A firework lasts 0.25 + 1.4 = 1.65 s. With picks 0.6 s apart, those aged 0, 0.6 and 1.2
        // s may still burn, while the one aged 1.8 s must be gone.
        EXPECT_LE(fireworks(), 3u) << "after pick " << n << ", a pick every 0.6 s";
    }
    // Holding a reference keeps the firework readable after the room has removed it.
    engine::RefPtr<engine::ParticleSystem> stars = dynamic_cast<engine::ParticleSystem*>(room()->getChildren().back());
    ASSERT_NE(stars, nullptr);
    const double picked = host().getTime();

    stepSeconds(0.5);
    EXPECT_FALSE(stars->isActive());
    EXPECT_GT(stars->getParticleCount(), 0u);
    EXPECT_EQ(stars->getParent(), room()) << "its particles still live";
    // Stops 0.1 s after the latest burn-out, so a firework that stays in the room fails the test
    // instead of hanging it.
    while (stars->getParent() && host().getTime() < picked + kBurnSeconds + 0.1) {
        stepFrames(1);
    }
    EXPECT_EQ(stars->getParent(), nullptr);
    EXPECT_EQ(stars->getParticleCount(), 0u) << "removed only once its last particle died";
    EXPECT_EQ(fireworks(), 0u);
}

struct ReturnCase {
    const char* name;
    std::vector<bool> arrows; ///< true: the next room's arrow
    houseType room;
};

class DressUpReturnTest : public DressUpRoomTest, public ::testing::WithParamInterface<ReturnCase> { };

// The dress list was the last one open; a fresh room has none, so only the stored dress brings a firework.
TEST_P(DressUpReturnTest, AFreshRoomHasNoListOpen_SoOnlyTheDressSetsOffAFireworkOnEntry)
{
    waitForButtons();
    pick(2, 3);
    pick(6, 1);
    ASSERT_EQ(DropMediator::_curListType, 8);
    // Longer than a firework's 1.65 s, so the one from the dress pick is not counted after the
    // room change.
    stepSeconds(2);
    const size_t sparklesBefore = sparkleSounds();
    for (const bool next : GetParam().arrows) {
        tapOn(next ? MenuLayer::backMenuSprite : MenuLayer::_backMenuSprite);
        // Shorter than a firework's 1.65 s, so the one set off on entering the last room is still
        // there to be counted.
        stepSeconds(0.5);
    }
    ASSERT_EQ(GameScene::_houseIndex, GetParam().room);
    EXPECT_EQ(DropMediator::_curListType, 0);
    EXPECT_EQ(fireworks(), 1u);
    EXPECT_EQ(sparkleSounds(), sparklesBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, DressUpReturnTest,
    ::testing::Values(ReturnCase { "ShowRoom", { true }, HOUSE_SHOW },
        ReturnCase { "DressUpAgainFromTheMakeupRoom", { false, true }, HOUSE_DRESSUP }),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing sets a makeup picture here, so the face node must get no child; the entry test further
// down covers the other case.
TEST_F(DressUpRoomTest, WithoutAFacePicture_TheFaceNodeKeepsItsOwnPicture)
{
    engine::Sprite* face = girlNode("girlface_kongbai_dressup");
    EXPECT_EQ(face->getChildrenCount(), 0u);
    EXPECT_EQ(face->getTexture()->getFileName(), "brivane/dressup/girl/girlface_kongbai_dressup.png");
}

/// The room as the makeup room leaves it: a painted face 400 x 470, the dress-up choices of a later visit.
class DressUpEntryTest : public DressUpRoomTest {
protected:
    // Hair and shoes are not set here and keep the values the game state already has.
    void prepare() const override
    {
        face_ = engine::RenderTexture::create(400, 470);
        GameData* data = GameData::getInstance();
        data->setMakeUpRender(face_.get());
        data->setDressIndex(2);
        data->setShangyiIndex(0);
        data->setNecklaceIndex(0);
        data->setearringIndex(4);
        data->setShouchiIndex(3);
    }
    void TearDown() override
    {
        // The fixture is torn down while the face is still held, because the room has it as a
        // child; only then is the reference dropped.
        DressUpRoomTest::TearDown();
        face_ = nullptr;
    }
    // Mutable because prepare() is const yet has to create the texture.
    mutable engine::RefPtr<engine::RenderTexture> face_;
};

TEST_F(DressUpEntryTest, Entry_ShowsThePaintedFaceStretchedToTheFaceNode_AndDressesTheGirlFromTheGameState)
{
    engine::Sprite* holder = girlNode("girlface_kongbai_dressup");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren().front(), face_.get());
    // The centre of a face node 120 x 141 in size. Both scales come to 0.3: 120 / 400 and 141 /
    // 470.
    EXPECT_EQ(face_->getPosition(), engine::Vec2(60, 70.5f));
    EXPECT_FLOAT_EQ(face_->getScaleX(), 120.0f / 400);
    EXPECT_FLOAT_EQ(face_->getScaleY(), 141.0f / 470);

    expectShownIsStored();
    EXPECT_EQ(worn(DressUpWardrobe::Necklace), "touming.png") << "index 0 keeps the scene file's picture";
    EXPECT_EQ(fireworks(), 1u) << "the dress goes on with its firework";
    // Hair without sound; dress, shoes, earrings and the held item with it.
    EXPECT_EQ(liftSounds(), 4u);
}

} // namespace
