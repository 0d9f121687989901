#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/assets/AssetFiles.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float kDesignWidth = 768, kDesignHeight = 1024;
// A list icon's picture is this wide; the panel's list must fit it.
constexpr float kIconWidth = 150;
constexpr const char* kPlate = "2ban_dressup.png";

// The list pictures that the makeup room shows without a plate and the dress-up room puts on the plate.
std::vector<std::string> sharedListPictures()
{
    std::vector<std::string> names { "brivane/_huangguan1.png" };
    for (const char* pattern :
        { "brivane/makeup/hair/hairbutton/_hair%d.png", "brivane/makeup/earring/earringbutton/_earring%d.png",
            "brivane/makeup/necklace/necklacebutton/_necklace%d.png" })
        for (int n = 1; n <= 8; ++n) {
            char name[96];
            std::snprintf(name, sizeof name, pattern, n);
            names.emplace_back(name);
        }
    return names;
}

class ListArt : public BuiltAssetsTest {
protected:
    static engine::RefPtr<engine::Image> load(const std::string& name)
    {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        image->initWithImageFile(name);
        return image;
    }
};

// The dress-up list centres the plate on the picture's bottom edge, beneath the picture. A picture that the
// makeup room shows too carries its own plate; it must hide the list's plate pixel for pixel, or the dress-up
// room shows two plates stacked.
TEST_F(ListArt, SharedListPictures_HideTheDressUpPlateWholly)
{
    const auto plate = load(kPlate);
    ASSERT_FALSE(plate->isEmpty());
    const int plateWidth = plate->getWidth(), plateHeight = plate->getHeight();
    for (const std::string& name : sharedListPictures()) {
        SCOPED_TRACE(name);
        const auto picture = load(name);
        ASSERT_FALSE(picture->isEmpty());
        const int left = (picture->getWidth() - plateWidth) / 2, top = picture->getHeight() - plateHeight / 2;
        int uncovered = 0, outside = 0;
        for (int y = 0; y < plateHeight; ++y)
            for (int x = 0; x < plateWidth; ++x) {
                const uint8_t alpha = plate->getData()[4 * (y * plateWidth + x) + 3];
                if (alpha == 0)
                    continue;
                const int px = left + x, py = top + y;
                if (px < 0 || py < 0 || px >= picture->getWidth() || py >= picture->getHeight())
                    ++outside;
                else if (picture->getData()[4 * (py * picture->getWidth() + px) + 3] < alpha)
                    ++uncovered;
            }
        EXPECT_EQ(outside, 0) << "plate pixels showing beyond the picture";
        EXPECT_EQ(uncovered, 0) << "plate pixels showing through the picture";
    }
}

// The side panels slide in to their place in the design frame; there the whole frame must show, and the list
// area must lie on the panel with room for an icon.
TEST_F(ListArt, SidePanels_LieWholeInTheFrame_WithTheirListOnThem)
{
    struct Case {
        const char* file;
        const char* panel;
    };
    for (const Case& c : { Case { "makeup_ui2.csb", "panel_makeup" }, Case { "dressup_ui.csb", "jiazi_dressup" } }) {
        SCOPED_TRACE(c.file);
        engine::Node* root = engine::SceneReader::createNode(c.file);
        ASSERT_NE(root, nullptr);
        const engine::Node* panel = root->getChildByName(c.panel);
        const engine::Node* area = root->getChildByName("quyu_zhuomian2_makeup");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(area, nullptr);

        const engine::Rect frame = panel->getBoundingBox();
        EXPECT_GE(frame.getMinX(), 0);
        EXPECT_GE(frame.getMinY(), 0);
        EXPECT_LE(frame.getMaxX(), kDesignWidth);
        EXPECT_LE(frame.getMaxY(), kDesignHeight);

        const engine::Rect list = area->getBoundingBox();
        EXPECT_GE(list.getMinX(), frame.getMinX());
        EXPECT_LE(list.getMaxX(), frame.getMaxX());
        EXPECT_GE(list.getMinY(), frame.getMinY());
        EXPECT_LE(list.getMaxY(), frame.getMaxY());
        EXPECT_GE(list.size.width, kIconWidth);
    }
}

// A panel picture whose edge pixels show is cut off at its canvas: its outline never closes on screen.
TEST_F(ListArt, SidePanelPictures_DrawTheirOutlineWithinTheCanvas)
{
    for (const char* name : { "brivane/makeup/ui/panel.png", "brivane/dressup/ui/jiazi_dressup.png" }) {
        SCOPED_TRACE(name);
        const auto picture = load(name);
        ASSERT_FALSE(picture->isEmpty());
        const int width = picture->getWidth(), height = picture->getHeight();
        const auto alpha = [&](int x, int y) { return picture->getData()[4 * (y * width + x) + 3]; };
        int shown = 0;
        for (int x = 0; x < width; ++x)
            shown += (alpha(x, 0) != 0) + (alpha(x, height - 1) != 0);
        for (int y = 0; y < height; ++y)
            shown += (alpha(0, y) != 0) + (alpha(width - 1, y) != 0);
        EXPECT_EQ(shown, 0) << "edge pixels drawn";
    }
}

} // namespace
