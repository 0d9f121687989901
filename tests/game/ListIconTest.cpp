/*
 * Checks a list icon both alone and inside an open list. Alone, it is built from a room's picture
 * and an optional plate, and its copy of the picture, its size and its children are compared with
 * what went in. Inside a list, a tap on a cell travels through the list to the icon and on to the
 * room, which records the picture, index and list type. Those taps wait until the roll-in is over
 * and the cells stand still.
 */
#include "ListFixture.h"

#include <algorithm>

namespace {

using engine::Sprite;
using engine::Vec2;

constexpr const char* kPictureName = "brivane/makeup/hair/hairbutton/_hair1.png";

/// A controller of either kind that counts the touches offered to it and claims them.
template <typename Base> class TouchCounter : public Base {
public:
    static TouchCounter* create()
    {
        auto* node = new TouchCounter();
        return engine::autoreleaseIfInitialised(node, node->init());
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++began;
        return true;
    }
    int began = 0;
};

class ListIconTest : public ListTest {
protected:
    // Counts the host's log lines that begin with "scale: "; a tap that reaches an icon with a
    // picture adds one, so the count shows how many taps got through.
    int scaleLines()
    {
        const auto lines = host().getLog().getLines();
        return int(std::count_if(
            lines.begin(), lines.end(), [](const auto& line) { return line.text.starts_with("scale: "); }));
    }
};

TEST_F(ListIconTest, InitSprite_CopiesThePictureOntoThePlate_AndSizesTheIconFromIt)
{
    for (const std::string& plate : { kPlate, std::string() }) {
        SCOPED_TRACE(plate.empty() ? "no plate" : plate);
        Sprite* original = picture(kPictureName, { 120, 90 });
        GameListIconMediator* icon = GameListIconMediator::initSprite(4, original, plate);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getReferenceCount(), 2u) << "the autorelease pool's and the one its list takes over";
        EXPECT_EQ(icon->getnum(), 4);
        EXPECT_EQ(icon->getFileName(), kPictureName);
        // As wide as the picture and 30 points higher: 90 + 30 = 120.
        EXPECT_EQ(icon->getContentSize(), engine::Size(120, 120));
        EXPECT_EQ(icon->getAnchorPoint(), Vec2(0.5f, 0.5f));

        Sprite* copy = icon->getPicture();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        EXPECT_EQ(copy->getTexture(), original->getTexture());
        EXPECT_EQ(copy->getLocalZOrder(), GameListIconMediator::kPictureZOrder);
        EXPECT_EQ(copy->getPosition(), Vec2(0, 0));

        ASSERT_EQ(icon->getChildrenCount(), plate.empty() ? 1u : 2u);
        if (!plate.empty()) {
            const engine::Node* shown = icon->getChildByName(plate);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->getLocalZOrder(), GameListIconMediator::kPlateZOrder);
            EXPECT_EQ(shown->getAnchorPoint(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(shown->getPosition(), Vec2(0, -45)) << "centred on the picture's bottom edge";
        }
        // No list takes this icon over, so the test gives up the list's reference itself. The
        // pool's reference goes with the frame step after the loop.
        icon->release();
    }
    stepFrames(1);
}

TEST_F(ListIconTest, TapOnIcon_TellsTheRoomWithItsOwnCopyAndNumber_AndLogsTheScale)
{
    ListMediator* list = openList(8, 8);
    stepFrames(kRollInDoneFrame);
    auto* icon = static_cast<GameListIconMediator*>(list->getIcons()[1].get());
    Sprite* copy = icon->getPicture();
    // Read before the tap, to show below that choosing an item leaves the picture's texture
    // rectangle as it was.
    const engine::Rect frame = copy->getTextureRect();

    tap(cellCentre(list, 1));

    ASSERT_EQ(room().choices.size(), 1u);
    EXPECT_EQ(room().choices[0].picture, copy);
    EXPECT_EQ(room().choices[0].index, 1);
    EXPECT_EQ(room().choices[0].listType, 8);
    EXPECT_EQ(scaleLines(), 1);
    EXPECT_TRUE(logContains("scale: 1.000000"));
    EXPECT_EQ(copy->getLocalZOrder(), GameListIconMediator::kPictureZOrder);
    EXPECT_EQ(copy->getScale(), 1.0f);
    EXPECT_EQ(copy->getTextureRect(), frame);
    EXPECT_EQ(icon->getChildByTag(GameListIconMediator::kPictureTag), copy);
}

TEST_F(ListIconTest, IconWithoutPicture_KeepsItsPlace_AndIgnoresTaps)
{
    std::vector<ListIconMediator*> icons = makeIcons(3, kPlate);
    GameListIconMediator* blank = GameListIconMediator::initSprite(3, nullptr, kPlate);
    ASSERT_NE(blank, nullptr);
    // The blank icon gets the room like the others, so its silence comes from the missing picture
    // and not from having nobody to tell.
    blank->setparentNode(&room());
    icons.push_back(blank);
    EXPECT_EQ(blank->getPicture(), nullptr);
    EXPECT_EQ(blank->getContentSize(), engine::Size(0, GameListIconMediator::kCellSpacing));

    ListMediator* list = showList(icons);
    stepFrames(kRollInDoneFrame);
    // Three cells of 180 and the blank's minimum of 100 make 640 points, so all four fit in the
    // 700-point view without scrolling.
    ASSERT_TRUE(cellFullyShown(list, 3));
    tap(cellCentre(list, 3));
    tap(cellCentre(list, 2));

    ASSERT_EQ(room().choices.size(), 1u);
    EXPECT_EQ(room().choices[0].index, 2);
    EXPECT_EQ(scaleLines(), 1);
}

TEST_F(ListIconTest, Icon_TakesNoTouchesOfItsOwn_UnlikeOtherControllers)
{
    // Both nodes would claim a touch offered to them and differ only in their base class. A list
    // icon hears of taps through its list instead.
    auto* icon = TouchCounter<ListIconMediator>::create();
    auto* controller = TouchCounter<GameMediator>::create();
    host().getRunningScene()->addChild(controller);
    host().getRunningScene()->addChild(icon);
    stepFrames(1);

    tap({ 100, 100 });

    EXPECT_EQ(icon->began, 0);
    EXPECT_EQ(controller->began, 1);
}

} // namespace
