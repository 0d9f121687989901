#pragma once

namespace engine {
class Touch;
}
class MaskMediator;

/// The lemon slices and the under-eye patches: carried onto either eye area, a piece is laid on its own place of
/// the face (the girl's node of the tool's name) and its tool stays off the shelf. Two patches on fade away by
/// themselves and their tools grow back; the slices stay until the shower slides them off.
class SpaEyePieces {
public:
    /// A slice's (isPatch false) or a patch's move: laid on when it meets an eye area it is not on yet.
    static void layOn(MaskMediator& room, engine::Touch* touch, bool isPatch);
    static void moveSlice(MaskMediator& room, engine::Touch* touch);
    static void movePatch(MaskMediator& room, engine::Touch* touch);
    /// The slices on the eyes slide off and their tools come back to the shelf; the girl opens her eyes.
    static void slideSlicesOff(MaskMediator& room);

private:
    static void patchesOff(MaskMediator& room);
    static void patchesGone(MaskMediator& room);
};
