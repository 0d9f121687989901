/*
 * Builds a window-sized node whose anchor doesn't shift its position; the centred anchor still
 * serves as pivot for rotation and scaling.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/SceneManager.h"

namespace engine {

Layer* Layer::create()
{
    auto* layer = new Layer();
    return autoreleaseIfInitialised(layer, layer->init());
}

Layer::Layer()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({ 0.5f, 0.5f });
}

bool Layer::init()
{
    setContentSize(SceneManager::getInstance().getWinSize());
    return true;
}

} // namespace engine
