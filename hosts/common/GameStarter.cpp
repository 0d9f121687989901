#include "hosts/common/GameStarter.h"

#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameApplication.h"
#include "game/app/GameStateDump.h"
#include "game/core/ADManager.h"
#include "hosts/common/DemoScene.h"
#include "hosts/common/TableDemoScene.h"

namespace host {
namespace {

// What the phone's engine glue does after loading the library: the app-init entry, then the context
// attributes, then launch.
void glimmerade_app_init()
{
    GameApplication* application = appInitEntry(__func__);
    application->initGLContextAttrs();
    application->applicationDidFinishLaunching();
}

} // namespace

GameStarter makeGameStarter()
{
    GameStarter game;
    // The host has fixed the clock the game seeds its random numbers from (HostClock).
    game.launch = [](long /*startSeconds*/) { glimmerade_app_init(); };
    game.enterBackground = [] {
        if (engine::Application* application = engine::Application::getInstance()) {
            application->applicationDidEnterBackground();
        }
    };
    game.enterForeground = [] {
        if (engine::Application* application = engine::Application::getInstance()) {
            application->applicationWillEnterForeground();
        }
    };
    // The Java side reports from its own thread; the game hears of it on the engine thread.
    game.bannerShown
        = [] { engine::SceneManager::getInstance().postToEngineThread([] { ADManager::bannerCallBack(); }); };
    game.gameState = [] { return gameStateJson(); };
    return game;
}

GameStarter makeGameStarter(const std::string& demo)
{
    if (demo == "table") {
        return makeTableDemoGameStarter();
    }
    if (demo == "hop") {
        return makeDemoGameStarter();
    }
    return makeGameStarter();
}

} // namespace host
