#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

/// A node that counts the live instances of its kind and can write its enter and exit steps to a log.
class CountedNode : public engine::Node {
public:
    static inline int alive = 0;

    static CountedNode* create(const std::string& name = "", std::vector<std::string>* events = nullptr)
    {
        auto* node = new CountedNode(events);
        node->setName(name);
        return engine::autoreleaseIfInitialised(node, node->init());
    }
    void onEnter() override
    {
        record("enter");
        Node::onEnter();
    }
    void onExit() override
    {
        record("exit");
        Node::onExit();
    }

protected:
    explicit CountedNode(std::vector<std::string>* events)
        : events_(events)
    {
        ++alive;
    }
    ~CountedNode() override { --alive; }

private:
    void record(const char* step)
    {
        if (events_) {
            events_->push_back(getName() + " " + step);
        }
    }

    std::vector<std::string>* events_;
};

/// Every test starts from a clean engine with an empty running scene, and leaves nothing behind:
/// the scene manager, action manager, scheduler and dispatcher are globals.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        manager().end();
        scene_ = engine::Scene::create();
        manager().runWithScene(scene_);
        manager().mainLoop(0);
    }
    void TearDown() override
    {
        scene_.reset();
        manager().end();
    }

    static engine::SceneManager& manager() { return engine::SceneManager::getInstance(); }
    engine::Scene& scene() { return *scene_; }

    void runFrames(int count, float dt = kFrame)
    {
        for (int frame = 0; frame < count; ++frame) {
            manager().mainLoop(dt);
        }
    }
    /// The number of the frame (from 1) at whose end the condition first holds; 0 if not within the limit.
    int framesUntil(const std::function<bool()>& condition, int limit, float dt = kFrame)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            manager().mainLoop(dt);
            if (condition()) {
                return frame;
            }
        }
        return 0;
    }

    engine::RefPtr<engine::Scene> scene_;
};

/// The scene fixture with one plain node in the running scene, for what runs on a node: actions, schedules.
class NodeFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        node_ = engine::Node::create();
        scene().addChild(node_);
    }

    engine::Node* node_ = nullptr;
};
