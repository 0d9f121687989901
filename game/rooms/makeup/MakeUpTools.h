#pragma once

#include <span>
#include <string>
#include <string_view>

/// Where a makeup tool works: how its tip is found from the finger and the drag icon (MakeUpTips).
enum class MakeUpTip {
    Brush, // brow and eye-shadow brushes: just inside the top of the turned icon
    Blush, // the blush brush: a little lower, in the middle of its round head
    Lips, // lipsticks and lip brushes: the top centre of the turned icon
    Liner, // eyeliner pencils: 45 degrees up and left, H x (1 - anchor y) away
    BrowPencil, // eyebrow pencils: 45 degrees up and left, H x anchor away
};

/// A makeup tool family and the face layer it paints: a tool numbered n copies, under its tip, the n-th colour
/// picture of the layer onto the layer's canvas, with fill-in between touch points.
struct MakeUpTool {
    /// A tool's name contains this; it is also the prefix its colour number follows ("browbrush3_1" paints 3).
    std::string_view nameText;
    /// The layer sprite, a direct child of the face.
    std::string_view layer;
    /// The layer's blank picture, also the name its canvas is kept under.
    std::string_view blank;
    /// The colour pictures with "%d" for the number, after "brivane/makeup/".
    std::string_view colourPattern;
    /// Brush radius in pixels of the layer's pictures.
    int radius;
    MakeUpTip tip;
};

/// The makeup room's painting tools, told apart by what their node names contain.
class MakeUpTools {
public:
    /// Every tool family in the order names are tested: pencils first (an eyebrow pencil is no brow brush), then the
    /// brow, eye-shadow and blush brushes, then lipsticks and lip brushes.
    static std::span<const MakeUpTool> all();
    /// The first family whose text the name contains, or null.
    static const MakeUpTool* find(const std::string& name);
    /// The colour number in a tool's name; a lip brush ("lipstickshua5"), which reads 0 after "lipstick", is read
    /// after "lipstickshua". Names too short for a prefix read 0.
    static int colourNumber(const std::string& name, const MakeUpTool& tool);
    /// The colour picture of number n: "brivane/makeup/" + the pattern with n.
    static std::string colourPicture(const MakeUpTool& tool, int n);
};
