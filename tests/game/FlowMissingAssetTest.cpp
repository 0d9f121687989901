/*
 * Starts the game from an asset folder that lacks chosen files and checks that the rest still
 * works. The fixture builds the reduced folder before the host starts and drops it after the host
 * has shut down; derived classes only name the missing files. One group takes button pictures from
 * the makeup room's menu, the other takes the title animation from the start screen.
 */
#include "game/scenes/MenuLayer.h"
#include "tests/game/AssetFolderWithout.h"
#include "tests/game/FlowFixture.h"

#include <optional>

using engine::Sprite;
using engine::Vec2;

namespace {

// Twelve frames are the 0.2 s of the loading picture at 60 frames a second; the one before them
// brings the picture up.
constexpr int kSwitchFrames = 13;
// One frame more than a second, for the menu to open.
constexpr int kFanFrames = 61;

/// The game on the built assets less the files `missingFiles` names.
class MissingAssetFixture : public FlowFixture {
protected:
    void SetUp() override
    {
        // The folder has to exist before the base starts the game, which asks for assetFolder().
        // The call is qualified because the override here would read assets_ while it is still
        // empty.
        assets_.emplace(HeadlessFixture::assetFolder(), missingFiles());
        FlowFixture::SetUp();
    }
    void TearDown() override
    {
        FlowFixture::TearDown();
        // Released last, so the folder outlives the host that reads from it.
        assets_.reset();
    }
    std::string assetFolder() const override { return assets_->path(); }
    // Called from SetUp(), not from a constructor, so the derived override and its test parameter
    // are already available.
    virtual std::vector<std::string> missingFiles() const = 0;

private:
    std::optional<AssetFolderWithout> assets_;
};

struct MenuPictureCase {
    const char* name;
    // Bare file names; missingFiles() puts the folder in front, while isMissing() compares them as
    // they are.
    std::vector<std::string> missing;
    /// The y of the arrows: the toggles' row, or their own when no toggle picture is there.
    float arrowY;
};

void PrintTo(const MenuPictureCase& sample, std::ostream* out) { *out << sample.name; }

class MenuMissingPictureTest : public MissingAssetFixture, public ::testing::WithParamInterface<MenuPictureCase> {
protected:
    // The makeup room's menu has both arrows as well as the toggles, so each of the four pictures
    // can be tested here.
    houseType startRoom() const override { return HOUSE_MAKEUP; }
    std::vector<std::string> missingFiles() const override
    {
        std::vector<std::string> files;
        for (const std::string& picture : GetParam().missing) {
            files.push_back("brivane/anniu/" + picture);
        }
        return files;
    }
    bool isMissing(const char* picture) const
    {
        const auto& missing = GetParam().missing;
        return std::find(missing.begin(), missing.end(), picture) != missing.end();
    }
};

// The makeup room's menu on the design window: toggles at (55, 969), arrows at x 708 (next) and 558 (previous).
TEST_P(MenuMissingPictureTest, OnlyTheButtonWhosePictureIsMissing_IsLeftOut_AndTheOthersWork)
{
    const struct {
        Sprite* sprite;
        const char* picture;
        Vec2 at;
    } buttons[] = {
        { MenuLayer::XMenuSprite, "anniu3.png", { 55, 969 } },
        { MenuLayer::_XMenuSprite, "anniu4.png", { 55, 969 } },
        { MenuLayer::backMenuSprite, "anniu2.png", { 708, GetParam().arrowY } },
        { MenuLayer::_backMenuSprite, "anniu1.png", { 558, GetParam().arrowY } },
    };
    // The menu's static pointers double as the record of what was built: a button without its
    // picture leaves its pointer null.
    for (const auto& [sprite, picture, at] : buttons) {
        if (isMissing(picture)) {
            EXPECT_EQ(sprite, nullptr) << picture;
            continue;
        }
        ASSERT_NE(sprite, nullptr) << picture;
        EXPECT_EQ(sprite->getParent(), GameScene::gameScene->getMenuLayer()) << picture;
        EXPECT_FLOAT_EQ(sprite->getPositionX(), at.x) << picture;
        EXPECT_FLOAT_EQ(sprite->getPositionY(), at.y) << picture;
    }

    // The menu opens from its closed toggle, if that is there.
    tap({ 55, 969 });
    stepFrames(kFanFrames);
    EXPECT_EQ(GameScene::gameScene->getMenuLayer()->isMenuOpen(), !isMissing("anniu3.png"));
    // Closed by a call and not by a tap, because in the OpenToggle case there is no sprite to tap.
    GameScene::gameScene->getMenuLayer()->closeMenu();
    stepFrames(kSwitchFrames);

    // An arrow that is there leads to its room.
    const bool next = !isMissing("anniu2.png");
    tapOn(next ? MenuLayer::backMenuSprite : MenuLayer::_backMenuSprite);
    stepFrames(kSwitchFrames);
    EXPECT_EQ(GameScene::_houseIndex, next ? HOUSE_DRESSUP : HOUSE_MASK);

    // Once the menu has gone, none of its sprites is left behind for a later reader.
    engine::SceneManager::getInstance().replaceScene(StartScene::scene(true));
    stepFrames(1);
    for (const Sprite* sprite : { MenuLayer::XMenuSprite, MenuLayer::_XMenuSprite, MenuLayer::backMenuSprite,
             MenuLayer::_backMenuSprite, MenuLayer::homeMenuSprite }) {
        EXPECT_EQ(sprite, nullptr);
    }
}

// With both toggles gone the arrows work out their own row: 1024 - 10 - 80 / 2 = 974, against 969
// beside a toggle.
INSTANTIATE_TEST_SUITE_P(Pictures, MenuMissingPictureTest,
    ::testing::Values(MenuPictureCase { "ClosedToggle", { "anniu3.png" }, 969 },
        MenuPictureCase { "OpenToggle", { "anniu4.png" }, 969 }, MenuPictureCase { "NextArrow", { "anniu2.png" }, 969 },
        MenuPictureCase { "PreviousArrow", { "anniu1.png" }, 969 },
        // Arrows 80 high, hanging 10 below the top edge by their own height.
        MenuPictureCase { "BothToggles", { "anniu3.png", "anniu4.png" }, 974 }),
    [](const auto& info) { return std::string(info.param.name); });

class StartWithoutTitleTest : public MissingAssetFixture {
protected:
    houseType startRoom() const override { return HOUSE_NONE; }
    std::vector<std::string> missingFiles() const override { return { "start.csb" }; }

    // Null when the running scene is empty or its first child is not a StartScene, so the test can
    // also use it to see that the start screen has gone.
    StartScene* start() const
    {
        engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<StartScene*>(scene->getChildren().front())
                                                      : nullptr;
    }
};

TEST_F(StartWithoutTitleTest, StartButtonRisesAtOnce_AndOneTapOpensTheSpaRoom)
{
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(findNode({ "biaoti_start" }), nullptr) << "no title animation";
    Sprite* button = start()->getStartButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getScale(), GameOther::getWindowSmallScale());
    // Measured before the rise, as the resting place is derived from it: two thirds of the height
    // above the bottom edge.
    const float height = button->getBoundingBox().size.height;
    EXPECT_LT(button->getPositionY(), 0) << "it rises from below the bottom edge";

    stepSeconds(0.3);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(button->getPositionY(), height * 2 / 3);

    // The tap waits for the rise to end, since the button starts out below the screen.
    tapOn(button);
    stepSeconds(0.8);
    stepFrames(1);
    EXPECT_EQ(start(), nullptr);
    ASSERT_NE(GameScene::gameScene, nullptr);
    EXPECT_EQ(GameScene::_houseIndex, HOUSE_MASK);
}

} // namespace
