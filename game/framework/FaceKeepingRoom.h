#pragma once

/// A room that leaves a picture of the face it made for the rooms after it (the makeup room): before the
/// switch to the dress-up room removes any layer, the room host asks it to store the face, and it removes
/// that room's controller before its backdrop. The room sets `current` while its controller is in the scene
/// and clears it when the controller leaves or dies.
class FaceKeepingRoom {
public:
    /// The live room, or null.
    static FaceKeepingRoom* current;

    /// Stores the finished face picture in the game state.
    virtual void decodePrintScreenFace() = 0;

protected:
    ~FaceKeepingRoom() = default;
};
