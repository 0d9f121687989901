#pragma once

namespace engine {
class Touch;
}
class MaskMediator;

/// The powder brush and the puff: both dust while they are dragged, with the looping "fenpu.wav"; the brush fades
/// the freckles under the finger, the puff changes nothing on the face.
class SpaPowder {
public:
    /// The brush's dust starts at the drag icon.
    static void pickUpBrush(MaskMediator& room, engine::Touch* touch);
    /// The puff's dust starts off screen; its first move brings it to the puff's face.
    static void pickUpPuff(MaskMediator& room, engine::Touch* touch);
    /// The freckles fade under the finger; the dust follows the brush.
    static void moveBrush(MaskMediator& room, engine::Touch* touch);
    /// The dust follows the puff's face.
    static void movePuff(MaskMediator& room, engine::Touch* touch);
    static void putDown(MaskMediator& room, engine::Touch* touch);
};
