/*
 * Starts the game and ties the frame loop and the sound to the app's place on the screen.
 * appInitEntry hands a new application to the current engine, and the launch callback then sets up
 * the window view, random numbers, frame interval and scales before it shows the first scene. The
 * two background callbacks mirror each other.
 */
#include "game/app/GameApplication.h"

#include "engine/base/Log.h"
#include "engine/base/SystemTime.h"
#include "engine/core/Engine.h"
#include "engine/render/WindowScale.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/WindowView.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/scenes/LogoMediator.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr double kFrameInterval = 1.0 / 60;
constexpr const char* kViewName = "My Game";

} // namespace

GameApplication* appInitEntry(const char* entryName)
{
    engine::logTagged(engine::LogPriority::Debug, "main", "%s", entryName);
    // The engine owns it; a test that starts the game again replaces it.
    auto application = std::make_unique<GameApplication>();
    // Taken before the move, which leaves the unique_ptr null; the pointer is good only while the
    // engine keeps this application.
    GameApplication* made = application.get();
    engine::Engine::current().setApplication(std::move(application));
    return made;
}

void GameApplication::initGLContextAttrs() { engine::WindowView::setContextAttributes({ 8, 8, 8, 8, 24, 8 }); }

bool GameApplication::applicationDidFinishLaunching()
{
    engine::SceneManager& manager = engine::SceneManager::getInstance();
    // A window view that is already set is kept, so a host can supply its own before launch.
    if (!manager.getWindowView()) {
        manager.setWindowView(engine::WindowView::create(kViewName));
    }
    // The seed is a whole number of seconds, so two starts within the same second draw the same
    // sequence.
    srand48(engine::currentTimeSeconds());
    manager.setDisplayStats(false);
    manager.setAnimationInterval(kFrameInterval);
    // The scene files' design frame is fitted to the window at these scales; pictures drawn at them are kept so.
    engine::setWindowScales({ GameOther::getWindwoWidthScale(), GameOther::getWindwoHeightScale() });
    manager.replaceScene(LogoMediator::scene());
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    engine::SceneManager::getInstance().stopAnimation();
    GameSoundManager::getInstance()->DidEnterBackground();
}

void GameApplication::applicationWillEnterForeground()
{
    engine::SceneManager::getInstance().startAnimation();
    GameSoundManager::getInstance()->WillEnterForeground();
}
