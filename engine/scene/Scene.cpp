/*
 * Provides a root node whose content size is read from the window size once, in init(), so a later
 * setWinSize() leaves it unchanged.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneManager.h"

namespace engine {

Scene* Scene::create()
{
    auto* scene = new Scene();
    return autoreleaseIfInitialised(scene, scene->init());
}

Scene::Scene()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({ 0.5f, 0.5f });
}

bool Scene::init()
{
    setContentSize(SceneManager::getInstance().getWinSize());
    return true;
}

} // namespace engine
