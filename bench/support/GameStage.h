#pragma once

#include "engine/base/Vec2.h"
#include "game/framework/HouseType.h"
#include "hosts/headless/HeadlessHost.h"

#include <memory>
#include <string>

namespace bench {

/// The game on the headless host for a bench, on the built assets: the game's shared statics put back to their
/// process-start values, a window of the given size, a fixed seed. HOUSE_NONE launches the game as the phone does
/// (logo, then start screen); a room starts straight in that room's host. One at a time, like the host.
class GameStage {
public:
    GameStage(engine::Size window, houseType room);
    ~GameStage();
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    /// The game's launch step; its first scene runs from the next frame.
    void launch();
    void stepFrames(int frames);
    host::HeadlessHost& host() { return *host_; }

    /// The built runtime asset folder.
    static const std::string& assetFolder();
    /// A folder of this process for the Java side's photos and the benches' own files, removed at exit.
    static const std::string& scratchFolder();

private:
    std::unique_ptr<host::HeadlessHost> host_;
};

} // namespace bench
