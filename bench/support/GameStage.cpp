/*
 * Wraps the headless host for a bench, starting either the game's usual way or straight in one
 * room. Construction resets the game's statics and then builds the host; launch() and stepFrames()
 * only forward to it. The asset and scratch folders are static, worked out once and shared by
 * every stage in the process.
 */
#include "bench/support/GameStage.h"

#include "engine/scene/SceneManager.h"
#include "game/app/GameStatics.h"
#include "game/scenes/GameScene.h"
#include "hosts/common/AssetFolder.h"
#include "hosts/common/GameStarter.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace bench {
namespace {

constexpr long kSeed = 1;

host::GameStarter startIn(houseType room)
{
    if (room == HOUSE_NONE) {
        return host::makeGameStarter();
    }
    // Only the launch step is replaced. The room is captured by value because the lambda outlives
    // this call.
    host::GameStarter game = host::makeGameStarter();
    // What the app's launch does before its logo, then the room host as the start button makes it.
    game.launch = [room](long startSeconds) {
        srand48(startSeconds);
        engine::SceneManager::getInstance().setAnimationInterval(1.0 / 60);
        engine::SceneManager::getInstance().replaceScene(GameScene::scene(room, false));
    };
    return game;
}

} // namespace

GameStage::GameStage(engine::Size window, houseType room)
{
    resetGameStatics();
    host::HostOptions options;
    options.windowSize = window;
    options.seed = kSeed;
    options.picturesDir = scratchFolder() + "/pictures";
    host_ = std::make_unique<host::HeadlessHost>(options, assetFolder(), startIn(room), false);
}

GameStage::~GameStage()
{
    // Reset by hand because the member would otherwise be destroyed after this body, when the
    // statics had already been put back.
    host_.reset();
    resetGameStatics();
}

void GameStage::launch() { host_->launch(); }

void GameStage::stepFrames(int frames)
{
    for (int frame = 0; frame < frames; ++frame) {
        host_->stepFrame();
    }
}

const std::string& GameStage::assetFolder()
{
    static const std::string folder = host::findAssetFolder("").value_or("assets");
    return folder;
}

const std::string& GameStage::scratchFolder()
{
    // Made on first use and removed, with whatever the benches left in it, when the process ends.
    struct Scratch {
        // The process id in the name keeps benches running at the same time in separate folders.
        Scratch()
            : path((std::filesystem::temp_directory_path() / ("glimmerade-gamebench-" + std::to_string(::getpid())))
                       .string())
        {
            std::filesystem::create_directories(path);
        }
        ~Scratch()
        {
            // The overload taking an error code reports failure without throwing, which would end
            // the process from a destructor.
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        std::string path;
    };
    static const Scratch scratch;
    return scratch.path;
}

} // namespace bench
