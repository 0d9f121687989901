#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

// A running scene fed real frames and real touches, for the scroll and table view tests.
class ScrollViewTestScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        scene_ = engine::Scene::create();
        engine::SceneManager::getInstance().replaceScene(scene_);
        frame();
    }
    void TearDown() override { engine::SceneManager::getInstance().end(); }

    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            engine::SceneManager::getInstance().mainLoop(kFrame);
        }
    }
    void touch(engine::TouchPhase phase, const engine::Vec2& point, int finger = 0)
    {
        engine::EventDispatcher::getInstance().dispatchTouch(phase, finger, point, scene_);
    }
    /// Down at `from`, then one move a frame in equal steps, lifting at `to` in the frame of the last move.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int moves)
    {
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= moves; ++i) {
            frame();
            touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / float(moves)));
        }
        touch(engine::TouchPhase::Ended, to);
    }

    engine::RefPtr<engine::Scene> scene_;
};
