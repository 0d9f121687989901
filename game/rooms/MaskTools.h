#pragma once

#include <string>

/// The spa room's tools, told apart by the exact node names of the tool bar; the containers, lids, dishes and the
/// table top are not tools (`None`).
enum class MaskTool {
    None,
    Sponge, // "spone1_mask": paints mask 1
    Shower, // "shower1_mask": washes the mask off
    MaskBrush, // "brush2_mask": paints mask 2
    Lemon, // "lemon1_mask", "lemon2_mask": laid on an eye
    Patch, // "pouch4_mask", "pouch_4_mask": laid under an eye
    Needle, // "acne_needle3_mask": pops pimples
    Swab, // "mianqian3_mask": cleans popped pimples
    Tweezers, // "browclipper3_mask": plucks brow hairs
    GemMask, // "baoshi4_mask": paints mask 3, then steams it away
    PowderBrush, // "brush5_mask": brushes the freckles away
    PowderPuff, // "puff5_mask": powder dust only
};

class MaskTools {
public:
    /// The tool of that node name, or None.
    static MaskTool find(const std::string& name);
    /// True for the three tools that paint a mask.
    static bool paintsMask(MaskTool tool);
};
