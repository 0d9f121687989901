// The frame diff on hand-made steps: which boxes two frames' steps leave as damage.
#include "engine/render/FrameDiff.h"

#include "TestTextures.h"
#include "engine/render/DamageRegion.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace engine;

DrawOp blitOf(const Texture& texture, int x, int y)
{
    DrawOp op;
    op.kind = DrawOp::Kind::Blit;
    op.texture = &texture;
    op.pixelsId = texture.getPixelsId();
    op.width = texture.getPixelsWide();
    op.height = texture.getPixelsHigh();
    op.offsetX = x;
    op.offsetY = y;
    op.box = { x, y, x + op.width, y + op.height };
    return op;
}

// A painted layer drawn twice (once in place, once moved) among many moving steps of one unchanged picture, as the
// paint room's sparkles are: the layer in place pairs with its earlier self and damages only where it shows the
// paint; every other step damages its boxes.
TEST(FrameDiff, RepaintedStepPairsWithItsEarlierSelf_AmongManyMovingStepsOfOnePicture)
{
    RefPtr<Image> canvas = Image::create();
    canvas->initWithRawData(std::vector<uint8_t>(40 * 40 * 4, 0), 40, 40);
    RefPtr<Texture> layer = Texture::createWithImage(*canvas);
    RefPtr<Texture> spark = solidTexture(4, 4, { 255, 200, 90, 255 });

    std::vector<DrawOp> before { blitOf(*layer, 10, 10) };
    for (int i = 0; i < 30; ++i) {
        before.push_back(blitOf(*spark, 5 * i, 100));
    }
    before.push_back(blitOf(*layer, 100, 10));

    const ColumnRange dab[] = { { 3, 6 }, { 3, 6 } };
    ASSERT_TRUE(layer->updateRows(*canvas, 20, dab));
    std::vector<DrawOp> after { blitOf(*layer, 10, 10) };
    for (int i = 0; i < 30; ++i) {
        after.push_back(blitOf(*spark, 5 * i + 1, 101));
    }
    after.push_back(blitOf(*layer, 101, 10));

    FrameDiff diff;
    DamageRegion damage;
    diff.compare(before, after, damage);

    // In the diff's own order: the old boxes, then the new ones, the layer in place first with just the paint.
    DamageRegion expected;
    for (std::size_t index = 1; index < before.size(); ++index) {
        expected.add(before[index].box);
    }
    expected.add({ 13, 30, 17, 32 });
    for (std::size_t index = 1; index < after.size(); ++index) {
        expected.add(after[index].box);
    }
    EXPECT_EQ(damage.getBoxes(), expected.getBoxes());
    EXPECT_EQ(diff.keptFrom(0), 0);
    EXPECT_EQ(diff.keptFrom(after.size() - 1), -1);
}

// Boxes that lie close merge, and a merged box goes on merging with those it now reaches; a box inside another adds
// nothing; past 64 boxes a new one joins the box it grows least.
TEST(DamageRegion, CloseBoxesMergeAndFarOnesStayApart_UpToTheBoxLimit)
{
    struct Case {
        const char* name;
        std::vector<PixelBox> added;
        std::vector<PixelBox> expected;
    };
    const Case cases[] = {
        { "far apart", { { 0, 0, 10, 10 }, { 200, 200, 210, 210 } }, { { 0, 0, 10, 10 }, { 200, 200, 210, 210 } } },
        { "inside", { { 0, 0, 100, 100 }, { 10, 10, 20, 20 } }, { { 0, 0, 100, 100 } } },
        { "close", { { 0, 0, 100, 100 }, { 100, 0, 150, 100 } }, { { 0, 0, 150, 100 } } },
        { "merged reaches another",
            { { 0, 0, 100, 100 }, { 300, 0, 400, 100 }, { 100, 0, 200, 100 }, { 200, 0, 300, 100 } },
            { { 0, 0, 400, 100 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DamageRegion damage;
        for (const PixelBox& box : c.added) {
            damage.add(box);
        }
        EXPECT_EQ(damage.getBoxes(), c.expected);
    }

    DamageRegion full;
    for (int i = 0; i < 64; ++i) {
        full.add({ i * 300, 0, i * 300 + 10, 100 });
    }
    full.add({ 3100, 0, 3110, 100 });
    ASSERT_EQ(full.getBoxes().size(), 64u);
    EXPECT_EQ(std::count(full.getBoxes().begin(), full.getBoxes().end(), PixelBox { 3000, 0, 3110, 100 }), 1);
}

} // namespace
