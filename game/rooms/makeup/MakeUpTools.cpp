/*
 * Holds the table of painting tools and answers lookups by node name. The room finds a tool by its
 * name, reads the colour number from that same name and turns it into the picture the stroke
 * paints with.
 */
#include "game/rooms/makeup/MakeUpTools.h"

#include "game/framework/GameOther.h"

#include <array>
#include <cstdio>

namespace {

// The first entry whose text occurs anywhere in the name wins, so order matters if texts ever
// overlap. Entries live as long as the program, which lets the room keep a pointer to one and
// compare it to recognise its stroke.
constexpr std::array kTools {
    MakeUpTool { "eyeliner_pencil", "eyeliner_kongbai", "brivane/makeup/eyeliner/eyeliner_kongbai.png",
        "eyeliner/eyeliner%d.png", 8, MakeUpTip::Liner },
    MakeUpTool { "eyebrow_pencil", "brow_makeup", "brivane/makeup/eyebrow/brow_pencil_kongbai.png",
        "eyebrow/brow_pencil%d.png", 8, MakeUpTip::BrowPencil },
    MakeUpTool { "browbrush", "brow_kongbai", "brivane/makeup/browbrush/brow/brow_kongbai.png",
        "browbrush/brow/brow%d.png", 15, MakeUpTip::Brush },
    MakeUpTool { "eye_shadow_brush", "eye_shadow_kongbai", "brivane/makeup/shadow/eye_shadow_kongbai.png",
        "shadow/eye_shadow%d.png", 15, MakeUpTip::Brush },
    MakeUpTool { "blush_brush", "blush_kongbai", "brivane/makeup/blush_brush/blush_kongbai.png",
        "blush_brush/blush%d.png", 30, MakeUpTip::Blush },
    MakeUpTool {
        "lipstick", "mouth_makeup", "brivane/makeup/mouth_makeup.png", "lipstick/mouth%d.png", 10, MakeUpTip::Lips },
};

constexpr const char* kLipBrushPrefix = "lipstickshua";

} // namespace

std::span<const MakeUpTool> MakeUpTools::all() { return kTools; }

const MakeUpTool* MakeUpTools::find(const std::string& name)
{
    for (const MakeUpTool& tool : kTools) {
        if (name.find(tool.nameText) != std::string::npos) {
            return &tool;
        }
    }
    return nullptr;
}

int MakeUpTools::colourNumber(const std::string& name, const MakeUpTool& tool)
{
    const int number = GameOther::getStrNumber(name, std::string(tool.nameText));
    // Zero for a lip tool triggers a second reading with the longer prefix, for names such as
    // "lipstickshua3".
    if (number == 0 && tool.tip == MakeUpTip::Lips) {
        return GameOther::getStrNumber(name, kLipBrushPrefix);
    }
    return number;
}

std::string MakeUpTools::colourPicture(const MakeUpTool& tool, int n)
{
    char file[128];
    // Lipstick number 3 gives "brivane/makeup/lipstick/mouth3.png".
    std::snprintf(file, sizeof file, std::string(tool.colourPattern).c_str(), n);
    return std::string("brivane/makeup/") + file;
}
