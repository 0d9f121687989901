#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// The made-up face kept for the dress-up and show rooms.
class MakeUpFaceSnapshot {
public:
    /// Draws `face`, a child of `girl`, with everything painted on it into a new render texture and hands it to the
    /// game state; the picture before it is let go. A copy of the face stays on screen in its place, with the hair
    /// and jewels above it.
    static void take(engine::Node& girl, engine::Sprite& face);
};
