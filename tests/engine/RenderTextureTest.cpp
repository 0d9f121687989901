/*
 * Draws a small picture into render textures in memory and compares the resulting pixels, on their
 * own, drawn on a frame buffer and read back from PNG files. A save passes through three stages:
 * saveToFile takes the order, the next mainLoop hands the pixels to the PNG writer, and a later
 * mainLoop reports the outcome. The tests step through these stages by hand, alternating frames
 * with waitUntilIdle. The scene manager and the write queue are global, so the fixture ends the
 * manager after each test.
 */
#include "engine/draw/RenderTexture.h"

#include "TestTextures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Engine.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ScopedLogCapture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace engine;

// 4 x 3, every pixel different, half of them see-through: straight RGBA rows from the top.
std::vector<uint8_t> pictureBytes()
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The largest values are 60 * 3 = 180 for red and 100 * 2 = 200 for green, so nothing
            // wraps in a byte. Alpha alternates like a chessboard: 128 at (0, 0), 255 at (1, 0),
            // which makes a shift by one pixel show up.
            rgba.insert(rgba.end(), { uint8_t(60 * x), uint8_t(100 * y), 200, uint8_t((x + y) % 2 ? 255 : 128) });
        }
    }
    return rgba;
}

RefPtr<Sprite> pictureSprite()
{
    RefPtr<Sprite> sprite = Sprite::createWithTexture(textureOf(pictureBytes(), 4, 3));
    // With the anchor at the corner, a position names the picture's bottom-left and the tests can
    // count whole pixels from it.
    sprite->setAnchorPoint({ 0, 0 });
    return sprite;
}

// Copies the bytes, so the result stays valid after the image is gone. The image must not be null.
std::vector<uint8_t> bytesOf(Image* image) { return { image->getData(), image->getData() + image->getDataLen() }; }

// Gives each test a folder of its own to save into and a log capture that is live from before
// SetUp until after TearDown.
class RenderTextureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("glimmerade-rt-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        // The manager ends before the folder goes, so the engine is shut down while its files
        // still have a place.
        SceneManager::getInstance().end();
        std::filesystem::remove_all(folder_);
    }
    // Frames until every ordered write has come back to the engine thread.
    void runFramesUntilSaved(RenderTexture& texture)
    {
        // One frame starts the write, the wait lets the writer finish, and the following frame
        // brings the result, so two rounds normally do. The limit of five keeps a result that
        // never comes from hanging the test; the caller's check then sees Pending.
        for (int frame = 0; frame < 5 && texture.getLastSaveResult() == RenderTexture::SaveResult::Pending; ++frame) {
            SceneManager::getInstance().mainLoop(1.0f / 60);
            PngWriteQueue::getInstance().waitUntilIdle();
        }
        SceneManager::getInstance().mainLoop(1.0f / 60);
    }

    std::filesystem::path folder_;
    ScopedLogCapture log_;
};

TEST_F(RenderTextureFixture, StartsTransparent_AndKeepsDrawnTreeUpright)
{
    RefPtr<RenderTexture> target = RenderTexture::create(6, 5);
    ASSERT_TRUE(target);
    // A new target is transparent black throughout: 6 * 5 pixels of 4 bytes make 120 zeros.
    EXPECT_EQ(bytesOf(target->createImage()), std::vector<uint8_t>(6 * 5 * 4, 0));

    RefPtr<Sprite> sprite = pictureSprite();
    sprite->setPosition(1, 2); // bottom-left at (1, 2): rows 0..2 from the top, columns 1..4
    target->begin();
    target->drawNode(*sprite);
    target->end();

    RefPtr<Image> image = target->createImage();
    const std::vector<uint8_t> expected = pictureBytes();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                // The target is 6 wide and the picture starts in column 1, so picture pixel (0, 1)
                // is compared with target byte (1 * 6 + 0 + 1) * 4 = 28. A difference of 1 is
                // allowed for rounding in the half-transparent pixels.
                EXPECT_NEAR(image->getData()[(y * 6 + x + 1) * 4 + channel], expected[(y * 4 + x) * 4 + channel], 1)
                    << x << "," << y << " channel " << channel;
            }
        }
    }
    // Row 3 is the first one under the picture; the last + 3 picks the alpha byte.
    EXPECT_EQ(image->getData()[(3 * 6 + 1) * 4 + 3], 0) << "below the picture stays transparent";
}

