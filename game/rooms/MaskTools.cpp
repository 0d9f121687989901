/*
 * Finds the tool for a node name by a linear search through a fixed table, and tells which tools
 * paint a mask. Several names may lead to one tool, and a name that is not in the table, the empty
 * one included, gives None.
 */
#include "game/rooms/MaskTools.h"

#include <array>
#include <string_view>

namespace {

struct Row {
    std::string_view name;
    MaskTool tool;
};

constexpr std::array kTools {
    Row { "spone1_mask", MaskTool::Sponge },
    Row { "shower1_mask", MaskTool::Shower },
    Row { "brush2_mask", MaskTool::MaskBrush },
    Row { "lemon1_mask", MaskTool::Lemon },
    Row { "lemon2_mask", MaskTool::Lemon },
    Row { "pouch4_mask", MaskTool::Patch },
    Row { "pouch_4_mask", MaskTool::Patch },
    Row { "acne_needle3_mask", MaskTool::Needle },
    Row { "mianqian3_mask", MaskTool::Swab },
    Row { "browclipper3_mask", MaskTool::Tweezers },
    Row { "baoshi4_mask", MaskTool::GemMask },
    Row { "brush5_mask", MaskTool::PowderBrush },
    Row { "puff5_mask", MaskTool::PowderPuff },
};

} // namespace

MaskTool MaskTools::find(const std::string& name)
{
    for (const Row& row : kTools) {
        // The whole name must match, case included: "lemon1" alone finds nothing, while
        // "lemon1_mask" gives Lemon.
        if (name == row.name) {
            return row.tool;
        }
    }
    return MaskTool::None;
}

bool MaskTools::paintsMask(MaskTool tool)
{
    return tool == MaskTool::Sponge || tool == MaskTool::MaskBrush || tool == MaskTool::GemMask;
}
