/*
 * Maps a tool's node name to the functions that run when it is picked up, moved and put down. The
 * table is a compile-time constant, so a found entry can be kept by pointer for the whole run.
 * Callers must check the result for null, and each step too.
 */
#include "game/rooms/spa/SpaTools.h"

#include "game/rooms/spa/SpaEyePieces.h"
#include "game/rooms/spa/SpaMasks.h"
#include "game/rooms/spa/SpaPowder.h"
#include "game/rooms/spa/SpaSkinTools.h"

#include <array>

namespace {

constexpr std::array kTools {
    SpaTool { "spone1_mask", &SpaMasks::pickUpSponge, &SpaMasks::paint, &SpaMasks::putDownMask, true },
    SpaTool { "shower1_mask", &SpaMasks::pickUpShower, &SpaMasks::wash, &SpaMasks::putDownShower, false },
    SpaTool { "brush2_mask", &SpaMasks::pickUpMaskBrush, &SpaMasks::paint, &SpaMasks::putDownMask, true },
    SpaTool { "lemon1_mask", nullptr, &SpaEyePieces::moveSlice, nullptr, false },
    SpaTool { "lemon2_mask", nullptr, &SpaEyePieces::moveSlice, nullptr, false },
    SpaTool { "pouch4_mask", nullptr, &SpaEyePieces::movePatch, nullptr, false },
    SpaTool { "pouch_4_mask", nullptr, &SpaEyePieces::movePatch, nullptr, false },
    SpaTool { "acne_needle3_mask", nullptr, &SpaSkinTools::moveNeedle, nullptr, false },
    SpaTool { "mianqian3_mask", nullptr, &SpaSkinTools::moveSwab, nullptr, false },
    SpaTool { "browclipper3_mask", nullptr, &SpaSkinTools::moveTweezers, nullptr, false },
    SpaTool { "baoshi4_mask", &SpaMasks::pickUpGemMask, &SpaMasks::paintWithGlitter, &SpaMasks::putDownGemMask, true },
    SpaTool { "brush5_mask", &SpaPowder::pickUpBrush, &SpaPowder::moveBrush, &SpaPowder::putDown, false },
    SpaTool { "puff5_mask", &SpaPowder::pickUpPuff, &SpaPowder::movePuff, &SpaPowder::putDown, false },
};

} // namespace

// Compares whole names one by one, so "pouch4_mask" and "pouch_4_mask" stay two tools.
// "lemon2_mask" stops at the fifth entry, which has only a move step.
const SpaTool* SpaTools::find(const std::string& name)
{
    for (const SpaTool& tool : kTools) {
        if (name == tool.name) {
            return &tool;
        }
    }
    return nullptr;
}
