#pragma once

#include "engine/base/Vec2.h"
#include "hosts/common/GameStarter.h"
#include "hosts/headless/HeadlessHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

/// A test fixture over the headless host: the game (or what startGame() gives) on the virtual clock,
/// with touches injected at points or named nodes. SetUp launches it; its first scene runs from the first
/// frame stepped. TearDown ends the scene manager and gives the engine's services back.
/// Touch helpers queue the touch and step one frame, so it has been handled when they return.
class HeadlessFixture : public ::testing::Test {
protected:
    using NodePath = std::vector<std::string>;

    void SetUp() override;
    void TearDown() override;

    /// Overridable before SetUp: the window, the seed and the asset folder (default: the built one).
    virtual engine::Size windowSize() const { return { 768, 1024 }; }
    virtual long seed() const { return 1; }
    virtual std::string assetFolder() const;
    /// What is launched: the game by default.
    virtual host::GameStarter startGame() const { return host::makeGameStarter(); }

    host::HeadlessHost& host() { return *host_; }

    void stepFrames(int frames);
    /// As many whole frames as the seconds take, rounded to the nearest.
    void stepSeconds(double seconds);

    /// `finger` is the touch id; 0 is the one finger most tests need.
    void touchBegin(engine::Vec2 point, int finger = 0);
    void touchMove(engine::Vec2 point, int finger = 0);
    void touchEnd(engine::Vec2 point, int finger = 0);
    /// Ends where the finger last was.
    void touchEnd(int finger = 0);
    /// Begin, one frame, end, one frame.
    void tap(engine::Vec2 point);
    /// A tap at the centre of the node on the path; false (and no touch) when there is no such node.
    bool tapNode(const NodePath& path);
    /// Begin at `from`, a move every frame for `seconds`, end at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds);

    /// The node on the path below the running scene, or null.
    engine::Node* findNode(const NodePath& path) const;
    /// Whether a log line so far holds the text.
    bool logContains(std::string_view text) const;
    /// How many times a sound effect was started for the file so far.
    int effectsPlayed(const std::string& file);
    std::string dumpJson() const;

private:
    std::unique_ptr<host::HeadlessHost> host_;
};
