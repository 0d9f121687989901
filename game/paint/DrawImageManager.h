#pragma once

#include "engine/base/Vec2.h"
#include "game/paint/DrawCopyManager.h"

#include <string>

/// The one paint manager of a scene: rooms set up a stroke on a layer sprite, feed the finger's positions in that
/// sprite's node space, and every 0.05 s it paints up to 100 queued brush rectangles (50 for the cover kind) and
/// puts the canvas on the sprite. Canvases live as long as the manager, which lives as long as its scene.
class DrawImageManager final : public DrawCopyManager {
public:
    /// The running scene's manager, made on first use and added to that scene at z-order 1000 (the scene owns it).
    static DrawImageManager* getInstance();

    /// Sets up a stroke: the sprite to paint (held until the stroke is cleaned up), the canvas, draw and range
    /// picture paths (rangeName may be empty), the kind, the brush radius in pixels (> 0) and fill-in. Keeps the
    /// queue and the touch-ended flag as they are.
    void addDrawImage(engine::Sprite* sprite, const std::string& initName, const std::string& drawName,
        const std::string& rangeName, DRAWTYPE drawType, int radius, bool isAuto);
    /// Begins a stroke at a point in the layer sprite's node space: queues a circle brush there.
    void onBeganTouch(const engine::Vec2& point);
    /// Queues a circle brush at the point and, with fill-in, the bands from the last point to it; updateLast makes
    /// the point the start of the next fill-in.
    void onMovedTouch(const engine::Vec2& point, bool updateLast);
    /// The finger has lifted: the queue drains, then the stroke's draw and range pictures are released.
    void onEndTouch();
    /// Drops every queued rectangle and releases the stroke at once. A room calls it when it leaves the scene, before
    /// it resets its layers, so that no leftover of a fast stroke is painted afterwards.
    void cancelDrawImage();

    /// Queues a circle brush of Radius centred at the point, unless it lies too far outside the picture to touch it.
    void decodePointVector(const engine::Vec2& point);
    /// Queues a fill-in band centred at the point: 2 x Radius + 1 long across the stroke, 11 pixels thick for the
    /// copy kind and 1 for the others; vertical: the band lies across a mostly vertical stroke. A band too far
    /// outside the picture to touch it is left out.
    void decodeLineVector(const engine::Vec2& point, bool vertical);

    /// The tick: paints the next batch, or cleans up a stroke that has ended and drained.
    void update(float dt);

    void onEnter() override;
    void onExit() override;

protected:
    DrawImageManager() = default;
    ~DrawImageManager() override;

private:
    /// The steps [first, end) of a move's fill-in bands that can reach the picture along one axis.
    struct StepRange {
        int first = 0;
        int end = 0;
    };
    StepRange stepsOnPicture(float from, float delta, float side) const;
    /// How far outside the picture a dab's or band's centre may lie and still touch it.
    float reach() const;
    /// The centres that touch the picture: from `low` to `right` across and from `low` to `top` up.
    struct Reach {
        float low, right, top;
        bool contains(const engine::Vec2& centre) const
        {
            return centre.x >= low && centre.y >= low && centre.x <= right && centre.y <= top;
        }
    };
    Reach pictureReach() const;
    bool reachesPicture(const engine::Vec2& centre) const;
    /// Half a fill-in band's length across the stroke and half its thickness along it, as decodeLineVector says.
    struct BandShape {
        float across, along;
    };
    BandShape bandShape(bool vertical) const;
    /// Queues the band centred at centreOf(step) for each of the steps, those that reach the picture.
    template <typename CentreOf>
    void queueBands(const StepRange& steps, CentreOf&& centreOf, const BandShape& shape, const Reach& bounds);
    void releaseStroke();

    bool touchEnded = false;
    engine::Vec2 lastPoint;
};
