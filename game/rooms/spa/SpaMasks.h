#pragma once

#include "game/paint/DrawType.h"

#include <string>

namespace engine {
class Touch;
}
class MaskMediator;

/// The face masks and the shower: the sponge, the mask brush and the gem mask copy their mask picture onto the
/// girl's blank mask layer "mianmo_kongbai" under tip A; the shower blends it back toward the blank under tip B;
/// a gem mask put down steams away. All masks share one canvas, kept under the blank picture's name.
class SpaMasks {
public:
    /// Starts a paint stroke on the girl's sprite `spriteName` at the finger (not a tip), with a looping sound
    /// unless `sound` is empty.
    static void beginStroke(MaskMediator& room, const std::string& spriteName, const std::string& initName,
        const std::string& drawName, DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound,
        engine::Touch* touch);

    static void pickUpSponge(MaskMediator& room, engine::Touch* touch);
    static void pickUpMaskBrush(MaskMediator& room, engine::Touch* touch);
    /// The gem mask always goes on a clean face, with its glitter near the icon's upper-left corner.
    static void pickUpGemMask(MaskMediator& room, engine::Touch* touch);
    /// The shower also slides the lemon slices off the eyes.
    static void pickUpShower(MaskMediator& room, engine::Touch* touch);

    /// Paints the mask at tip A.
    static void paint(MaskMediator& room, engine::Touch* touch);
    /// The gem mask's glitter follows tip A, then it paints there.
    static void paintWithGlitter(MaskMediator& room, engine::Touch* touch);
    /// The spray follows tip B, and the mask is washed there.
    static void wash(MaskMediator& room, engine::Touch* touch);

    /// The sponge and the mask brush: the painting sound stops and the girl opens her eyes.
    static void putDownMask(MaskMediator& room, engine::Touch* touch);
    static void putDownShower(MaskMediator& room, engine::Touch* touch);
    /// The gem mask steams away: the layer fades out over 2 s and is then cleared.
    static void putDownGemMask(MaskMediator& room, engine::Touch* touch);

    /// Stops the steam's emission and puts the mask layer and its canvas back to the blank picture.
    static void clear(MaskMediator& room);

private:
    static void steamAway(MaskMediator& room);
};
