/*
 * Checks where a sprite gets its texture, visible rectangle and size: from a whole picture file,
 * from a cut-out frame, or from a later change of either. The fixture writes two white pictures
 * into its asset folder and the tests ask for them by relative name, which is also their key in
 * the texture cache. Missing files and bad rectangles give null and one log line, and a sprite
 * that already shows something stays as it was.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace engine;

class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_.path() / "brivane");
        writePicture("brivane/wide.png", 30, 10);
        writePicture("brivane/tall.png", 8, 20);
    }
    void TearDown() override
    {
        // The pool lets go of autoreleased objects first, then the cache is emptied, so the next
        // test does not find a texture cached under the same name.
        AutoreleasePool::getInstance().drain();
        TextureCache::getInstance().removeAllTextures();
    }
    void writePicture(const std::string& name, int width, int height)
    {
        RefPtr<Image> image = Image::create();
        // Four bytes a pixel, all 255: 30 x 10 takes 1200 bytes. Casting the width first makes the
        // whole product a size_t.
        image->initWithRawData(std::vector<uint8_t>(std::size_t(width) * height * 4, 255), width, height);
        ASSERT_TRUE(image->saveToFile((folder_.path() / name).string()));
    }

    ScopedAssetFolder folder_ { "sprite" };
    ScopedLogCapture log_;
};

TEST_F(SpriteFiles, PictureSpriteTakesPictureSize_WithCentreAnchorAndFileName)
{
    RefPtr<Sprite> sprite = Sprite::create("brivane/wide.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTexture()->getFileName(), "brivane/wide.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 10));
    EXPECT_EQ(sprite->getTexture(), TextureCache::getInstance().getTextureForKey("brivane/wide.png"));
}

TEST_F(SpriteFiles, SetTextureShowsWholeNewPicture_WhileAnchorAndPositionStay)
{
    // Starting from a 5 x 5 cut-out at (2, 2) shows that the old rectangle is not carried over to
    // the new picture.
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(SpriteFrame::create("brivane/wide.png", Rect(2, 2, 5, 5)));
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({ 0.25f, 1 });
    sprite->setPosition(40, 50);
    sprite->setTexture("brivane/tall.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.25f, 1));
    EXPECT_EQ(sprite->getPosition(), Vec2(40, 50));
    // The anchor keeps its place: the top edge at y 50, x from 38 to 46.
    EXPECT_EQ(sprite->getBoundingBox(), Rect(38, 30, 8, 20));
}

TEST_F(SpriteFiles, MissingPictureGivesNoSprite_AndLeavesExistingSpriteAlone)
{
    EXPECT_EQ(Sprite::create("brivane/none.png"), nullptr);
    EXPECT_EQ(log_.lines.size(), 1u);

    RefPtr<Sprite> sprite = Sprite::create("brivane/tall.png");
    sprite->setTexture("brivane/none.png");
    EXPECT_EQ(sprite->getTexture()->getFileName(), "brivane/tall.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 20));
}

TEST_F(SpriteFiles, FrameOutsideItsPictureIsRejected_WithOneLogLine)
{
    // Against the 30 x 10 picture: 25 + 6 = 31 passes the right edge, x -1 starts before the left
    // one, 5 + 6 = 11 passes the height, and a width of 0 is empty.
    for (const Rect& rect : { Rect(25, 0, 6, 10), Rect(-1, 0, 4, 4), Rect(0, 5, 4, 6), Rect(0, 0, 0, 3) }) {
        log_.lines.clear();
        EXPECT_EQ(SpriteFrame::create("brivane/wide.png", rect), nullptr);
        EXPECT_EQ(log_.lines.size(), 1u);
    }
    // 20 + 10 = 30 ends exactly on the right edge, which is allowed.
    RefPtr<SpriteFrame> frame = SpriteFrame::create("brivane/wide.png", Rect(20, 0, 10, 10));
    ASSERT_TRUE(frame);
    RefPtr<Sprite> sprite = Sprite::create("brivane/tall.png");
    sprite->setSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    EXPECT_EQ(sprite->getTexture(), frame->getTexture());
    RefPtr<SpriteFrame> shown = sprite->getSpriteFrame();
    EXPECT_EQ(shown->getRect(), Rect(20, 0, 10, 10));
}

} // namespace