TEST_F(RenderTextureFixture, BeginWithClearFills_AndBeginKeepsEarlierDrawing)
{
    RefPtr<RenderTexture> target = RenderTexture::create(4, 3);
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    RefPtr<Sprite> sprite = pictureSprite();
    sprite->setScale(0.5f);
    target->begin();
    target->drawNode(*sprite); // covers the bottom-left 2 x 1.5 points only
    target->end();
    RefPtr<Image> image = target->createImage();
    // Pixel 3 of the top row, outside the scaled sprite. It is still red only if the second begin
    // left the earlier fill alone.
    const uint8_t* topRight = image->getData() + 3 * 4;
    EXPECT_EQ(std::vector<uint8_t>(topRight, topRight + 4), (std::vector<uint8_t> { 255, 0, 0, 255 }));
}

TEST_F(RenderTextureFixture, SpriteShowsPixelsUpright_WhenDrawnOnScreen)
{
    RefPtr<RenderTexture> target = RenderTexture::create(4, 3);
    target->begin();
    target->drawNode(*pictureSprite());
    target->end();
    EXPECT_EQ(target->getContentSize(), Size(4, 3));
    EXPECT_EQ(target->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // The same picture goes once straight to a buffer and once by way of the texture; both buffers
    // must end up equal in all 10 * 10 pixels, with no tolerance.
    FrameBuffer direct(10, 10), throughTexture(10, 10);
    RefPtr<Sprite> sprite = pictureSprite();
    sprite->setPosition(3, 4);
    drawTree(Renderer(direct), *sprite);
    target->setPosition(5, 5.5f); // centre, so its bottom-left lands on (3, 4) too
    // Named, unlike the renderer for the direct drawing, because its statistics are read after the
    // drawing.
    Renderer renderer(throughTexture);
    drawTree(renderer, *target);
    EXPECT_EQ(renderer.getStats().blits, 1u);
    EXPECT_EQ(std::vector<uint32_t>(direct.getPixels(), direct.getPixels() + 100),
        std::vector<uint32_t>(throughTexture.getPixels(), throughTexture.getPixels() + 100));
}

TEST_F(RenderTextureFixture, OwnSpriteIsSkipped_WhenDrawnIntoItself)
{
    RefPtr<RenderTexture> target = RenderTexture::create(4, 3);
    target->beginWithClear(0, 1, 0, 1);
    target->end();
    // The centre at (2, 1.5) puts the 4 x 3 texture exactly over its own area, so the drawing is
    // not left out merely for lying outside.
    target->setPosition(2, 1.5f);
    target->begin();
    target->drawNode(*target);
    EXPECT_EQ(target->getRenderer().getStats().skipped, 1u);
    target->end();
    // Pixels are words with alpha in the top byte, then red, green and blue, so this is the opaque
    // green of the clear.
    EXPECT_EQ(target->getTexture()->getPixels()[0], 0xff00ff00u);
}

TEST_F(RenderTextureFixture, SaveWritesPixelsOfNextFrame_AndReportsOnEngineThread)
{
    SceneManager& manager = SceneManager::getInstance();
    RefPtr<RenderTexture> target = RenderTexture::create(4, 3);
    const std::string path = (folder_ / "capture.png").string();
    std::vector<bool> reports;
    // True means only that the order was taken; whether the file was written comes later through
    // the callback.
    ASSERT_TRUE(target->saveToFile(path, [&](bool written) { reports.push_back(written); }));
    EXPECT_EQ(target->getLastSaveResult(), RenderTexture::SaveResult::Pending);

    // Drawn after the order but before the next frame ends: the file holds it.
    target->begin();
    target->drawNode(*pictureSprite());
    target->end();
    RenderTexture* raw = target.get();
    // Takes a reference by hand so that the count can be followed after the smart pointer lets go.
    // The release at the end of the test balances it.
    raw->retain();
    target.reset();

    manager.mainLoop(1.0f / 60);
    // One reference is the test's own and the other belongs to the write.
    EXPECT_EQ(raw->getReferenceCount(), 2u) << "the pending write holds the render texture";
    PngWriteQueue::getInstance().waitUntilIdle();
    EXPECT_TRUE(reports.empty()) << "results arrive with a frame, never on the writer thread";
    // The second frame delivers the result, although the writer had finished before it.
    manager.mainLoop(1.0f / 60);
    ASSERT_EQ(reports, std::vector<bool> { true });
    EXPECT_EQ(raw->getLastSaveResult(), RenderTexture::SaveResult::Written);

    RefPtr<Image> written = Image::create();
    ASSERT_TRUE(written->initWithImageFile(path));
    EXPECT_EQ(bytesOf(written), bytesOf(raw->createImage()));
    // Once the result is delivered, the write has given its reference back and only the test's
    // remains.
    EXPECT_EQ(raw->getReferenceCount(), 1u);
    raw->release();
}

TEST_F(RenderTextureFixture, DrawingRightAfterTheOrderedFrame_LeavesTheFileAsThatFrameLeftThePixels)
{
    SceneManager& manager = SceneManager::getInstance();
    // Large enough that the writer is still reading when the next drawing starts.
    RefPtr<RenderTexture> target = RenderTexture::create(512, 512);
    target->beginWithClear(0.2f, 0.4f, 0.6f, 1);
    target->end();
    // A separate copy of the pixels as ordered, taken before the red drawing, to compare the file
    // with.
    RefPtr<Image> ordered = target->createImage();
    const std::string path = (folder_ / "lent.png").string();
    ASSERT_TRUE(target->saveToFile(path));
    manager.mainLoop(1.0f / 60);

    // There is deliberately no wait for the writer here: the new drawing has to leave the pixels
    // being written untouched.
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    runFramesUntilSaved(*target);

    RefPtr<Image> written = Image::create();
    ASSERT_TRUE(written->initWithImageFile(path));
    EXPECT_TRUE(bytesOf(written) == bytesOf(ordered));
    EXPECT_EQ(target->getTexture()->getPixels()[0], 0xffff0000u);
}

TEST_F(RenderTextureFixture, DrawingUnderALaterEngine_DoesNotWaitForTheWriterOfTheOneThatWroteIt)
{
    RefPtr<RenderTexture> target = RenderTexture::create(4, 3);
    {
        // The inner block destroys the first engine before the second is made, while the target
        // lives on through both.
        Engine first;
        ASSERT_TRUE(target->saveToFile((folder_ / "first.png").string()));
        // The write is finished and reported under the first engine, so nothing is pending when
        // the second one draws.
        runFramesUntilSaved(*target);
        ASSERT_EQ(target->getLastSaveResult(), RenderTexture::SaveResult::Written);
    }
    Engine second;
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    EXPECT_EQ(target->getTexture()->getPixels()[0], 0xffff0000u);
}

TEST_F(RenderTextureFixture, FailedSaveReportsFailure_WithOneLogLine)
{
    RefPtr<RenderTexture> target = RenderTexture::create(2, 2);
    // Starts as true, so a false afterwards proves that the callback ran and was given a failure.
    bool reported = true;
    // The order is accepted although the parent folders do not exist; the failure shows only when
    // the file is written.
    ASSERT_TRUE(target->saveToFile((folder_ / "missing/folder/x.png").string(), [&](bool ok) { reported = ok; }));
    runFramesUntilSaved(*target);
    EXPECT_FALSE(reported);
    EXPECT_EQ(target->getLastSaveResult(), RenderTexture::SaveResult::Failed);
    ASSERT_EQ(log_.lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // of the line.
    EXPECT_EQ(log_.lines[0].rfind("RENDER: cannot write", 0), 0u);

    // An empty path is refused at once. It comes after the log check, so the count of lines there
    // concerns the failed write alone.
    EXPECT_FALSE(target->saveToFile(""));
}

} // namespace
