#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <cstdint>

namespace engine {
class ScrollView;
class Sprite;
} // namespace engine

/// A room of generated pictures laid out as the game's rooms are, for frame tests and benches: a full-window
/// backdrop, a girl of ten pictures (two turned a little), a row of eight see-through, tinted pots each turned
/// further than the one before, a shelf of twelve tools in a clipped strip that scrolls, a drag icon turned 30
/// degrees and 100 additive sparkles (which live only while the scene runs in the frame loop). Laid out on a
/// 768-point-wide window and scaled to the width given; 3:4 windows hold all of it.
class SyntheticRoom {
public:
    /// Window size in pixels. Leaves the autorelease pool drained.
    SyntheticRoom(int width, int height);

    /// Puts things where a frame's touches and actions would: the icon along its path, the shelf gliding back and
    /// forth. The same frame number always gives the same places.
    void move(uint64_t frame);

    engine::Scene& scene() { return *scene_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    float unit_;
    engine::RefPtr<engine::Scene> scene_ = engine::Scene::create();
    engine::ScrollView* shelf_ = nullptr;
    engine::Sprite* dragIcon_ = nullptr;
    float shelfTravel_ = 0;
};
