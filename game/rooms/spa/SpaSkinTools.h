#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Sprite;
class Touch;
} // namespace engine
class MaskMediator;

/// The tools that work on single features of the skin at their tips: the needle pops the six pimples, the swab
/// cleans the marks of popped ones, the tweezers pluck brow hairs one at a time; and the freckles, which the powder
/// brush fades. What was worked on is marked by its opacity (SpaStage) and then fades out.
class SpaSkinTools {
public:
    /// The needle's (isNeedle) or the swab's move over the six pimples at tip C.
    static void treatPimples(MaskMediator& room, engine::Touch* touch, bool isNeedle);
    static void moveNeedle(MaskMediator& room, engine::Touch* touch);
    static void moveSwab(MaskMediator& room, engine::Touch* touch);
    /// Plucks at tip C.
    static void moveTweezers(MaskMediator& room, engine::Touch* touch);
    /// Plucks the first untouched brow hair under `point` (world), pinching the tweezers `icon`.
    static void pluck(MaskMediator& room, const engine::Vec2& point, engine::Sprite* icon);
    /// Fades the freckles when they are untouched and under `point` (world).
    static void fadeFreckles(MaskMediator& room, const engine::Vec2& point);
};
